/*
 * Takes the staged credit notes (TipoGiustif 4 in GIUSTIFICATIVI_PROVV) from the invoice number
 * written in the file to stored documents. The linking step replaces that number with the local
 * one, the checks judge the note against it, and the merge writes the note and recomputes what its
 * invoice has left. The steps need this order, because the checks and the merge both read
 * Accredito_ProgrGiustificativo as a local number. Refusals are recorded on the staged rows, and
 * the checks read only rows whose ERRORE is still null. Sums of amounts go through SommaImporti,
 * and the free part of an invoice comes from ParteLibera.
 */
#include "exchange/NoteAccredito.h"

#include "exchange/FusioneGiustificativi.h"
#include "exchange/ParteLibera.h"
#include "exchange/RigheProvvisorie.h"
#include "frame/Formattazione.h"
#include "platform/Centesimi.h"

namespace exchange {

namespace {

using C = ColonnaProvv;

// Base condition of the three check passes. Each pass runs its own query on it, so a note whose
// ERRORE was filled by an earlier pass is not judged again by a later one.
const QString NoteSenzaErrore = QStringLiteral("ERRORE IS NULL AND TipoGiustif = 4");

} // namespace

// Goes from the file's numbering to the local one in two lookups: the note's reference finds the
// staged invoice, and that invoice's number, date and issuer find the stored document. For
// example, a note that names invoice 000012 of the file gets 000345 if that invoice was stored
// here under 000345.
bool CollegaNoteAccredito(CorsaImportazione& corsa)
{
    platform::Database& db = corsa.db();
    // The columns are selected in the order in which the next lookup binds them, since the row
    // found is passed on whole as its parameters. If the file repeats an invoice number, the order
    // by line decides which one is taken.
    Ricerca fatturaProvv(db,
                         QStringLiteral("SELECT NumFattura, Data, Riferimento_CodFisc FROM GIUSTIFICATIVI_PROVV "
                                        "WHERE ProgrGiustificativo = ? AND TipoGiustif = 1"),
                         QStringLiteral("NUM_RIGA, rowid"));
    Ricerca locale(db,
                   QStringLiteral("SELECT ProgrGiustificativo FROM Giustificativi WHERE NumFattura = ? AND "
                                  "Data = ? AND Riferimento_CodFisc = ?"),
                   QStringLiteral("ProgrGiustificativo"));
    platform::Istruzione collega(
        db, QStringLiteral("UPDATE GIUSTIFICATIVI_PROVV SET Accredito_ProgrGiustificativo = ? WHERE rowid = ?"));
    return PerOgniRigaProvv(
        corsa, QStringLiteral("IMPORTABILE = 0 AND TipoGiustif = 4"), {},
        {C::NUM_RIGA, C::ProgrGiustificativo, C::Accredito_ProgrGiustificativo},
        [&](const RigaProvv& riga, RifiutiProvv& rifiuti) {
            QString progrLocale;
            if (const auto fattura = fatturaProvv.Prima({riga[C::Accredito_ProgrGiustificativo]})) {
                // An invoice without a document number has no identity to search by, so the lookup
                // is skipped and the note ends in the refusal below.
                if (!frame::FormattaCampo(fattura->at(0), QStringLiteral("str")).isEmpty()) {
                    if (const auto trovato = locale.Prima(*fattura)) {
                        progrLocale = frame::FormattaCampo(trovato->at(0), QStringLiteral("str"));
                    }
                }
            }
            // An empty number here covers three cases alike: no staged invoice with that number,
            // one without a document number, or one that is not among the stored documents.
            if (!progrLocale.isEmpty()) {
                collega.Lega(1, progrLocale).Lega(2, riga.id).Esegui();
            } else {
                rifiuti.Rifiuta(riga, C::NumFattura, QStringLiteral("Fattura di rif. mancante o non importabile."));
            }
        });
}

// Runs three passes in sequence, each ending the check if the user stops. The SQL conditions pick
// out the rows likely to fail, and the row code then repeats the rules to find which one is broken
// and which message to show. A rule changed in one place must be changed in the other, or rows
// would be skipped or read without a refusal.
bool ControllaNoteAccredito(CorsaImportazione& corsa)
{
    platform::Database& db = corsa.db();
    Ricerca fattura(db, QStringLiteral("SELECT 1 FROM Giustificativi WHERE ProgrGiustificativo = ? AND "
                                       "TipoGiustif = 1 AND GrupOpe = ? AND Operatore = ?"));
    // Notes with their fields filled or empty as the rules want them and an invoice of their operator
    // behind them pass; the rest is judged row by row.
    static const QString datiDaVerificare =
        NoteSenzaErrore +
        QStringLiteral(" AND NOT (%1 AND %2 AND %3 AND %4 AND EXISTS (SELECT 1 FROM Giustificativi G WHERE "
                       "G.ProgrGiustificativo = GIUSTIFICATIVI_PROVV.Accredito_ProgrGiustificativo AND "
                       "G.TipoGiustif = 1 AND G.GrupOpe = GIUSTIFICATIVI_PROVV.GrupOpe AND G.Operatore = "
                       "GIUSTIFICATIVI_PROVV.Operatore))")
            .arg(CampoPieno("NumFattura"), CampoPieno("Data"), CampoPieno("Accredito_ProgrGiustificativo"),
                 CampoVuoto("MeseRiferimento"));
    // Each pass reads the columns it judges, with those a refusal shows.
    const std::vector<ColonnaProvv> colonneDati = {C::NUM_RIGA,   C::ProgrGiustificativo, C::GrupOpe,
                                                   C::Operatore,  C::NumFattura,          C::Data,
                                                   C::MeseRiferimento, C::Accredito_ProgrGiustificativo};
    // The tests form one chain, so a note gets only the first refusal that applies. The invoice
    // lookup stands last because it needs a filled reference.
    const bool dati = PerOgniRigaProvv(corsa, datiDaVerificare, {}, colonneDati, [&](const RigaProvv& riga,
                                                                                     RifiutiProvv& rifiuti) {
        if (riga.Vuoto(C::NumFattura)) {
            rifiuti.Rifiuta(riga, C::NumFattura, QStringLiteral("Numero Documento non valorizzato."));
        } else if (riga.Vuoto(C::Data)) {
            rifiuti.Rifiuta(riga, C::Data, QStringLiteral("La data del documento non è valorizzata."));
        } else if (riga.Vuoto(C::Accredito_ProgrGiustificativo)) {
            const QString messaggio = QStringLiteral("Progressivo fattura di rif. non valorizzato.");
            rifiuti.Rifiuta(riga, C::Accredito_ProgrGiustificativo, messaggio, QStringLiteral("- ") + messaggio);
        } else if (!riga.Vuoto(C::MeseRiferimento)) {
            rifiuti.Rifiuta(riga, C::MeseRiferimento, QStringLiteral("Il mese rif. non deve essere valorizzato."));
        } else if (!fattura.Prima({riga[C::Accredito_ProgrGiustificativo], riga[C::GrupOpe], riga[C::Operatore]})) {
            rifiuti.Rifiuta(riga, C::Accredito_ProgrGiustificativo, QStringLiteral("Fattura di riferimento inesistente."));
        }
    });
    if (!dati) {
        return false;
    }

    ParteLibera parteLibera(corsa);
    // The unary "+" keeps the operator's terms off the key's index, which the engine would otherwise
    // walk through the operator's every document for the order: the identity's index finds the note.
    Ricerca esistente(db,
                      QStringLiteral("SELECT ImportoTotaleEuro, Accredito_ProgrGiustificativo FROM Giustificativi "
                                     "WHERE NumFattura = ? AND Data = ? AND Riferimento_CodFisc = ? AND "
                                     "+GrupOpe = ? AND +Operatore = ? AND TipoGiustif = 4"),
                      QStringLiteral("ProgrGiustificativo"));
    const std::vector<ColonnaProvv> colonneImporto = {
        C::NUM_RIGA,   C::ProgrGiustificativo, C::GrupOpe,           C::Operatore,
        C::NumFattura, C::Data,                C::Riferimento_CodFisc, C::ImponibileTotEuro,
        C::IVATotEuro, C::AltriOneriEuro,      C::Accredito_ProgrGiustificativo};
    // Computes what the invoice would have left after this note. With 1000.00 invoiced, 600.00 in
    // shares and 250.00 in stored notes, 150.00 is left, so a new note of 200.00 gives -50.00 and
    // is refused. If it replaces a stored note of 100.00 on the same invoice, that amount is added
    // back and the result is 50.00, which passes.
    const bool importo = PerOgniRigaProvv(corsa, NoteSenzaErrore, {}, colonneImporto, [&](const RigaProvv& riga,
                                                                                          RifiutiProvv& rifiuti) {
        const QString fattura = riga.Testo(C::Accredito_ProgrGiustificativo);
        platform::SommaImporti resto;
        // This call throws when the invoice is not found, which is why the existence of the
        // invoice is checked in the pass before.
        resto.Aggiungi(parteLibera.VerificaDisponibilita(fattura));
        resto.Sottrai(TotaleImporti(riga));
        // The stored note this one replaces is already counted in what its invoice has left, but
        // only when it reduces this same invoice.
        if (const auto nota = esistente.Prima({riga[C::NumFattura], riga[C::Data], riga[C::Riferimento_CodFisc],
                                               riga[C::GrupOpe], riga[C::Operatore]})) {
            if (frame::FormattaCampo(nota->at(1), QStringLiteral("str")) == fattura) {
                resto.Aggiungi(nota->at(0));
            }
        }
        // Exactly zero is accepted: a note may use up all that the invoice has left.
        if (resto.Centesimi() < 0) {
            rifiuti.Rifiuta(riga, C::ImponibileTotEuro, QStringLiteral("L'importo della nota supera la disponibilità."));
        }
    });
    if (!importo) {
        return false;
    }

    Ricerca partner(db, QStringLiteral("SELECT 1 FROM PartnerOper WHERE GrupOpe = ? AND Operatore = ?"));
    const QString corrente = CodiceOperatoreCorrente(corsa.ctx);
    QString partnerDaVerificare = NoteSenzaErrore;
    QVariantList valori;
    // When the current operator's stored pair is available, the query itself leaves out the notes
    // held by that operator or by a known partner. Without it every note is read, and the row test
    // below reaches the same verdict.
    if (const auto proprio = OperatoreCorrenteMemorizzato(corsa.ctx)) {
        partnerDaVerificare +=
            QStringLiteral(" AND NOT (%1 OR EXISTS (SELECT 1 FROM PartnerOper P WHERE P.GrupOpe = "
                           "GIUSTIFICATIVI_PROVV.GrupOpePartner AND P.Operatore = "
                           "GIUSTIFICATIVI_PROVV.OperatorePartner))")
                .arg(OperatoreUguale("GrupOpePartner", "OperatorePartner"));
        valori = {proprio->first, proprio->second};
    }
    const std::vector<ColonnaProvv> colonnePartner = {C::NUM_RIGA, C::ProgrGiustificativo, C::GrupOpePartner,
                                                      C::OperatorePartner};
    return PerOgniRigaProvv(corsa, partnerDaVerificare, valori, colonnePartner, [&](const RigaProvv& riga,
                                                                                    RifiutiProvv& rifiuti) {
        // The current operator is accepted without a lookup, as it need not appear in PartnerOper.
        if (riga.CodicePartner() != corrente &&
            !partner.Prima({riga[C::GrupOpePartner], riga[C::OperatorePartner]})) {
            rifiuti.Rifiuta(riga, C::GrupOpePartner, QStringLiteral("Operatore di riferimento errato."));
        }
    });
}

// For each importable note there are three outcomes: written under a new number, counted as
// unchanged, or written over its stored twin under the number that one already has. Invoices are
// recomputed only after a successful write.
bool ImportaNoteAccredito(CorsaImportazione& corsa)
{
    qint64& importati = corsa.stato.contatori.NumImportatiB;
    qint64& invariati = corsa.stato.contatori.NumInvariatiB;
    const QString nonValido = TestoErrore(C::GrupOpePartner, QStringLiteral("Operatore di riferimento errato."));
    return EseguiFusione(
        corsa, QStringLiteral("TipoGiustif = 4 AND IMPORTABILE <> 0"), [&](const RigaProvv& riga, StrumentiFusione& s) {
            const double totale = TotaleImporti(riga);
            const QString fattura = riga.Testo(C::Accredito_ProgrGiustificativo);
            // Recomputes an invoice from the database, so it must run after the note is written:
            // run earlier, it would still sum the notes as they were before.
            const auto aggiornaFattura = [&](const QString& progr) {
                s.parteLibera.AggiornaImportoRimanente(progr, riga[C::GrupOpe], riga[C::Operatore]);
            };
            // A note, new or overwritten, keeps nothing of its own free.
            const std::optional<GiustificativoTrovato> esistente = TrovaGemello(corsa, s, 4, riga);
            if (!esistente) {
                if (ScriviGiustificativo(corsa, s, riga, totale, 0.0, s.numerazione.ProssimoProgressivo(), std::nullopt,
                                         nonValido, importati, invariati)) {
                    aggiornaFattura(fattura);
                }
            } else if (ContaSeInvariato(corsa, s, riga, *esistente, invariati)) {
                // The note and what its invoice has left stand as they are.
            } else if (DaSovrascrivere(corsa, s, riga) &&
                       ScriviGiustificativo(corsa, s, riga, totale, 0.0, esistente->progr, esistente, nonValido,
                                            importati, invariati)) {
                aggiornaFattura(fattura);
                // A note moved from another invoice gives that invoice its amount back.
                if (!esistente->accredito.isEmpty() && esistente->accredito != fattura) {
                    // The note is already stored under its new invoice here, so the old one's sum
                    // no longer includes it. For a note moved from 000010 to 000012, both invoices
                    // are recomputed.
                    aggiornaFattura(esistente->accredito);
                }
            }
        });
}

} // namespace exchange
