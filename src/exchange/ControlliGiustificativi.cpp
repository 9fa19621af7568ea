#include "exchange/ControlliGiustificativi.h"

#include <vector>

#include "exchange/FusioneGiustificativi.h"
#include "platform/Centesimi.h"

namespace exchange {

namespace {

using C = ColonnaProvv;

// A field a type must carry (obbligatorio) or leave empty.
struct RegolaCampo
{
    C colonna;
    bool obbligatorio;
    const char* messaggio;
};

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

int TipoNumerico(const RigaProvv& riga)
{
    bool ok = false;
    const double tipo = riga.Testo(C::TipoGiustif).toDouble(&ok);
    return ok && (tipo == 1 || tipo == 2 || tipo == 3) ? static_cast<int>(tipo) : 0;
}

const QString SenzaErrore = QStringLiteral("ERRORE IS NULL");

} // namespace

std::optional<RegolaViolata> RegolaGiustificativo(const RigaProvv& riga)
{
    const int tipo = TipoNumerico(riga);
    if (tipo == 0) {
        return RegolaViolata{C::TipoGiustif, QStringLiteral("Tipologia del documento errata.")};
    }
    for (const RegolaCampo& regola : RegoleTipo(tipo)) {
        if (riga.Vuoto(regola.colonna) == regola.obbligatorio) {
            return RegolaViolata{regola.colonna, QString::fromUtf8(regola.messaggio)};
        }
    }
    return std::nullopt;
}

bool ControllaGiustificativi(CorsaImportazione& corsa)
{
    return PerOgniRigaProvv(corsa, SenzaErrore, [](const RigaProvv& riga, RifiutiProvv& rifiuti) {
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
    return PerOgniRigaProvv(corsa, SenzaErrore, [&](const RigaProvv& riga, RifiutiProvv& rifiuti) {
        if (riga.CodiceOperatore() != corrente) {
            rifiuti.Rifiuta(riga, C::GrupOpe, QStringLiteral("Codice dell'Operatore estraneo."));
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
    const bool iva = PerOgniRigaProvv(corsa, SenzaErrore, [](const RigaProvv& riga, RifiutiProvv& rifiuti) {
        const std::int64_t centesimi = platform::InCentesimi(riga[C::IVATotEuro]);
        if (TipoNumerico(riga) == 2) {
            if (centesimi != 0) {
                rifiuti.Rifiuta(riga, C::IVATotEuro, QStringLiteral("L'importo IVA Tot.deve essere ## o #0#."));
            }
        } else if (!riga.Vuoto(C::IVATotEuro) && centesimi < 0) {
            rifiuti.Rifiuta(riga, C::IVATotEuro, QStringLiteral("IVATotEuro non valorizzato."));
        }
    });
    if (!iva) {
        return false;
    }
    const bool pagamento = PerOgniRigaProvv(corsa, SenzaErrore, [](const RigaProvv& riga, RifiutiProvv& rifiuti) {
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
    return PerOgniRigaProvv(corsa, QStringLiteral("DataQuietanza IS NULL AND ERRORE IS NULL"),
                       [&](const RigaProvv& riga, RifiutiProvv& rifiuti) {
                           const std::optional<GiustificativoTrovato> gemello = identita.Trova(riga);
                           if (!gemello) {
                               return;
                           }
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
