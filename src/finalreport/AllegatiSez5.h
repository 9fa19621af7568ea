#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/Contesto.h"

// Section 5-A of the final report: the participants of the current activity, the services each
// received, the group services, and the print table of the participants' paths. Everything here
// only reads, except the rebuild of the print table.
namespace finalreport {

// Grid rows: column 0 (the grid's fixed column) is always empty, the data columns follow. A field
// without a value shows empty and the rows after it still come.
using RigheGriglia = QList<QStringList>;

// The criteria labels of the annex windows, each value with one blank before and after, the project
// title with one blank before (empty when the project has no activity row or no title).
struct CriteriAllegati
{
    QString direttiva;
    QString annoGestione;
    QString numPratica;
    QString numDetermina;
    QString dataDetermina;
    QString progetto;
};
CriteriAllegati MostraCriteriSelezionati(platform::Contesto& ctx);

// Which of "Servizi" and "Gruppi" the participants list enables: only for measure 3, action 1,
// outside axis "D2", each when the activity has such services. Codes compare as loosely typed
// values ("3" and "03" are the number 3).
struct PulsantiAllegati
{
    bool servizi = false;
    bool gruppi = false;
};
PulsantiAllegati AbilitaPulsantiAllegati(const QString& codAsse, const QString& codMisura,
                                         const QString& codAzione, bool esistonoServiziDestinatario,
                                         bool esistonoServiziDiGruppo);

// The widths of the participants grid's data columns 1 to 5 as fractions of the grid's width: the
// "Uditore" column shows only for measure 3, action 4.
std::array<double, 5> LarghezzeColonneDestinatari(const QString& codMisura, const QString& codAzione);

bool EsistonoServiziDestinatario(platform::Contesto& ctx);
bool EsistonoServiziDiGruppo(platform::Contesto& ctx);

// The participants of the current activity by surname and name: tax code, surname, name, birth date,
// auditor flag.
RigheGriglia CaricaElencoDestinatari(platform::Contesto& ctx);
// The services of ctx.CodFiscaleDestinatario in the current activity by number.
RigheGriglia CaricaServiziDestinatario(platform::Contesto& ctx);
// The group services of the current activity by number: number, code, description, hours, groups.
RigheGriglia CaricaServiziDiGruppo(platform::Contesto& ctx);

// The reason of a withdrawal code; the code itself when RitiroDestinatario lacks it.
QString DescrizioneMotivoRitiro(platform::Contesto& ctx, const QString& codice);
// "tax code - surname - name" of the person's first enrolment (by activity), or the tax code with
// " - Cognome e nome non presenti nella base dati." when the person is enrolled nowhere.
QString DescrizionePersona(platform::Contesto& ctx, const QString& codFiscale);

// The services window's names for the same two decodings.
inline QString DecodificaMotivoRitiro(platform::Contesto& ctx, const QString& codice)
{
    return DescrizioneMotivoRitiro(ctx, codice);
}
inline QString CercaNominativo(platform::Contesto& ctx, const QString& codFiscale)
{
    return DescrizionePersona(ctx, codFiscale);
}

// The labels of the services window for ctx.CodFiscaleDestinatario in the current activity.
struct DatiDestinatario
{
    QString codFiscale;
    QString cognome;
    QString nome;
    QString dataNascita;
    QString ritirato;
    QString motivazione;
    QString dataRitiro = QStringLiteral("__/__/____");
    QString sostituitoDa;
    QString sostituisce;
};
// Empty labels (but the tax code) when the participant has no enrolment in the activity.
DatiDestinatario MostraDatiDestinatario(platform::Contesto& ctx);

// Rebuilds ServiziDestinatarioStampa in one transaction: the services of the current activity
// ("Corrente": of ctx.CodFiscaleDestinatario only; "Tutti": of everybody), each with its
// participant's personal and withdrawal data decoded (a decoded text longer than the table's 50
// characters is cut to them). A service without its enrolment keeps the personal fields empty.
void StampaPercorsi(platform::Contesto& ctx, const QString& tipo);
// Enrolments of the current activity, and their tax codes in the order of the table.
int NumeroIscrizioni(platform::Contesto& ctx);
QStringList CodiciFiscaliIscritti(platform::Contesto& ctx);

// "Tutti" of the path print: asks about the number of sheets, rebuilds the print table, then prints one
// report per enrolled participant through stampa (false when that report failed), with
// ctx.StampaEseguita set before each so that one failure does not silence the rest. After a failure
// it says how many sheets were printed. Returns the number printed, -1 when the user said No.
int StampaPercorsiTutti(platform::Contesto& ctx, const std::function<bool(const QString& codFiscale)>& stampa);

// The recognised amount and stamped count of one share, as typed (amount with the decimal comma,
// either may be empty for "no value"), written to the share whose key is given. No window calls it:
// the grids of the annex have no fields for them. A share key of 0 changes nothing.
void AggiornaQuotaParteRiconosciuto(platform::Contesto& ctx, qlonglong codGiustificativo,
                                    const QString& importoRiconosciuto, const QString& numDocVidimati);
// False, after the message, when a typed recognised amount exceeds the share's amount.
bool ControllaImportoRiconosciuto(platform::Contesto& ctx, const QString& importoRiconosciuto,
                                  double quotaParte);

} // namespace finalreport
