#pragma once

#include <vector>

#include <QString>

namespace questionnaires {

// The texts the grid shows in its rows.
inline const QString kDaCaricare = QStringLiteral("...da caricare");
inline const QString kAltroCatalogo = QStringLiteral("Altro (specificare)");
inline const QString kAltroDeselezionato = QStringLiteral("Altro (Specificare)");

// One row of the objectives grid as the rules see it, in the grid's order.
struct RigaGriglia
{
    int livello = 0; // 1 objective, 2 action, 0 the placeholder of an objective not yet expanded
    QString codice;
    QString segno; // "1" ticked, "0" unticked, empty for an objective
    QString descrizione;
    QString valore;
    bool tipoA = false;
};

// The outcome of a rule: the row at fault and its message, or ok.
struct EsitoRegola
{
    bool ok = true;
    int riga = -1;
    QString messaggio;
    QString titolo;
};

// The mark counts as ticked when it is a number other than 0.
bool Spuntata(const RigaGriglia& riga);
// The first five characters of a code: its objective.
QString Obiettivo(const QString& codice);

// Every ticked row has a value; a value of blanks is no value.
EsitoRegola VerifFlag(const std::vector<RigaGriglia>& righe);
// The descriptions of the ticked "Altro (specificare)" actions.
EsitoRegola VerificaAltro(const std::vector<RigaGriglia>& righe);
// An answered row still showing the description it gets when unticked.
EsitoRegola VerificaDescrizioneSegnaposto(const std::vector<RigaGriglia>& righe);
// All ticked rows belong to one objective.
bool UnSoloObiettivoInGriglia(const std::vector<RigaGriglia>& righe);
// Some answered action was realised only in part or not at all: the motivation is then required.
bool VerifReal(const std::vector<RigaGriglia>& righe);
// Some row holds a value once trimmed: the save has something to store.
bool AlmenoUnValore(const std::vector<RigaGriglia>& righe);

} // namespace questionnaires
