#pragma once

#include <QString>
#include <QVariant>

// A share ("quota parte") of an expense document, charged to one activity and one cost item, and
// the period codes that freeze shares once a periodic declaration is printed.
namespace shares {

// An expense document as the share windows show it.
struct DocumentoSpesa
{
    QString ProgrGiustificativo;
    QString TipoGiustif; // the type's code, "1" to "4"
    QString DescrTipo;   // the type's description
    QString Descrizione;
    QString NumFattura;
    QVariant Data;
    QString MeseRiferimento;
    QString Riferimento;
    QString Riferimento_CodFisc;
    QVariant DataQuietanza;
    double ImportoTotaleEuro = 0;
};

// One share as the share list shows it: the fields of its document and the share.
struct QuotaParte : DocumentoSpesa
{
    long CodGiustificativo = 0;
    QString GrupOpe;
    long Operatore = 0;
    long IdAttivita = 0;
    int Cod_MacroVoce = 0;
    int Cod_VoceCosto = 0;
    double QuotaParteEuro = 0;
    QString PeriodoStampato;
    QString Delegata;
    QString CostoPersonale;
    QString Cofinanziamento;
    QVariant ImportoRiconosciuto;
    double ImportoRimanenteEuro = 0;
};

// The period code of a share that no declaration has frozen.
inline const QString PeriodoLibero = QStringLiteral("VUOTO");

// The code of a declaration period: the year followed by the period's digit ("2023", "1" give
// "20231").
QString CodicePeriodo(const QString& annoSolare, const QString& periodo);
// True when the share is frozen: its code is neither empty nor "VUOTO".
bool PeriodoBloccato(const QString& periodoStampato);
// Compares two codes as text: the periods follow their order and "VUOTO" comes after every code.
// Negative, 0 or positive as a comes before, with or after b.
int ConfrontaPeriodi(const QString& a, const QString& b);
// A code as the screen shows it: "20231" gives "1/2023".
QString PeriodoVideo(const QString& codice);

// The text inside a description that marks a flat-rate indirect-cost document.
bool DocumentoForfetario(const QString& descrizione);

} // namespace shares
