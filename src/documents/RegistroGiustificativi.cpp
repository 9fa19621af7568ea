/*
 * Reads the operator's expense documents from the database, searches them in memory and decides
 * whether one may be deleted or chosen. RigheRegistro loads the rows that the searches, the checks
 * and the conversions then work on. A refusal comes back as a RifiutoElenco with text, title and
 * icon, and an empty optional means the action may go on. Deletion is in two steps,
 * VerificaCancellazione and then CancellaGiustificativo, which makes no checks of its own. A
 * choice goes through ControllaScelta before its values are handed on as display texts.
 */
#include "documents/RegistroGiustificativi.h"

#include <algorithm>
#include <cstdint>

#include "documents/RegoleGiustificativo.h"
#include "documents/SedeGiustificativo.h"
#include "frame/Formattazione.h"
#include "platform/Centesimi.h"
#include "platform/Database.h"

namespace documents {

namespace {

const QString TitoloGiustificativi = QStringLiteral("Giustificativi");

// The chooser's code as a text (two characters, trimmed); DescrizioneTipo gives its description.
QString CodiceDelTipo(const QString& testoTipo)
{
    // Relies on the "code - description" shape built by TipiGiustificativo: "4 - X" gives "4 " and
    // then "4", while "12 - X" gives "12". A code of three digits would be cut.
    return testoTipo.left(2).trimmed();
}

// A flat-rate document has no flag of its own in the row: it is known by a fixed phrase inside its
// description, matched with case. Editing that description changes how the deletion and choice
// checks treat the document.
bool Forfettario(const RigaRegistro& riga)
{
    return riga.Descrizione.contains(DescrizioneForfettariaPartner);
}

} // namespace

QString TestoData(const QDate& data)
{
    // A null date in the database arrives here as an invalid QDate and becomes an empty text.
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString TestoImporto(double importo)
{
    return frame::FormattaImporto(importo, QStringLiteral("###,###,###,##0.00"));
}

// In search mode the type with code 4 is left out, so it cannot be picked there. The separator " -
// " is part of the contract with CodiceDelTipo, which takes the entry apart again.
QStringList TipiGiustificativo(platform::Contesto& ctx, ModoElenco modo)
{
    platform::Istruzione s(*ctx.DatabaseAperto,
                           modo == ModoElenco::Cerca
                               ? QStringLiteral("SELECT CodTipo, Descr FROM TipoGiustif WHERE CodTipo <> 4 "
                                                "ORDER BY CodTipo")
                               : QStringLiteral("SELECT CodTipo, Descr FROM TipoGiustif ORDER BY CodTipo"));
    QStringList tipi;
    while (s.Avanza()) {
        tipi << s.Testo(0) + QStringLiteral(" - ") + s.Testo(1);
    }
    return tipi;
}

int TipoPiuBassoDellOperatore(platform::Contesto& ctx)
{
    const QVariant tipo = ctx.DatabaseAperto->ValoreScalare(
        QStringLiteral("SELECT MIN(TipoGiustif) FROM Giustificativi WHERE GrupOpe = ? AND Operatore = ?"),
        {ctx.GrupOpe, ctx.Operatore.toLongLong()});
    // MIN over no rows yields no number, so an operator without documents gets 0.
    return tipo.isValid() ? tipo.toInt() : 0;
}

QString CaricaTipoGiustificativo(platform::Contesto& ctx, const QString& progr)
{
    platform::Istruzione s(*ctx.DatabaseAperto,
                           QStringLiteral("SELECT Giustificativi.TipoGiustif, TipoGiustif.Descr "
                                          "FROM Giustificativi, TipoGiustif "
                                          "WHERE Giustificativi.TipoGiustif = TipoGiustif.CodTipo "
                                          "AND Giustificativi.GrupOpe = ? AND Giustificativi.Operatore = ? "
                                          "AND Giustificativi.ProgrGiustificativo = ? LIMIT 1"));
    s.Lega(1, ctx.GrupOpe).Lega(2, ctx.Operatore.toLongLong()).Lega(3, progr);
    // Stands when the document is not found, in the same shape as the entries of
    // TipiGiustificativo, so the caller always gets a text that can be split into code and
    // description.
    QString testo = QStringLiteral("1 - FATTURE");
    if (s.Avanza()) {
        testo = s.Testo(0) + QStringLiteral(" - ") + s.Testo(1);
        // Only one row is wanted, so the statement is reset here instead of being stepped to its
        // end.
        s.Reimposta();
    }
    return testo;
}

std::vector<RigaRegistro> RigheRegistro(platform::Contesto& ctx, int tipo, bool perRiferimento,
                                        ModoElenco modo)
{
    // The reading loop below goes by column position, so a column added or moved here shifts the
    // indexes there. The clauses appended later hold no placeholders, which lets the same three
    // bindings serve both modes and both orders.
    QString sql = QStringLiteral(
        "SELECT GrupOpe, Operatore, TipoGiustif, NumFattura, Data, Riferimento, MeseRiferimento, "
        "Descrizione, ProgrGiustificativo, Riferimento_CodFisc, DataQuietanza, ImportoTotaleEuro, "
        "ImportoRimanenteEuro, GrupOpePartner, OperatorePartner FROM Giustificativi "
        "WHERE GrupOpe = ? AND Operatore = ? AND TipoGiustif = ? ");
    // The search list hides the document numbered 000000; the other mode keeps it.
    if (modo == ModoElenco::Cerca) {
        sql += QStringLiteral("AND ProgrGiustificativo <> '000000' ");
    }
    // The document number breaks ties between equal references, so their order is the same at each
    // load.
    sql += perRiferimento ? QStringLiteral("ORDER BY Riferimento, ProgrGiustificativo")
                          : QStringLiteral("ORDER BY ProgrGiustificativo");
    platform::Istruzione s(*ctx.DatabaseAperto, sql);
    s.Lega(1, ctx.GrupOpe).Lega(2, ctx.Operatore.toLongLong()).Lega(3, tipo);
    std::vector<RigaRegistro> righe;
    while (s.Avanza()) {
        RigaRegistro r;
        r.GrupOpe = s.Testo(0);
        r.Operatore = s.Testo(1);
        r.TipoGiustif = static_cast<int>(s.Intero(2));
        r.NumFattura = s.Testo(3);
        // A NULL turns into an invalid date. For DataQuietanza, read the same way, that is how the
        // row says "not paid", and VerificaScelta depends on it.
        r.Data = s.Valore(4).toDate();
        r.Riferimento = s.Testo(5);
        r.MeseRiferimento = s.Testo(6);
        r.Descrizione = s.Testo(7);
        r.ProgrGiustificativo = s.Testo(8);
        r.Riferimento_CodFisc = s.Testo(9);
        r.DataQuietanza = s.Valore(10).toDate();
        r.ImportoTotaleEuro = s.Reale(11);
        r.ImportoRimanenteEuro = s.Reale(12);
        r.GrupOpePartner = s.Testo(13);
        r.OperatorePartner = s.Testo(14);
        righe.push_back(std::move(r));
    }
    return righe;
}

// Returns the position of the first match from da onwards, or -1. It does not wrap round: with
// matches at 1 and 5, starting from 3 gives 5 and starting from 6 gives -1. Passing the last hit
// plus one finds the next.
int TrovaNelRegistro(const std::vector<RigaRegistro>& righe, CampoRicerca campo, const QString& testo, int da)
{
    if (testo.isEmpty() || campo == CampoRicerca::Nessuno) {
        return -1;
    }
    // A negative start counts as 0; a start past the end skips the loop and gives -1.
    for (int i = std::max(da, 0); i < static_cast<int>(righe.size()); ++i) {
        const QString& cella =
            campo == CampoRicerca::Riferimento ? righe[i].Riferimento : righe[i].Riferimento_CodFisc;
        if (ContieneTesto(cella, testo)) {
            return i;
        }
    }
    return -1;
}

// Goes through the whole list by Riferimento before trying Riferimento_CodFisc, so a name found in
// row 8 wins over a tax code found in row 2. The field that matched is returned with the row,
// which lets a later search continue on the same field.
Trovato TrovaGiustificativo(const std::vector<RigaRegistro>& righe, const QString& testo)
{
    for (const CampoRicerca campo : {CampoRicerca::Riferimento, CampoRicerca::Riferimento_CodFisc}) {
        const int riga = TrovaNelRegistro(righe, campo, testo, 0);
        if (riga >= 0) {
            return {riga, campo};
        }
    }
    return {};
}

// Only reads. The checks run in order and the first that fails gives the message, so a document
// with both shares and credit notes reports the shares. The flat-rate check applies only to the
// list opened from the main window.
std::optional<RifiutoElenco> VerificaCancellazione(platform::Contesto& ctx, const RigaRegistro& riga,
                                                   ModoElenco modo)
{
    if (modo == ModoElenco::DaMain && Forfettario(riga)) {
        return RifiutoElenco{QStringLiteral("Il giustificativo selezionato è necessario per la gestione "
                                            "forfetaria dei costi indiretti di funzionamento.\r\nNon è "
                                            "possibile rimuoverlo."),
                             QStringLiteral("TORVEXIN"), platform::Icona::Informazione};
    }
    platform::Database& db = *ctx.DatabaseAperto;
    // Both queries below take the same three values in this order; they come from the row and not
    // from the context.
    const QVariantList chiave = {riga.GrupOpe, riga.Operatore.toLongLong(), riga.ProgrGiustificativo};
    // Selecting a constant with LIMIT 1 makes this a test of existence: a valid value means that
    // at least one share uses the document.
    if (db.ValoreScalare(QStringLiteral("SELECT 1 FROM QuoteParte WHERE GrupOpe = ? AND Operatore = ? AND "
                                        "ProgrGiustificativo = ? LIMIT 1"),
                         chiave)
            .isValid()) {
        return RifiutoElenco{
            modo == ModoElenco::DaMain
                ? QStringLiteral(
                      "Attenzione, esistono quote parte del giustificativo selezionato già dichiarate "
                      "su uno o più progetti.\r\nIl giustificativo non può essere cancellato. Occorre "
                      "prima eliminare le sue quote parte")
                : QStringLiteral(
                      "Attenzione, esistono quote parte riferite al giustificativo selezionato già "
                      "dichiarate su uno o più progetti.\r\nIl giustificativo non può essere "
                      "cancellato. Occorre prima eliminare le sue quote parte."),
            TitoloGiustificativi, platform::Icona::Critico};
    }
    // A credit note stores the number of its invoice in Accredito_ProgrGiustificativo. Deleting
    // the invoice would leave that link pointing at nothing, so the notes have to go first.
    if (db.ValoreScalare(
              QStringLiteral("SELECT 1 FROM Giustificativi WHERE GrupOpe = ? AND Operatore = ? AND "
                             "Accredito_ProgrGiustificativo = ? LIMIT 1"),
              chiave)
            .isValid()) {
        return RifiutoElenco{
            QStringLiteral("Attenzione, esistono una o più note di accredito collegate al giustificativo "
                           "selezionato.\r\nIl giustificativo non può essere cancellato. Occorre prima "
                           "eliminare le relative note di accredito"),
            TitoloGiustificativi, platform::Icona::Critico};
    }
    return std::nullopt;
}

// Deletes the row and, for a credit note, gives its amount back to the invoice it had reduced.
void CancellaGiustificativo(platform::Contesto& ctx, const RigaRegistro& riga)
{
    platform::Database& db = *ctx.DatabaseAperto;
    const qlonglong operatore = riga.Operatore.toLongLong();
    // The delete and the correction of the invoice belong together: without the transaction a
    // failure between them could lose the note and leave the invoice's remainder too low.
    platform::Transazione transazione(db);
    QVariant fattura;
    if (riga.TipoGiustif == TipoNotaAccredito) {
        // The link is stored in the row about to be deleted, so it has to be read before the
        // DELETE.
        fattura = db.ValoreScalare(
            QStringLiteral("SELECT Accredito_ProgrGiustificativo FROM Giustificativi "
                           "WHERE GrupOpe = ? AND Operatore = ? AND ProgrGiustificativo = ?"),
            {riga.GrupOpe, operatore, riga.ProgrGiustificativo.right(6)});
    }
    db.Esegui(QStringLiteral("DELETE FROM Giustificativi WHERE GrupOpe = ? AND Operatore = ? AND "
                             "ProgrGiustificativo = ?"),
              {riga.GrupOpe, operatore, riga.ProgrGiustificativo});
    // Skipped for other document types, where fattura was never filled, and for a note with no
    // invoice linked.
    if (fattura.isValid() && !fattura.toString().isEmpty()) {
        // The note's amount as the list shows it, two decimals, added in cents.
        const std::int64_t nota = platform::InCentesimi(riga.ImportoTotaleEuro);
        platform::Istruzione leggi(
            *ctx.DatabaseAperto,
            QStringLiteral("SELECT ImportoRimanenteEuro FROM Giustificativi WHERE GrupOpe "
                           "= ? AND Operatore = ? AND ProgrGiustificativo = ?"));
        leggi.Lega(1, riga.GrupOpe).Lega(2, operatore).Lega(3, fattura.toString());
        // If the linked invoice is not there, no amount is corrected and the deletion is still
        // confirmed.
        if (leggi.Avanza()) {
            // Adding whole cents keeps binary fractions from building up in the stored amount:
            // 80.10 left plus a note of 19.90 is 8010 + 1990 = 10000, stored as 100.00.
            const double rimanente = platform::DaCentesimi(platform::InCentesimi(leggi.Reale(0)) + nota);
            // Ends the read on Giustificativi before the same table is updated.
            leggi.Reimposta();
            db.Esegui(
                QStringLiteral("UPDATE Giustificativi SET ImportoRimanenteEuro = ? WHERE GrupOpe = ? AND "
                               "Operatore = ? AND ProgrGiustificativo = ?"),
                {rimanente, riga.GrupOpe, operatore, fattura.toString()});
        }
    }
    transazione.Conferma();
}

// Gives the number of the row to stand on once the one at indice goes away, so it needs the list
// as it was before the removal. The row above is preferred: of three rows, index 2 gives row 1 and
// index 0 gives row 1 as well. A list with that single row gives an empty text.
QString Vicino(const std::vector<RigaRegistro>& righe, int indice)
{
    if (indice > 0 && indice < static_cast<int>(righe.size())) {
        return righe[indice - 1].ProgrGiustificativo;
    }
    if (indice + 1 < static_cast<int>(righe.size())) {
        return righe[indice + 1].ProgrGiustificativo;
    }
    return QString();
}

// Works on the values passed in alone, without database or context. The order matters: the empty
// list and the missing row come first because everything after them reads through riga.
std::optional<RifiutoElenco> VerificaScelta(bool listaVuota, const RigaRegistro* riga, const DatiScelta& dati)
{
    if (listaVuota) {
        return RifiutoElenco{QStringLiteral("Nessun giustificativo da selezionare. Inserire un nuovo "
                                            "giustificativo o annullare l'operazione."),
                             TitoloGiustificativi, platform::Icona::Critico};
    }
    if (riga == nullptr || riga->GrupOpe.isEmpty()) {
        return RifiutoElenco{QStringLiteral("Selezionare un giustificativo dall'elenco"),
                             TitoloGiustificativi, platform::Icona::Critico};
    }
    // Payment is required of every caller, so this stands before the test on the calling window.
    if (!riga->DataQuietanza.isValid()) {
        return RifiutoElenco{QStringLiteral("Selezionare un giustificativo quietanzato."),
                             TitoloGiustificativi, platform::Icona::Critico};
    }
    // The remaining rules concern entering shares on a project and apply only when the choice was
    // asked for by RENDICON.
    if (dati.chiamante != QLatin1String("RENDICON")) {
        return std::nullopt;
    }
    const bool costiIndiretti = dati.codMacroVoce == QLatin1String("62");
    // Together with the next check this keeps the two kinds apart: flat-rate documents serve only
    // macro-voce 62, and 62 accepts only the document made for its activity and partner.
    if (!costiIndiretti && Forfettario(*riga)) {
        return RifiutoElenco{
            QStringLiteral("Il giustificativo selezionato puo' essere utilizzato solo per inserire "
                           "quote parte relative ai Costi Indiretti."),
            QStringLiteral("Incoerenza Giustificativo/Costi Diretti"), platform::Icona::Informazione};
    }
    // The number has to match exactly. For activity 15 with partner group "AB" and operator "7",
    // the only one accepted is "15_AB7_CIF".
    if (costiIndiretti && riga->NumFattura != QString::number(dati.idAttivita) + QStringLiteral("_") +
                                                  riga->GrupOpePartner + riga->OperatorePartner +
                                                  QStringLiteral("_CIF")) {
        return RifiutoElenco{
            QStringLiteral("Per le quote parte sui Costi Indiretti è necessario selezionare il "
                           "giustificativo di tipo Altro GESTIONE FORFETARIA DEI COSTI "
                           "INDIRETTI PER IL PROGETTO"),
            QStringLiteral("Incoerenza Forfetizzazione CIF"), platform::Icona::Informazione};
    }
    // As many shares as cost items means that no item is left for this document. The test above
    // zero keeps 0 shares against 0 items from counting as used up.
    if (dati.quoteSullAttivita > 0 && dati.quoteSullAttivita == dati.vociDiCosto) {
        return RifiutoElenco{
            QStringLiteral("Il giustificativo selezionato è già stato imputato sul progetto ") +
                dati.progrAttivita.trimmed() + QStringLiteral(" - ") + dati.annoInizio +
                QStringLiteral(" per tutte le voci di costo disponibili.\n\rPertanto, non è più possibile "
                               "riferire ad esso una quota parte.\n\rSelezionare un altro giustificativo o "
                               "annullare l'attuale operazione di inserimento."),
            QStringLiteral("Verifica dati"), platform::Icona::Critico};
    }
    // The remainder is compared in cents, so a leftover such as 0.001 counts as nothing left.
    // Flat-rate documents are exempt and can be chosen even with no remainder.
    if (!Forfettario(*riga) && platform::InCentesimi(riga->ImportoRimanenteEuro) == 0) {
        return RifiutoElenco{
            QStringLiteral("L'intero importo totale del giustificativo selezionato è già stato "
                           "distribuito su una o più quote parte. Selezionare un altro "
                           "giustificativo."),
            QStringLiteral("Verifica Dati"), platform::Icona::Critico};
    }
    return std::nullopt;
}

// Gathers from context and database what VerificaScelta needs, then leaves the decision to it.
std::optional<RifiutoElenco> ControllaScelta(platform::Contesto& ctx, bool listaVuota,
                                             const RigaRegistro* riga)
{
    DatiScelta dati;
    dati.chiamante = ctx.ChiamanteCerca;
    dati.codMacroVoce = ctx.Cod_MacroVoce;
    dati.idAttivita = ctx.IdAttivita;
    dati.progrAttivita = ctx.ProgrAttivita;
    dati.annoInizio = ctx.AnnoInizio;
    // The counts are read only where they can be used: in the other cases VerificaScelta returns
    // before looking at them. The test on riga also protects the query below, which reads its
    // number.
    if (dati.chiamante == QLatin1String("RENDICON") && !listaVuota && riga != nullptr) {
        platform::Database& db = *ctx.DatabaseAperto;
        dati.vociDiCosto =
            db.ValoreScalare(QStringLiteral("SELECT COUNT(*) FROM Voci_Costo_QuoteParte")).toInt();
        dati.quoteSullAttivita =
            db.ValoreScalare(
                  QStringLiteral("SELECT COUNT(*) FROM QuoteParte WHERE GrupOpe = ? AND Operatore = ? "
                                 "AND ProgrGiustificativo = ? AND IdAttivita = ?"),
                  {ctx.GrupOpe, ctx.Operatore.toLongLong(), riga->ProgrGiustificativo,
                   static_cast<qlonglong>(ctx.IdAttivita)})
                .toInt();
    }
    return VerificaScelta(listaVuota, riga, dati);
}

// Turns dates and amounts into the texts the list shows, so the receiver gets formatted strings
// and not numbers. testoTipo must be the chooser's whole entry, since both code and description
// are cut from it.
GiustificativoScelto ValoreScelto(const RigaRegistro& riga, const QString& testoTipo)
{
    GiustificativoScelto scelto;
    scelto.ProgrGiustificativo = riga.ProgrGiustificativo;
    scelto.TipoGiustif = DescrizioneTipo(testoTipo);
    scelto.CodTipoGiustif = CodiceDelTipo(testoTipo);
    scelto.NumFattura = riga.NumFattura;
    scelto.Data = TestoData(riga.Data);
    scelto.MeseRiferimento = riga.MeseRiferimento;
    scelto.Descrizione = riga.Descrizione;
    scelto.Riferimento_CodFisc = riga.Riferimento_CodFisc;
    scelto.Riferimento = riga.Riferimento;
    scelto.QuotaRimanente = frame::FormattaImporto(riga.ImportoRimanenteEuro, QStringLiteral("###,##0.00"));
    scelto.DataQuietanza = TestoData(riga.DataQuietanza);
    scelto.ImportoTotale = TestoImporto(riga.ImportoTotaleEuro);
    return scelto;
}

// Publishes the choice through the shared context, replacing the previous one field by field. The
// remaining amount is not among these values; it travels only in the structure made by
// ValoreScelto.
void ImpostaGiustificativoScelto(platform::Contesto& ctx, const RigaRegistro& riga, const QString& testoTipo)
{
    ctx.GiustSceltoMeseRiferimento = riga.MeseRiferimento;
    ctx.GiustSceltoProgr = riga.ProgrGiustificativo;
    ctx.GiustSceltoNumFattura = riga.NumFattura;
    ctx.GiustSceltoTipo = DescrizioneTipo(testoTipo);
    ctx.GiustSceltoCodTipo = CodiceDelTipo(testoTipo);
    ctx.GiustSceltoDescrizione = riga.Descrizione;
    ctx.GiustSceltoData = TestoData(riga.Data);
    ctx.GiustSceltoRiferimento = riga.Riferimento;
    ctx.GiustSceltoRifCodFisc = riga.Riferimento_CodFisc;
    ctx.GiustSceltoImporto = TestoImporto(riga.ImportoTotaleEuro);
    ctx.GiustSceltoDataQuietanza = TestoData(riga.DataQuietanza);
}

} // namespace documents
