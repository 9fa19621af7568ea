/*
 * Refuses staged documents that break the rules on type fields, operators, VAT, payment mode and
 * payment date. The checks pair an SQL condition, which picks the rows worth looking at, with a
 * callback that PerOgniRigaProvv runs on each of them and that refuses a row through RifiutiProvv.
 * Where the condition is a filter of cleared rows, it may let too many rows through but must not
 * hide one that breaks a rule, because the callback alone decides. The field rules of the three
 * types stand in one set of tables, read both by the SQL builder and by the row check.
 */
#include "exchange/ControlliGiustificativi.h"

#include <utility>
#include <vector>

#include "exchange/FusioneGiustificativi.h"
#include "platform/Centesimi.h"

namespace exchange {

namespace {

using C = ColonnaProvv;

// A field a type must carry (obbligatorio) or leave empty.
struct RegolaCampo
{
    // The column that is tested, and also the one reported when the rule is broken.
    C colonna;
    bool obbligatorio;
    // UTF-8 text, decoded with fromUtf8 only when a row breaks the rule.
    const char* messaggio;
};

// The order within each table matters: the first broken rule is the one reported. The tables are
// static, so the returned reference stays valid after the call.
const std::vector<RegolaCampo>& RegoleTipo(int tipo)
{
    static const std::vector<RegolaCampo> fattura = {
        {C::NumFattura, true, "Numero Fattura non valorizzato."},
        {C::Data, true, "Data Fattura non valorizzata."},
        {C::MeseRiferimento, false, "Mese rif. non deve essere valorizzato."},
        {C::Accredito_ProgrGiustificativo, false, "Il progr. rif. non deve essere valorizzato."},
    };
    static const std::vector<RegolaCampo> cedolino = {
        {C::MeseRiferimento, true, "Mese Riferimento non valorizzato."},
        {C::NumFattura, false, "Cedolino: num. doc. deve essere vuoto."},
        {C::Data, false, "Cedolino: data doc. deve essere vuota."},
        {C::Accredito_ProgrGiustificativo, false, "Cedolino: Fattura rif. deve essere vuoto."},
    };
    static const std::vector<RegolaCampo> altro = {
        {C::NumFattura, true, "Numero Documento non valorizzato."},
        {C::Data, true, "La data del doc. deve essere valorizzata."},
        {C::Descrizione, true, "Descrizione del documento assente."},
        {C::MeseRiferimento, false, "Mese rif. non deve essere valorizzato."},
        {C::Accredito_ProgrGiustificativo, false, "Progressivo fattura rif. deve essere vuoto."},
    };
    static const std::vector<RegolaCampo> nessuna;
    switch (tipo) {
    case 1:
        return fattura;
    case 2:
        return cedolino;
    case 3:
        return altro;
    default:
        return nessuna;
    }
}

// Gives 1, 2 or 3, and 0 for whatever else the column holds. The text is read as a double and
// compared before the cast, so "2.0" gives 2 while "2.5" gives 0 instead of being cut to 2.
int TipoNumerico(const RigaProvv& riga)
{
    bool ok = false;
    const double tipo = riga.Testo(C::TipoGiustif).toDouble(&ok);
    return ok && (tipo == 1 || tipo == 2 || tipo == 3) ? static_cast<int>(tipo) : 0;
}

const QString SenzaErrore = QStringLiteral("ERRORE IS NULL");

// The comparison first: the engine stops an AND at its first false term, and most rows fail the
// comparison of two of the three types without the call of typeof().
QString TipoIntero(int tipo)
{
    // The typeof() term also makes the result false rather than NULL when TipoGiustif is NULL. A
    // staged type stored as the text "2" is not cleared here, but TipoNumerico still reads it as 2
    // when the row is walked.
    return QStringLiteral("(TipoGiustif = %1 AND typeof(TipoGiustif) = 'integer')").arg(tipo);
}

// The staged rows without error that the SQL cannot clear: the checks walk only those and judge them
// by the rules themselves, so a row the SQL clears must pass every rule, whatever else it holds.
QString DaVerificare(const QString& inRegola)
{
    // The condition must not come out as NULL for a row that may break a rule: NOT NULL is NULL
    // again, and the row would be skipped unchecked. The brackets keep the NOT over the whole text
    // when it holds an OR.
    return QStringLiteral("ERRORE IS NULL AND NOT (%1)").arg(inRegola);
}

// A type's field rules, all passed.
QString RegoleTipoRispettate()
{
    QStringList tipi;
    // The bounds must match the types RegoleTipo and TipoNumerico know. With a 4 here the rule
    // list would be empty, and the SQL would clear each integer type 4 that RegolaGiustificativo
    // refuses.
    for (int tipo = 1; tipo <= 3; ++tipo) {
        QStringList condizioni{TipoIntero(tipo)};
        for (const RegolaCampo& regola : RegoleTipo(tipo)) {
            const QByteArray nome = NomeColonnaProvv(regola.colonna).toLatin1();
            condizioni << (regola.obbligatorio ? CampoPieno(nome.constData()) : CampoVuoto(nome.constData()));
        }
        tipi << QLatin1Char('(') + condizioni.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    return tipi.join(QStringLiteral(" OR "));
}

// The amounts the cents helper reads without overflow.
QString ImportoNumerico(const char* colonna)
{
    // The limit leaves room for the cents: 9.0e15 becomes 9.0e17, under the 64-bit maximum of
    // about 9.2e18. Amounts stored as text fail the typeof() test and are left to the callback.
    return QStringLiteral("(typeof(%1) IN ('integer', 'real') AND abs(%1) <= 9.0e15)").arg(QLatin1String(colonna));
}

} // namespace

std::optional<RegolaViolata> RegolaGiustificativo(const RigaProvv& riga)
{
    const int tipo = TipoNumerico(riga);
    if (tipo == 0) {
        return RegolaViolata{C::TipoGiustif, QStringLiteral("Tipologia del documento errata.")};
    }
    for (const RegolaCampo& regola : RegoleTipo(tipo)) {
        // One comparison covers both kinds of rule: a required field that is empty (true == true)
        // and a forbidden one that is filled (false == false). A type 2 row with its month and a
        // NumFattura of "12" passes the first rule and breaks the second.
        if (riga.Vuoto(regola.colonna) == regola.obbligatorio) {
            return RegolaViolata{regola.colonna, QString::fromUtf8(regola.messaggio)};
        }
    }
    return std::nullopt;
}

bool ControllaGiustificativi(CorsaImportazione& corsa)
{
    // Built once, as the text depends on nothing but the rule tables.
    static const QString condizione = DaVerificare(RegoleTipoRispettate());
    return PerOgniRigaProvv(corsa, condizione, [](const RigaProvv& riga, RifiutiProvv& rifiuti) {
        if (const std::optional<RegolaViolata> violata = RegolaGiustificativo(riga)) {
            rifiuti.Rifiuta(riga, violata->colonna, violata->messaggio);
        }
    });
}

bool ControllaOperatori(CorsaImportazione& corsa)
{
    platform::Database& db = corsa.db();
    Ricerca inVigore(db, QStringLiteral("SELECT 1 FROM CorsiPartner WHERE GrupOpe = ? AND Operatore = ? AND "
                                        "DataFineVal IS NULL"));
    Ricerca partner(db, QStringLiteral("SELECT 1 FROM PartnerOper WHERE GrupOpe = ? AND Operatore = ?"));
    const auto esiste = [](Ricerca& ricerca, const RigaProvv& riga) {
        return ricerca.Prima({riga[C::GrupOpePartner], riga[C::OperatorePartner]}).has_value();
    };
    const QString corrente = CodiceOperatoreCorrente(corsa.ctx);
    // The rows of the current operator whose holder is the operator or a partner in force with a
    // name pass; the binding of the staged values is that of the lookups below.
    QString condizione = SenzaErrore;
    QVariantList valori;
    // Without a stored form of the current operator there is nothing to compare in SQL, so the
    // condition stays at its start value and each row without error is walked.
    if (const auto proprio = OperatoreCorrenteMemorizzato(corsa.ctx)) {
        condizione = DaVerificare(
            OperatoreUguale("GrupOpe", "Operatore") + QStringLiteral(" AND (") +
            OperatoreUguale("GrupOpePartner", "OperatorePartner") +
            QStringLiteral(" OR (EXISTS (SELECT 1 FROM CorsiPartner C WHERE C.GrupOpe = "
                           "GIUSTIFICATIVI_PROVV.GrupOpePartner AND C.Operatore = "
                           "GIUSTIFICATIVI_PROVV.OperatorePartner AND C.DataFineVal IS NULL) AND EXISTS (SELECT 1 "
                           "FROM PartnerOper P WHERE P.GrupOpe = GIUSTIFICATIVI_PROVV.GrupOpePartner AND "
                           "P.Operatore = GIUSTIFICATIVI_PROVV.OperatorePartner)))"));
        // The pair is bound twice, in the order of the text: first for the row's operator, then
        // for its holder. The EXISTS parts compare columns and take no values.
        valori = {proprio->first, proprio->second, proprio->first, proprio->second};
    }
    return PerOgniRigaProvv(corsa, condizione, valori, [&](const RigaProvv& riga, RifiutiProvv& rifiuti) {
        if (riga.CodiceOperatore() != corrente) {
            rifiuti.Rifiuta(riga, C::GrupOpe, QStringLiteral("Codice dell'Operatore estraneo."));
            // Stops here so that a foreign row gets one refusal and costs no partner lookup.
            return;
        }
        // A partner must be in force on some activity and known by name, which the merge writes.
        if (riga.CodicePartner() != corrente && (!esiste(inVigore, riga) || !esiste(partner, riga))) {
            rifiuti.Rifiuta(riga, C::GrupOpePartner, QStringLiteral("Operatore Partner non valido."));
        }
    });
}

bool ControllaImportiEDuplicati(CorsaImportazione& corsa)
{
    // A pay statement's VAT is empty or zero; another type's empty or not below zero.
    static const QString ivaCorretta = DaVerificare(
        TipoIntero(2) + QStringLiteral(" AND (IVATotEuro IS NULL OR (%1 AND IVATotEuro = 0)) OR ")
                            .arg(ImportoNumerico("IVATotEuro")) +
        QStringLiteral("(TipoGiustif <> 2 AND typeof(TipoGiustif) = 'integer' AND (IVATotEuro IS NULL OR (%1 AND "
                       "IVATotEuro >= 0)))")
            .arg(ImportoNumerico("IVATotEuro")));
    const bool iva = PerOgniRigaProvv(corsa, ivaCorretta, [](const RigaProvv& riga, RifiutiProvv& rifiuti) {
        // Judged in cents, whereas the SQL clears a type 2 amount only when it is exactly 0; a
        // value such as 0.004 therefore comes here to be decided.
        const std::int64_t centesimi = platform::InCentesimi(riga[C::IVATotEuro]);
        if (TipoNumerico(riga) == 2) {
            if (centesimi != 0) {
                rifiuti.Rifiuta(riga, C::IVATotEuro, QStringLiteral("L'importo IVA Tot.deve essere ## o #0#."));
            }
        } else if (!riga.Vuoto(C::IVATotEuro) && centesimi < 0) {
            rifiuti.Rifiuta(riga, C::IVATotEuro, QStringLiteral("IVATotEuro non valorizzato."));
        }
    });
    // A stop by the user ends the whole check, so the later passes do not start.
    if (!iva) {
        return false;
    }
    // A code without the digit 5 cannot read "5" once trimmed.
    static const QString pagamentoCorretto =
        DaVerificare(QStringLiteral("CodPag IS NULL OR (typeof(CodPag) IN ('text', 'integer') AND "
                                    "instr(CodPag, '5') = 0) OR ") +
                     CampoPieno("AltroPag"));
    const bool pagamento = PerOgniRigaProvv(corsa, pagamentoCorretto, [](const RigaProvv& riga, RifiutiProvv& rifiuti) {
        // The trim makes " 5 " count as 5. A code such as "15" is walked because it contains the
        // digit, but passes here.
        if (riga.Testo(C::CodPag).trimmed() == QLatin1String("5") && riga.Vuoto(C::AltroPag)) {
            rifiuti.Rifiuta(riga, C::AltroPag, QStringLiteral("Modalità altern.pagamento non specificata."));
        }
    });
    if (!pagamento) {
        return false;
    }

    platform::Database& db = corsa.db();
    IdentitaGiustificativi identita(db);
    Ricerca quote(db, QStringLiteral("SELECT 1 FROM QuoteParte WHERE ProgrGiustificativo = ?"));
    Ricerca note(db, QStringLiteral("SELECT 1 FROM Giustificativi WHERE Accredito_ProgrGiustificativo = ?"));
    const auto esiste = [](Ricerca& ricerca, const QString& progr) { return ricerca.Prima({progr}).has_value(); };
    // No filter of cleared rows in this pass: the twin is found by IdentitaGiustificativi, so each
    // unpaid row without error has to be looked up.
    return PerOgniRigaProvv(corsa, QStringLiteral("DataQuietanza IS NULL AND ERRORE IS NULL"),
                       [&](const RigaProvv& riga, RifiutiProvv& rifiuti) {
                           const std::optional<GiustificativoTrovato> gemello = identita.Trova(riga);
                           if (!gemello) {
                               return;
                           }
                           // The lookups use the number of the stored twin, not that of the staged
                           // row. Shares are tested first, so a twin with both shares and credit
                           // notes is reported for its shares only.
                           if (esiste(quote, gemello->progr)) {
                               rifiuti.Rifiuta(riga, std::nullopt,
                                               QStringLiteral("Data quietanza null con presenza quote parte."));
                           } else if (esiste(note, gemello->progr)) {
                               rifiuti.Rifiuta(
                                   riga, C::ProgrGiustificativo,
                                   QStringLiteral("Data quietanza non valorizzata con presenza Nota Accredito."));
                           }
                       });
}

} // namespace exchange
