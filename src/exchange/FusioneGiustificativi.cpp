#include "exchange/FusioneGiustificativi.h"

#include <algorithm>
#include <initializer_list>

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

QString ElencoScritte()
{
    QStringList colonne;
    for (const char* nome : ColonneScritte) {
        colonne << QString::fromLatin1(nome);
    }
    return colonne.join(QStringLiteral(", "));
}

QString SqlInserisci()
{
    QStringList segnaposto;
    for (int i = 0; i < NumeroScritte; ++i) {
        segnaposto << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO Giustificativi (%1) VALUES (%2)")
        .arg(ElencoScritte(), segnaposto.join(QStringLiteral(", ")));
}

// The insert of a staged row itself: the values given, one per written column, with the row's rowid
// the last parameter. One row at most: a failure, which "OR FAIL" does not undo within the statement, leaves
// nothing of it, as the plain insert's; and without a statement that may undo part of itself the
// engine keeps no statement journal of the pages the row changes.
QString SqlCopia(const QStringList& valori)
{
    return QStringLiteral("INSERT OR FAIL INTO Giustificativi (%1) SELECT %2 FROM GIUSTIFICATIVI_PROVV WHERE "
                          "rowid = ?%3")
        .arg(ElencoScritte(), valori.join(QStringLiteral(", ")))
        .arg(NumeroScritte + 1);
}

bool ColonnaImporto(const QString& nome)
{
    static const QStringList importi = {QStringLiteral("ImponibileTotEuro"), QStringLiteral("IVATotEuro"),
                                        QStringLiteral("AltriOneriEuro"), QStringLiteral("ImportoTotaleEuro"),
                                        QStringLiteral("ImportoRimanenteEuro")};
    return importi.contains(nome);
}

// The written columns that the exchange file does not carry: the merge works them out (the total, the
// free part, the holder's name, the fax prefix), and installations work them out alike or not.
bool ColonnaDerivata(const QString& nome)
{
    static const QStringList derivate = {QStringLiteral("ImportoTotaleEuro"),
                                         QStringLiteral("ImportoRimanenteEuro"),
                                         QStringLiteral("DenominazioneSede"), QStringLiteral("PrefFaxSede")};
    return derivate.contains(nome);
}

// Whether the stored document already holds every value bound (of the columns the file carries only,
// when soloDelFile).
QString SqlUguali(bool soloDelFile)
{
    QStringList uguali;
    for (int i = 0; i < NumeroScritte; ++i) {
        const QString nome = QString::fromLatin1(ColonneScritte[i]);
        if (soloDelFile && ColonnaDerivata(nome)) {
            continue;
        }
        uguali << SqlValoreUguale(nome, i + 1, ColonnaImporto(nome));
    }
    return uguali.join(QStringLiteral(" AND "));
}

QString ChiaveScritta()
{
    return QStringLiteral("GrupOpe = ?%1 AND Operatore = ?%2 AND ProgrGiustificativo = ?%3")
        .arg(NumeroScritte + 1)
        .arg(NumeroScritte + 2)
        .arg(NumeroScritte + 3);
}

// The overwrite of a stored document, which changes its row only when some value differs, so that
// the rows it changed tell a document the file left as it was.
QString SqlAggiorna()
{
    QStringList assegna;
    for (int i = 0; i < NumeroScritte; ++i) {
        assegna << QStringLiteral("%1 = ?%2").arg(QString::fromLatin1(ColonneScritte[i])).arg(i + 1);
    }
    return QStringLiteral("UPDATE Giustificativi SET %1 WHERE %2 AND NOT (%3)")
        .arg(assegna.join(QStringLiteral(", ")), ChiaveScritta(), SqlUguali(false));
}

// The stored document of the key, when it holds every value of the file bound already. The numbers
// of the columns left out stay bound, unused.
QString SqlInvariato()
{
    return QStringLiteral("SELECT 1 FROM Giustificativi WHERE %1 AND %2")
        .arg(ChiaveScritta(), SqlUguali(true));
}

// Whether every staged column named is declared without type (and is there).
bool SenzaTipo(platform::Database& db, const QStringList& nomi)
{
    qsizetype senzaTipo = 0;
    platform::Istruzione colonne(db, QStringLiteral("PRAGMA table_info(\"GIUSTIFICATIVI_PROVV\")"));
    while (colonne.Avanza()) {
        if (nomi.contains(colonne.Testo(1))) {
            if (!colonne.Testo(2).isEmpty()) {
                colonne.Reimposta();
                return false;
            }
            ++senzaTipo;
        }
    }
    return senzaTipo == nomi.size();
}

// The staged columns the merges read themselves: the type and identity, the amounts, the numbers
// and the operator; with the writer's own values', these are what a row written by copy needs.
const std::vector<C>& ColonneFusione()
{
    static const std::vector<C> colonne = {C::NUM_RIGA,
                                           C::GrupOpe,
                                           C::Operatore,
                                           C::ProgrGiustificativo,
                                           C::TipoGiustif,
                                           C::NumFattura,
                                           C::Data,
                                           C::Riferimento_CodFisc,
                                           C::MeseRiferimento,
                                           C::GrupOpePartner,
                                           C::OperatorePartner,
                                           C::ImponibileTotEuro,
                                           C::IVATotEuro,
                                           C::AltriOneriEuro,
                                           C::Accredito_ProgrGiustificativo};
    return colonne;
}

int Tipo(const RigaProvv& riga)
{
    bool ok = false;
    const int tipo = riga.Testo(C::TipoGiustif).toInt(&ok);
    return ok ? tipo : 0;
}

} // namespace

QString SqlValoreUguale(const QString& colonna, int parametro, bool importo)
{
    const QString valore = QStringLiteral("?%1").arg(parametro);
    const QString vuoti =
        importo ? QStringLiteral("typeof(ifnull(%1, 0)) IN ('integer', 'real') AND typeof(ifnull(%2, 0)) IN "
                                 "('integer', 'real') AND abs(ifnull(%1, 0) - ifnull(%2, 0)) < 0.005")
                : QStringLiteral("ifnull(%1, '') = '' AND ifnull(%2, '') = ''");
    return QStringLiteral("(%1 IS %2 OR (%3))").arg(colonna, valore, vuoti.arg(colonna, valore));
}

RicercaPerNumero::RicercaPerNumero(platform::Database& db, const QString& condizione)
    : m_ricerca(db, SelezioneTrovato + condizione, QStringLiteral("ProgrGiustificativo"))
{}

std::optional<QVariantList> RicercaPerNumero::Prima(const QVariantList& valori)
{
    return m_ricerca.Prima(valori);
}

IdentitaGiustificativi::IdentitaGiustificativi(platform::Database& db)
    : m_fattura(db, QStringLiteral("NumFattura = ? AND Data = ? AND Riferimento_CodFisc = ? AND TipoGiustif = 1")),
      m_cedolino(db, QStringLiteral("Riferimento_CodFisc = ? AND MeseRiferimento = ? AND GrupOpePartner = ? AND "
                                    "OperatorePartner = ? AND TipoGiustif = 2")),
      m_altro(db, QStringLiteral("NumFattura = ? AND Data = ? AND Riferimento_CodFisc = ? AND GrupOpePartner = ? AND "
                                 "OperatorePartner = ? AND TipoGiustif = 3")),
      m_nota(db, QStringLiteral("NumFattura = ? AND Data = ? AND Riferimento_CodFisc = ? AND TipoGiustif = 4"))
{}

std::optional<GiustificativoTrovato> IdentitaGiustificativi::Primo(RicercaPerNumero& ricerca, const QVariantList& valori)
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
    // Most documents are of the holder of the one before: a text and a whole number equal to that
    // one's are the same key.
    const bool solito = gruppo.typeId() == QMetaType::QString && numero.typeId() == QMetaType::LongLong;
    if (solito && m_ultima && m_ultima->gruppo == gruppo.toString() && m_ultima->numero == numero.toLongLong()) {
        return m_ultima->denominazione;
    }
    // A merge asks for the same few holders again and again; the names do not change meanwhile.
    const QString chiave = QString::number(gruppo.typeId()) + QLatin1Char(':') + gruppo.toString() +
                           QLatin1Char('#') + QString::number(numero.typeId()) + QLatin1Char(':') +
                           numero.toString();
    auto trovata = m_lette.constFind(chiave);
    if (trovata == m_lette.constEnd()) {
        trovata = m_lette.insert(chiave, CercaDenominazione(gruppo, numero));
    }
    const std::optional<QString> denominazione = *trovata;
    if (solito) {
        m_ultima = Ultima{gruppo.toString(), numero.toLongLong(), denominazione};
    }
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
    : m_sedi(corsa), m_aggiorna(corsa.db(), SqlAggiorna()), m_invariato(corsa.db(), SqlInvariato()),
      m_rigaIntera(corsa.db(), QStringLiteral("rowid = ?"))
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
    // The copy: the writer's own values bound by their column's place, the staged row by the last.
    QStringList copiate;
    QStringList valori;
    for (std::size_t i = 0; i < NumeroColonne; ++i) {
        if (m_sorgenti[i] == Sorgente::Provvisoria) {
            copiate << NomeColonnaProvv(m_colonne[i]);
            valori << copiate.last();
        } else {
            valori << QStringLiteral("?%1").arg(i + 1);
        }
    }
    m_copia = SenzaTipo(corsa.db(), copiate);
    if (m_copia) {
        m_inserisci.emplace(corsa.db(), SqlCopia(valori));
    } else {
        m_inserisci.emplace(corsa.db(), SqlInserisci());
    }
}

const std::vector<ColonnaProvv>& ScritturaGiustificativi::ColonneRiga() const
{
    static const std::vector<ColonnaProvv> tutte;
    return m_copia ? ColonneFusione() : tutte;
}

QVariant ScritturaGiustificativi::Valore(std::size_t i, const RigaProvv& riga, double importoTot,
                                         double importoRim, const QString& progr, const QString& sede) const
{
    switch (m_sorgenti[i]) {
    case Sorgente::Progressivo:
        return progr;
    case Sorgente::AltriOneri:
        return platform::DaCentesimi(platform::InCentesimi(riga[C::AltriOneriEuro]));
    case Sorgente::Totale:
        return importoTot;
    case Sorgente::Rimanente:
        return importoRim;
    case Sorgente::Sede:
        return sede;
    case Sorgente::Provvisoria:
        break;
    }
    return riga[m_colonne[i]];
}

EsitoScrittura ScritturaGiustificativi::AggiornaDatiGiust(const RigaProvv& riga, double importoTot,
                                                          double importoRim, const QString& progr,
                                                          const std::optional<GiustificativoTrovato>& esistente)
{
    const std::optional<QString> sede =
        m_sedi.DenominazioneSede(riga[C::GrupOpePartner], riga[C::OperatorePartner]);
    if (!sede) {
        return EsitoScrittura::SenzaSede;
    }
    if (m_copia && !esistente) {
        platform::Istruzione& copia = *m_inserisci;
        copia.Reimposta();
        for (std::size_t i = 0; i < NumeroColonne; ++i) {
            if (m_sorgenti[i] != Sorgente::Provvisoria) {
                copia.Lega(static_cast<int>(i) + 1, Valore(i, riga, importoTot, importoRim, progr, *sede));
            }
        }
        copia.Lega(NumeroScritte + 1, riga.id).Esegui();
        return EsitoScrittura::Scritto;
    }
    std::optional<RigaProvv> intera;
    platform::Istruzione& scrivi = esistente ? m_aggiorna : *m_inserisci;
    LegaValori(scrivi, RigaIntera(riga, intera), importoTot, importoRim, progr, *sede);
    if (!esistente) {
        scrivi.Esegui();
        return EsitoScrittura::Scritto;
    }
    LegaChiave(scrivi, *esistente);
    return scrivi.EseguiContando() > 0 ? EsitoScrittura::Scritto : EsitoScrittura::Invariato;
}

bool ScritturaGiustificativi::Invariato(const RigaProvv& riga, const GiustificativoTrovato& esistente)
{
    const std::optional<QString> sede =
        m_sedi.DenominazioneSede(riga[C::GrupOpePartner], riga[C::OperatorePartner]);
    if (!sede) {
        return false;
    }
    std::optional<RigaProvv> intera;
    // The total and the free part are not compared.
    LegaValori(m_invariato, RigaIntera(riga, intera), 0.0, 0.0, esistente.progr, *sede);
    LegaChiave(m_invariato, esistente);
    const bool invariato = m_invariato.Avanza();
    m_invariato.Reimposta();
    return invariato;
}

const RigaProvv& ScritturaGiustificativi::RigaIntera(const RigaProvv& riga, std::optional<RigaProvv>& intera)
{
    if (!m_copia) {
        return riga;
    }
    intera = m_rigaIntera.Prima({riga.id});
    if (!intera) {
        throw platform::Errore(platform::Errore::NessunRecordCorrente,
                               QStringLiteral("Nessun record corrente: riga ") + QString::number(riga.id));
    }
    return *intera;
}

void ScritturaGiustificativi::LegaValori(platform::Istruzione& istruzione, const RigaProvv& riga,
                                         double importoTot, double importoRim, const QString& progr,
                                         const QString& sede) const
{
    istruzione.Reimposta();
    for (std::size_t i = 0; i < NumeroColonne; ++i) {
        istruzione.Lega(static_cast<int>(i) + 1, Valore(i, riga, importoTot, importoRim, progr, sede));
    }
}

void ScritturaGiustificativi::LegaChiave(platform::Istruzione& istruzione,
                                         const GiustificativoTrovato& esistente)
{
    istruzione.Lega(NumeroScritte + 1, esistente.grupOpe)
        .Lega(NumeroScritte + 2, esistente.operatore)
        .Lega(NumeroScritte + 3, esistente.progr);
}

namespace {

// The number after a six-digit one below 999999, counted in whole numbers: what
// frame::ProgressivoSuccessivo gives for it, without its reading and writing of a double. Any other
// number (none here after the first) is left to it, and so is the error past 999999.
QString ProgressivoDopo(const QString& ultimo)
{
    constexpr int Cifre = 6;
    int valore = 0;
    bool cifre = ultimo.size() == Cifre;
    for (qsizetype i = 0; cifre && i < Cifre; ++i) {
        const char16_t c = ultimo.at(i).unicode();
        cifre = c >= u'0' && c <= u'9';
        valore = valore * 10 + (c - u'0');
    }
    if (!cifre || valore >= 999999) {
        return frame::ProgressivoSuccessivo(ultimo, Cifre);
    }
    QString testo(Cifre, QLatin1Char('0'));
    for (int i = Cifre - 1, resto = valore + 1; i >= 0 && resto > 0; --i, resto /= 10) {
        testo[i] = QLatin1Char(static_cast<char>('0' + resto % 10));
    }
    return testo;
}

} // namespace

QString Numerazione::ProssimoProgressivo()
{
    m_ultimo = m_ultimo.isEmpty() ? documents::ProssimoProgrGiustificativo(m_db) : ProgressivoDopo(m_ultimo);
    return m_ultimo;
}

void MostraErroreImportazione(CorsaImportazione& corsa, const platform::Errore& errore)
{
    corsa.stato.ErroreCorsa = platform::NumeroEDescrizione(errore);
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
        PerOgniIdProvv(
            db, condizione, {},
            [&](const RigaProvv& riga) {
                // A stop asked in the window ends the merge; the pipeline then undoes the run.
                AvanzaRiga(corsa);
                if (corsa.stato.ImportBloccato()) {
                    return false;
                }
                fondi(riga, strumenti);
                return true;
            },
            strumenti.scrittura.ColonneRiga());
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

std::optional<GiustificativoTrovato> TrovaGemello(CorsaImportazione& corsa, StrumentiFusione& strumenti, int tipo,
                                                 const RigaProvv& riga)
{
    std::optional<GiustificativoTrovato> gemello = strumenti.identita.Trova(tipo, riga);
    if (gemello) {
        corsa.stato.nuovi.Trovato();
    }
    return gemello;
}

bool ScriviGiustificativo(CorsaImportazione& corsa, StrumentiFusione& strumenti, const RigaProvv& riga,
                          double importoTot, double importoRim, const QString& progr,
                          const std::optional<GiustificativoTrovato>& esistente, const QString& nonValido,
                          qint64& importati, qint64& invariati)
{
    const EsitoScrittura esito = strumenti.scrittura.AggiornaDatiGiust(riga, importoTot, importoRim, progr, esistente);
    if (esito == EsitoScrittura::SenzaSede) {
        strumenti.rifiuti.Scarta(riga, nonValido);
        return false;
    }
    if (!esistente) {
        corsa.stato.nuovi.Scritto(riga.id, progr);
    }
    ContatoriImportazione& contatori = corsa.stato.contatori;
    if (esito == EsitoScrittura::Invariato) {
        ++contatori.NumRecordInvariati;
        ++invariati;
    } else {
        ++contatori.NumRecordAcquisiti;
        ++importati;
    }
    return true;
}

bool ContaSeInvariato(CorsaImportazione& corsa, StrumentiFusione& strumenti, const RigaProvv& riga,
                      const GiustificativoTrovato& esistente, qint64& invariati)
{
    if (!strumenti.scrittura.Invariato(riga, esistente)) {
        return false;
    }
    ++corsa.stato.contatori.NumRecordInvariati;
    ++invariati;
    return true;
}

bool ImportaGiustificativi(CorsaImportazione& corsa)
{
    qint64& importati = corsa.stato.contatori.NumImportatiA;
    qint64& invariati = corsa.stato.contatori.NumInvariatiA;
    const QString nonValido = TestoErrore(C::GrupOpePartner, QStringLiteral("Operatore Partner non valido."));
    return EseguiFusione(corsa, QStringLiteral("IMPORTABILE <> 0"), [&](const RigaProvv& riga, StrumentiFusione& s) {
        const double totale = TotaleImporti(riga);
        const std::optional<GiustificativoTrovato> esistente = TrovaGemello(corsa, s, Tipo(riga), riga);
        if (!esistente) {
            ScriviGiustificativo(corsa, s, riga, totale, totale, s.numerazione.ProssimoProgressivo(), std::nullopt,
                                 nonValido, importati, invariati);
            return;
        }
        if (ContaSeInvariato(corsa, s, riga, *esistente, invariati)) {
            return;
        }
        if (rules::EsistonoQuoteStampate(corsa.ctx, esistente->progr)) {
            s.rifiuti.Scarta(riga, QStringLiteral("Giustificativo bloccato: Non aggiornabile."));
        } else if (DaSovrascrivere(corsa, s, riga)) {
            ScriviGiustificativo(corsa, s, riga, totale, s.parteLibera.TotaliGiustificativo(esistente->progr, totale),
                                 esistente->progr, esistente, nonValido, importati, invariati);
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

// Whether every value the type's identity compares is there: an empty one (NULL) equals nothing,
// so that a document written with it is not found by it.
bool IdentitaPiena(int tipo, const RigaProvv& r)
{
    const auto piene = [&r](std::initializer_list<C> colonne) {
        return std::all_of(colonne.begin(), colonne.end(), [&r](C colonna) { return !r[colonna].isNull(); });
    };
    switch (tipo) {
    case 1:
    case 4:
        return piene({C::NumFattura, C::Data, C::Riferimento_CodFisc});
    case 2:
        return piene({C::Riferimento_CodFisc, C::MeseRiferimento, C::GrupOpePartner, C::OperatorePartner});
    case 3:
        return piene({C::NumFattura, C::Data, C::Riferimento_CodFisc, C::GrupOpePartner, C::OperatorePartner});
    default:
        return false;
    }
}

} // namespace

ProgressiviDefinitivi::ProgressiviDefinitivi(platform::Database& db, const GiustificativiNuovi* nuovi)
    : m_provv(db, QStringLiteral("ProgrGiustificativo = ? AND ") + SenzaErrore, ColonneIdentita()),
      m_identita(db), m_nuovi(nuovi)
{
    // Only the texts can equal a number asked (a text), and the walk sorts them as the engine
    // compares them (byte by byte), which for a number of plain ASCII is the order of QString: so
    // when "ProgrGiustificativo = ?" with a text converts neither side.
    if (SenzaTipo(db, {QStringLiteral("ProgrGiustificativo")})) {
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
    if (m_nuovi != nullptr && IdentitaPiena(tipo, *riga)) {
        if (std::optional<QString> nuovo = m_nuovi->Numero(riga->id)) {
            return *std::move(nuovo);
        }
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
    return ProgressiviDefinitivi(corsa.db(), &corsa.stato.nuovi).RecuperaProgressivoDefinitivo(progrFile);
}

} // namespace exchange
