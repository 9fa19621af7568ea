#include "exchange/FusioneGiustificativi.h"

#include "documents/ServizioGiustificativi.h"
#include "exchange/DialogoImportazione.h"
#include "exchange/ParteLibera.h"
#include "frame/Formattazione.h"
#include "frame/RoutineComuni.h"
#include "platform/Centesimi.h"
#include "platform/Errore.h"
#include "rules/RicerchePratica.h"

namespace exchange {

namespace {

using C = ColonnaProvv;

const QString SelezioneTrovato = QStringLiteral(
    "SELECT GrupOpe, Operatore, ProgrGiustificativo, Accredito_ProgrGiustificativo, ImportoTotaleEuro "
    "FROM Giustificativi WHERE ");

Ricerca RicercaGiustificativo(platform::Database& db, const char* condizione)
{
    return Ricerca(db, SelezioneTrovato + QString::fromLatin1(condizione) +
                                        QStringLiteral(" ORDER BY ProgrGiustificativo"));
}

// The columns AggiornaDatiGiust writes, in order; the staged column of the same name gives the
// value except where the writer supplies its own.
constexpr const char* ColonneScritte[] = {
    "GrupOpe",          "Operatore",        "ProgrGiustificativo", "TipoGiustif",       "Descrizione",
    "NumFattura",       "Data",             "MeseRiferimento",     "Riferimento",       "Riferimento_CodFisc",
    "DataQuietanza",    "ImponibileTotEuro", "IVATotEuro",         "AltriOneriEuro",    "ImportoTotaleEuro",
    "ImportoRimanenteEuro", "CodPag",       "AltroPag",            "GrupOpePartner",    "OperatorePartner",
    "DenominazioneSede", "CodComSede",      "CAPSede",             "IndirSede",         "PrefSede",
    "TelSede",          "PrefFaxSede",      "FaxSede",             "RiferimentoSede",   "EmailSede",
    "Accredito_ProgrGiustificativo"};
constexpr int NumeroScritte = static_cast<int>(std::size(ColonneScritte));
static_assert(std::size(ColonneScritte) == ScritturaGiustificativi::NumeroColonne);

QString SqlInserisci()
{
    QStringList colonne;
    QStringList segnaposto;
    for (const char* nome : ColonneScritte) {
        colonne << QString::fromLatin1(nome);
        segnaposto << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO Giustificativi (%1) VALUES (%2)")
        .arg(colonne.join(QStringLiteral(", ")), segnaposto.join(QStringLiteral(", ")));
}

QString SqlAggiorna()
{
    QStringList assegna;
    for (const char* nome : ColonneScritte) {
        assegna << QString::fromLatin1(nome) + QStringLiteral(" = ?");
    }
    return QStringLiteral("UPDATE Giustificativi SET %1 WHERE GrupOpe = ? AND Operatore = ? AND "
                          "ProgrGiustificativo = ?")
        .arg(assegna.join(QStringLiteral(", ")));
}

int Tipo(const RigaProvv& riga)
{
    bool ok = false;
    const int tipo = riga.Testo(C::TipoGiustif).toInt(&ok);
    return ok ? tipo : 0;
}

} // namespace

IdentitaGiustificativi::IdentitaGiustificativi(platform::Database& db)
    : m_fattura(RicercaGiustificativo(db, "NumFattura = ? AND Data = ? AND Riferimento_CodFisc = ? AND TipoGiustif = 1")),
      m_cedolino(RicercaGiustificativo(db, "Riferimento_CodFisc = ? AND MeseRiferimento = ? AND GrupOpePartner = ? AND "
                             "OperatorePartner = ? AND TipoGiustif = 2")),
      m_altro(RicercaGiustificativo(db, "NumFattura = ? AND Data = ? AND Riferimento_CodFisc = ? AND GrupOpePartner = ? AND "
                          "OperatorePartner = ? AND TipoGiustif = 3")),
      m_nota(RicercaGiustificativo(db, "NumFattura = ? AND Data = ? AND Riferimento_CodFisc = ? AND TipoGiustif = 4"))
{}

std::optional<GiustificativoTrovato> IdentitaGiustificativi::Primo(Ricerca& ricerca, const QVariantList& valori)
{
    const std::optional<QVariantList> riga = ricerca.Prima(valori);
    if (!riga) {
        return std::nullopt;
    }
    const auto testo = [&](int i) { return frame::FormattaCampo(riga->at(i), QStringLiteral("str")); };
    return GiustificativoTrovato{riga->at(0), riga->at(1), testo(2), testo(3), riga->at(4)};
}

std::optional<GiustificativoTrovato> IdentitaGiustificativi::Trova(const RigaProvv& riga)
{
    return Trova(Tipo(riga), riga);
}

std::optional<GiustificativoTrovato> IdentitaGiustificativi::Trova(int tipo, const RigaProvv& r)
{
    switch (tipo) {
    case 1:
        return Primo(m_fattura, {r[C::NumFattura], r[C::Data], r[C::Riferimento_CodFisc]});
    case 2:
        return Primo(m_cedolino, {r[C::Riferimento_CodFisc], r[C::MeseRiferimento], r[C::GrupOpePartner],
                                  r[C::OperatorePartner]});
    case 3:
        return Primo(m_altro, {r[C::NumFattura], r[C::Data], r[C::Riferimento_CodFisc], r[C::GrupOpePartner],
                               r[C::OperatorePartner]});
    case 4:
        return Primo(m_nota, {r[C::NumFattura], r[C::Data], r[C::Riferimento_CodFisc]});
    default:
        return std::nullopt;
    }
}

DenominazioniSede::DenominazioniSede(CorsaImportazione& corsa)
    : m_corsa(corsa),
      m_operatore(corsa.db(),
                  QStringLiteral("SELECT Denominazione FROM Operatore WHERE GrupOpe = ? AND Operatore = ?")),
      m_partner(corsa.db(),
                QStringLiteral("SELECT Denominazione FROM PartnerOper WHERE GrupOpe = ? AND Operatore = ?"))
{}

std::optional<QString> DenominazioniSede::DenominazioneSede(const QVariant& gruppo, const QVariant& numero)
{
    // A merge asks for the same few holders again and again; the names do not change meanwhile.
    const QString chiave = QString::number(gruppo.typeId()) + QLatin1Char(':') + gruppo.toString() +
                           QLatin1Char('#') + QString::number(numero.typeId()) + QLatin1Char(':') +
                           numero.toString();
    if (const auto trovata = m_lette.constFind(chiave); trovata != m_lette.constEnd()) {
        return *trovata;
    }
    const std::optional<QString> denominazione = CercaDenominazione(gruppo, numero);
    m_lette.insert(chiave, denominazione);
    return denominazione;
}

std::optional<QString> DenominazioniSede::CercaDenominazione(const QVariant& gruppo, const QVariant& numero)
{
    const bool proprio = CodiceOperatore(gruppo, numero) == CodiceOperatoreCorrente(m_corsa.ctx);
    Ricerca& ricerca = proprio ? m_operatore : m_partner;
    const std::optional<QVariantList> riga = ricerca.Prima({gruppo, numero});
    if (!riga) {
        return std::nullopt;
    }
    return frame::FormattaCampo(riga->at(0), QStringLiteral("str"));
}

ScritturaGiustificativi::ScritturaGiustificativi(CorsaImportazione& corsa)
    : m_sedi(corsa), m_inserisci(corsa.db(), SqlInserisci()), m_aggiorna(corsa.db(), SqlAggiorna())
{
    const std::pair<const char*, Sorgente> proprie[] = {{"ProgrGiustificativo", Sorgente::Progressivo},
                                                        {"AltriOneriEuro", Sorgente::AltriOneri},
                                                        {"ImportoTotaleEuro", Sorgente::Totale},
                                                        {"ImportoRimanenteEuro", Sorgente::Rimanente},
                                                        {"DenominazioneSede", Sorgente::Sede}};
    for (int i = 0; i < NumeroScritte; ++i) {
        const QString nome = QString::fromLatin1(ColonneScritte[i]);
        const auto u = static_cast<std::size_t>(i);
        m_sorgenti[u] = Sorgente::Provvisoria;
        for (const auto& [propria, sorgente] : proprie) {
            if (nome == QLatin1String(propria)) {
                m_sorgenti[u] = sorgente;
            }
        }
        if (m_sorgenti[u] != Sorgente::Provvisoria) {
            continue;
        }
        bool trovata = false;
        for (int posto = 1; posto < static_cast<int>(C::FineColonneProvv); ++posto) {
            if (NomeColonnaProvv(static_cast<C>(posto)) == nome) {
                m_colonne[u] = static_cast<C>(posto);
                trovata = true;
            }
        }
        if (!trovata) {
            throw platform::Errore(platform::Errore::IndiceFuoriIntervallo,
                                   QStringLiteral("Colonna non trovata: ") + nome);
        }
    }
}

bool ScritturaGiustificativi::AggiornaDatiGiust(const RigaProvv& riga, double importoTot, double importoRim,
                                                const QString& progr,
                                                const std::optional<GiustificativoTrovato>& esistente)
{
    const std::optional<QString> sede =
        m_sedi.DenominazioneSede(riga[C::GrupOpePartner], riga[C::OperatorePartner]);
    if (!sede) {
        return false;
    }
    platform::Istruzione& scrivi = esistente ? m_aggiorna : m_inserisci;
    scrivi.Reimposta();
    for (int i = 0; i < NumeroScritte; ++i) {
        QVariant valore;
        switch (m_sorgenti[static_cast<std::size_t>(i)]) {
        case Sorgente::Progressivo:
            valore = progr;
            break;
        case Sorgente::AltriOneri:
            valore = platform::DaCentesimi(platform::InCentesimi(riga[C::AltriOneriEuro]));
            break;
        case Sorgente::Totale:
            valore = importoTot;
            break;
        case Sorgente::Rimanente:
            valore = importoRim;
            break;
        case Sorgente::Sede:
            valore = *sede;
            break;
        case Sorgente::Provvisoria:
            valore = riga[m_colonne[static_cast<std::size_t>(i)]];
            break;
        }
        scrivi.Lega(i + 1, valore);
    }
    if (esistente) {
        scrivi.Lega(NumeroScritte + 1, esistente->grupOpe)
            .Lega(NumeroScritte + 2, esistente->operatore)
            .Lega(NumeroScritte + 3, esistente->progr);
    }
    scrivi.Esegui();
    return true;
}

QString Numerazione::ProssimoProgressivo()
{
    m_ultimo = m_ultimo.isEmpty()
                   ? documents::ProssimoProgrGiustificativo(m_db)
                   : frame::ProgressivoSuccessivo(m_ultimo, 6);
    return m_ultimo;
}

void MostraErroreImportazione(CorsaImportazione& corsa, const platform::Errore& errore)
{
    corsa.ctx.messaggi.Mostra(platform::NumeroEDescrizione(errore), QStringLiteral("Errore durante l'importazione."),
                              platform::Icona::Informazione);
}

StrumentiFusione::StrumentiFusione(CorsaImportazione& corsa)
    : identita(corsa.db()), scrittura(corsa), parteLibera(corsa), rifiuti(corsa), numerazione(corsa.db())
{}

bool EseguiFusione(CorsaImportazione& corsa, const QString& condizione,
                   const std::function<void(const RigaProvv&, StrumentiFusione&)>& fondi)
{
    try {
        platform::Database& db = corsa.db();
        platform::Transazione transazione(db);
        // Rows already marked are left alone: the credit notes' merge would otherwise write every
        // document row again.
        db.Esegui(QStringLiteral(
            "UPDATE GIUSTIFICATIVI_PROVV SET IMPORTABILE = 1 WHERE ERRORE IS NULL AND IMPORTABILE IS NOT 1"));
        StrumentiFusione strumenti(corsa);
        PerOgniIdProvv(db, condizione, {}, [&](const RigaProvv& riga) {
            fondi(riga, strumenti);
            return true;
        });
        transazione.Conferma();
        return true;
    } catch (const platform::Errore& errore) {
        MostraErroreImportazione(corsa, errore);
        return false;
    }
}

bool DaSovrascrivere(CorsaImportazione& corsa, StrumentiFusione& strumenti, const RigaProvv& riga)
{
    StatoImportazione& stato = corsa.stato;
    if (!stato.FermaSuSovrascrittura) {
        return true;
    }
    const QString& risposta = stato.RispostaSovrascrittura;
    if (risposta.isEmpty() || risposta == RispostaSi || risposta == RispostaNo) {
        const QString chiave = corsa.ctx.GrupOpe + QStringLiteral(" - ") + corsa.ctx.Operatore + QStringLiteral(" - ") +
                               riga.Testo(C::ProgrGiustificativo);
        ChiediSovrascrittura(corsa, FacciaSovrascrittura::Giustificativo, chiave);
    }
    if (risposta == RispostaNo || risposta == RispostaNoTutti) {
        strumenti.rifiuti.Scarta(riga, QStringLiteral("Sovrascrittura: Non importato per scelta utente."));
    }
    return risposta == RispostaSi || risposta == RispostaSiTutti;
}

bool ScriviGiustificativo(CorsaImportazione& corsa, StrumentiFusione& strumenti, const RigaProvv& riga,
                          double importoTot, double importoRim, const QString& progr,
                          const std::optional<GiustificativoTrovato>& esistente, const QString& nonValido,
                          qint64& importati)
{
    if (!strumenti.scrittura.AggiornaDatiGiust(riga, importoTot, importoRim, progr, esistente)) {
        strumenti.rifiuti.Scarta(riga, nonValido);
        return false;
    }
    ++corsa.stato.contatori.NumRecordAcquisiti;
    ++importati;
    return true;
}

bool ImportaGiustificativi(CorsaImportazione& corsa)
{
    qint64& importati = corsa.stato.contatori.NumImportatiA;
    const QString nonValido = TestoErrore(C::GrupOpePartner, QStringLiteral("Operatore Partner non valido."));
    return EseguiFusione(corsa, QStringLiteral("IMPORTABILE <> 0"), [&](const RigaProvv& riga, StrumentiFusione& s) {
        const double totale = TotaleImporti(riga);
        const std::optional<GiustificativoTrovato> esistente = s.identita.Trova(riga);
        if (!esistente) {
            ScriviGiustificativo(corsa, s, riga, totale, totale, s.numerazione.ProssimoProgressivo(), std::nullopt,
                                 nonValido, importati);
        } else if (rules::EsistonoQuoteStampate(corsa.ctx, esistente->progr)) {
            s.rifiuti.Scarta(riga, QStringLiteral("Giustificativo bloccato: Non aggiornabile."));
        } else if (DaSovrascrivere(corsa, s, riga)) {
            ScriviGiustificativo(corsa, s, riga, totale, s.parteLibera.TotaliGiustificativo(esistente->progr, totale),
                                 esistente->progr, esistente, nonValido, importati);
        }
    });
}

namespace {

// The staged columns the identity lookups read, with the type and the number.
const std::vector<C>& ColonneIdentita()
{
    static const std::vector<C> colonne = {
        C::ProgrGiustificativo, C::TipoGiustif,     C::NumFattura,     C::Data,
        C::Riferimento_CodFisc, C::MeseRiferimento, C::GrupOpePartner, C::OperatorePartner};
    return colonne;
}

const QString SenzaErrore = QStringLiteral("ERRORE IS NULL");

// Whether "ProgrGiustificativo = ?" with a text compares the stored texts byte by byte: a column
// declared without type, so with no conversion of either side.
bool NumeroSenzaTipo(platform::Database& db)
{
    platform::Istruzione colonne(db, QStringLiteral("PRAGMA table_info(\"GIUSTIFICATIVI_PROVV\")"));
    while (colonne.Avanza()) {
        if (colonne.Testo(1) == QLatin1String("ProgrGiustificativo")) {
            return colonne.Testo(2).isEmpty();
        }
    }
    return false;
}

} // namespace

ProgressiviDefinitivi::ProgressiviDefinitivi(platform::Database& db)
    : m_provv(db, QStringLiteral("ProgrGiustificativo = ? AND ") + SenzaErrore, ColonneIdentita()),
      m_identita(db)
{
    // Only the texts can equal a number asked (a text), and the walk sorts them as the engine
    // compares them (byte by byte), which for a number of plain ASCII is the order of QString.
    if (NumeroSenzaTipo(db)) {
        m_ordinate.emplace(
            db, SqlRigheProvv(SenzaErrore + QStringLiteral(" AND typeof(ProgrGiustificativo) = 'text'"),
                              ColonneIdentita(), QStringLiteral("ProgrGiustificativo")));
    }
}

void ProgressiviDefinitivi::ProssimoNumero()
{
    // The rows of a number come together, the first in NUM_RIGA order first: the rest are passed over.
    while (m_ordinate->Avanza()) {
        RigaProvv riga = RigaCorrente(*m_ordinate, ColonneIdentita());
        QString numero = riga[C::ProgrGiustificativo].toString();
        if (!m_corrente || numero != m_numeroCorrente) {
            m_corrente = std::move(riga);
            m_numeroCorrente = std::move(numero);
            return;
        }
    }
    m_corrente.reset();
    m_numeroCorrente.clear();
}

std::optional<RigaProvv> ProgressiviDefinitivi::Provvisoria(const QString& progrFile)
{
    if (!m_ordinate || !TestoAscii(progrFile) || (!m_ultimoChiesto.isNull() && progrFile < m_ultimoChiesto)) {
        return m_provv.Prima({progrFile});
    }
    m_ultimoChiesto = progrFile;
    if (!m_iniziata) {
        m_iniziata = true;
        ProssimoNumero();
    }
    while (m_corrente && m_numeroCorrente < progrFile) {
        ProssimoNumero();
    }
    if (m_corrente && m_numeroCorrente == progrFile) {
        return m_corrente;
    }
    return std::nullopt;
}

QString ProgressiviDefinitivi::RecuperaProgressivoDefinitivo(const QString& progrFile)
{
    const std::optional<RigaProvv> riga = Provvisoria(progrFile);
    if (!riga) {
        return {};
    }
    const int tipo = Tipo(*riga);
    if (tipo < 1 || tipo > 4) {
        return riga->Testo(C::ProgrGiustificativo);
    }
    const std::optional<GiustificativoTrovato> trovato = m_identita.Trova(tipo, *riga);
    // A credit note is found by its own identity too, so that a share pointing at it reaches the
    // local note (and its check) rather than whatever local document has the file's number; one not
    // merged is not importable.
    if (tipo == 4 && !trovato) {
        return {};
    }
    if (!trovato) {
        throw platform::Errore(platform::Errore::NessunRecordCorrente,
                               QStringLiteral("Nessun record corrente: giustificativo ") + progrFile);
    }
    return trovato->progr;
}

QString RecuperaProgressivoDefinitivo(CorsaImportazione& corsa, const QString& progrFile)
{
    return ProgressiviDefinitivi(corsa.db()).RecuperaProgressivoDefinitivo(progrFile);
}

} // namespace exchange
