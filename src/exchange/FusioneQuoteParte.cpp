#include "exchange/FusioneQuoteParte.h"

#include <algorithm>

#include "exchange/FusioneGiustificativi.h"
#include "platform/Centesimi.h"

namespace exchange {

namespace {

using C = ColonnaQQPP;

const QString Negativo = QStringLiteral("Importo complessivo qqpp ISO negativo).");
const QString Insufficiente = QStringLiteral("Disponibilità giustificativo insufficiente.");
const QString GiaPresente = QStringLiteral(
    "Esiste già una quota parte non stampata del giustificativo per l'attività e la voce di costo.");

// The columns a new share takes from the staged row, in this order; the rest keep their defaults.
const QStringList& ColonneScritte()
{
    static const QStringList colonne = {QStringLiteral("GrupOpe"),
                                        QStringLiteral("Operatore"),
                                        QStringLiteral("ProgrGiustificativo"),
                                        QStringLiteral("IdAttivita"),
                                        QStringLiteral("Cod_MacroVoce"),
                                        QStringLiteral("Cod_VoceCosto"),
                                        QStringLiteral("QuotaParteEuro")};
    return colonne;
}

// The staged columns of ColonneScritte, in that order.
std::vector<C> PostiScritti()
{
    const QStringList valori = ColonneValoriQQPP();
    std::vector<C> posti;
    for (const QString& nome : ColonneScritte()) {
        posti.push_back(
            static_cast<C>(static_cast<int>(C::GrupOpe) + static_cast<int>(valori.indexOf(nome))));
    }
    return posti;
}

// The staged rows the merge takes.
const QString DaFondere = QStringLiteral("IMPORTABILE <> 0");

// The activities of a stored share (q) that a line of the file can stand for: the line's own and
// every activity of the run's project, since a line names no activity.
QString CondizioneAttivita(const QString& attivitaRiga, const QString& pratica)
{
    return QStringLiteral("(q.IdAttivita = %1 OR q.IdAttivita IN (SELECT IdAttivita FROM Corsi WHERE "
                          "NumPratica = %2))")
        .arg(attivitaRiga, pratica);
}

// Each staged row the merge takes, in its order, with the lowest number of the shares of its key that
// it can stand for, stored before the import (the first parameter is the highest such number, the
// second the run's project; NULL for a key without one), and its amount. The key is compared as the
// lookups of the key's shares compare it.
QString SqlRigheChiavi()
{
    return QStringLiteral(
               "SELECT (SELECT MIN(q.CodGiustificativo) FROM QuoteParte AS q WHERE "
               "q.ProgrGiustificativo = p.ProgrGiustificativo AND q.GrupOpe = p.GrupOpe AND "
               "q.Operatore = p.Operatore AND %2 AND q.Cod_MacroVoce = p.Cod_MacroVoce AND "
               "q.Cod_VoceCosto = p.Cod_VoceCosto AND q.CodGiustificativo <= ?1), "
               "p.rowid, p.QuotaParteEuro FROM QUOTEPARTE_PROVV AS p WHERE %1 ORDER BY p.NUM_RIGA, "
               "p.rowid")
        .arg(DaFondere, CondizioneAttivita(QStringLiteral("p.IdAttivita"), QStringLiteral("?2")));
}

// The most groups of lines tried for one stored share: a key has a few lines, and a share that none
// of the first so many groups makes up is left standing for none.
constexpr int MassimoTentativi = 1 << 16;

// The lines not yet taken that a stored share of that amount stands for: the first one equal to it,
// else the first group, in their order, that adds up to it (the earliest line that can belong to such
// a group, then the earliest after it that can, and so on). Those lines are taken and their rows put
// among the unchanged ones; false when none is found.
bool PrendiRighe(const std::vector<std::pair<qint64, std::int64_t>>& righe, std::vector<bool>& prese,
                 std::int64_t importo, QSet<qint64>& invariate)
{
    const auto prendi = [&](std::size_t riga) {
        prese[riga] = true;
        invariate.insert(righe[riga].first);
    };
    // A share made of one line, as this program writes its own, is met however many lines come
    // before that one: the groups below are tried only up to a bound.
    for (std::size_t riga = 0; riga < righe.size(); ++riga) {
        if (!prese[riga] && righe[riga].second == importo) {
            prendi(riga);
            return true;
        }
    }
    // The groups are tried in that order: each one grows by the next free line, and one that reached
    // the last line gives way to the group without its last line and with a later one instead.
    std::vector<std::size_t> gruppo;
    std::int64_t somma = 0;
    std::size_t prossima = 0;
    for (int tentativo = 0; tentativo < MassimoTentativi; ++tentativo) {
        while (prossima < righe.size() && prese[prossima]) {
            ++prossima;
        }
        if (prossima < righe.size()) {
            gruppo.push_back(prossima);
            somma += righe[prossima].second;
            ++prossima;
            if (somma == importo) {
                for (const std::size_t riga : gruppo) {
                    prendi(riga);
                }
                return true;
            }
            continue;
        }
        if (gruppo.empty()) {
            return false;
        }
        somma -= righe[gruppo.back()].second;
        prossima = gruppo.back() + 1;
        gruppo.pop_back();
    }
    return false;
}

QVariantList ValoriChiave(const RigaQQPP& riga)
{
    return {riga[C::GrupOpe],    riga[C::Operatore],     riga[C::ProgrGiustificativo],
            riga[C::IdAttivita], riga[C::Cod_MacroVoce], riga[C::Cod_VoceCosto]};
}

void FondiQuote(CorsaImportazione& corsa)
{
    platform::Database& db = corsa.db();
    db.Esegui(QStringLiteral("UPDATE QUOTEPARTE_PROVV SET IMPORTABILE = 1 WHERE ERRORE IS NULL"));
    ScritturaQuoteParte scrittura(corsa);
    platform::Istruzione scarta(
        db, QStringLiteral("UPDATE QUOTEPARTE_PROVV SET ERRORE = ?, IMPORTABILE = 0 WHERE rowid = ?"));
    ContatoriImportazione& contatori = corsa.stato.contatori;
    // A refused row is written with IMPORTABILE 0, out of the walk's condition. The merge reads the
    // staged values alone.
    const auto fondi = [&](const RigaQQPP& riga) {
        // A stop asked in the window ends the merge; the pipeline then undoes the run.
        AvanzaRiga(corsa);
        if (corsa.stato.ImportBloccato()) {
            return false;
        }
        const EsitoQuota esito = scrittura.Verifica(riga);
        if (esito.invariata) {
            ++contatori.NumRecordInvariati;
            ++contatori.NumInvariatiC;
        } else if (esito.messaggio.isEmpty()) {
            ++contatori.NumRecordAcquisiti;
            ++contatori.NumImportatiC;
            scrittura.AggiornaDatiQQPP(riga);
        } else {
            scarta.Lega(1, esito.messaggio).Lega(2, riga.id).Esegui();
        }
        return true;
    };
    PerOgniQuotaProvv(db, DaFondere, fondi, true, C::GrupOpe);
    scrittura.Concludi();
}

} // namespace

ScritturaQuoteParte::ScritturaQuoteParte(CorsaImportazione& corsa)
    : m_corsa(corsa), m_parteLibera(corsa),
      m_chiave(corsa.db(), QStringLiteral("SELECT CodGiustificativo, QuotaParteEuro, PeriodoStampato FROM "
                                          "QuoteParte WHERE GrupOpe = ? AND Operatore = ? AND "
                                          "ProgrGiustificativo = ? AND IdAttivita = ? AND Cod_MacroVoce = ? "
                                          "AND Cod_VoceCosto = ?")),
      m_quoteDocumento(corsa.db(),
                       QStringLiteral("SELECT CodGiustificativo, GrupOpe, Operatore, IdAttivita, "
                                      "Cod_MacroVoce, Cod_VoceCosto, QuotaParteEuro, PeriodoStampato "
                                      "FROM QuoteParte WHERE ProgrGiustificativo = ?")),
      m_importi(corsa.db(), QStringLiteral("SELECT ImponibileTotEuro, IVATotEuro, AltriOneriEuro, rowid FROM "
                                           "Giustificativi WHERE ProgrGiustificativo = ? AND GrupOpe = ? AND "
                                           "Operatore = ?")),
      m_importiOrdinati(
          corsa.db(),
          QStringLiteral("SELECT ImponibileTotEuro, IVATotEuro, AltriOneriEuro, rowid, "
                         "ProgrGiustificativo FROM Giustificativi WHERE GrupOpe = ? AND Operatore = ? "
                         "AND ProgrGiustificativo >= ? ORDER BY ProgrGiustificativo")),
      m_note(corsa.db(),
             QStringLiteral("SELECT ImportoTotaleEuro FROM Giustificativi WHERE "
                            "Accredito_ProgrGiustificativo = ? AND GrupOpe = ? AND Operatore = ?")),
      m_inserisci(corsa.db(), QStringLiteral("INSERT INTO QuoteParte (%1) VALUES (?%2)")
                                  .arg(ColonneScritte().join(QStringLiteral(", ")),
                                       QStringLiteral(", ?").repeated(ColonneScritte().size() - 1))),
      m_aggiungi(corsa.db(),
                 QStringLiteral("UPDATE QuoteParte SET QuotaParteEuro = ? WHERE CodGiustificativo = ?")),
      m_postiScritti(PostiScritti()),
      m_aggiornaRimanente(
          corsa.db(), QStringLiteral("UPDATE Giustificativi SET ImportoRimanenteEuro = ? WHERE rowid = ?")),
      m_presentiChiave(
          corsa.db(), QStringLiteral("SELECT q.CodGiustificativo, q.QuotaParteEuro, q.PeriodoStampato "
                                     "FROM QuoteParte AS q WHERE q.GrupOpe = ?1 AND q.Operatore = ?2 AND "
                                     "q.ProgrGiustificativo = ?3 AND %1 AND q.Cod_MacroVoce = ?5 AND "
                                     "q.Cod_VoceCosto = ?6 AND q.CodGiustificativo <= ?8")
                          .arg(CondizioneAttivita(QStringLiteral("?4"), QStringLiteral("?7")))),
      m_pratica(corsa.stato.NumPraticaImport), m_gruppo(corsa.ctx.GrupOpe),
      m_operatore(corsa.ctx.Operatore.trimmed().toLongLong()),
      // The numbers of new shares only grow, so the highest one now tells them from the stored ones.
      m_ultimaPrima(corsa.db()
                        .ValoreScalare(QStringLiteral("SELECT MAX(CodGiustificativo) FROM QuoteParte"))
                        .toLongLong())
{
    // Both columns are texts of at most six characters: a maximum that is not a text (a blob) leaves
    // the lookups to run.
    const auto massimo = [&](const QString& sql) -> std::optional<QString> {
        const QVariant valore = corsa.db().ValoreScalare(sql);
        if (!valore.isValid()) {
            return QString();
        }
        if (valore.typeId() == QMetaType::QString) {
            return valore.toString();
        }
        return std::nullopt;
    };
    m_sopraSenzaQuote = massimo(QStringLiteral("SELECT MAX(ProgrGiustificativo) FROM QuoteParte"));
    m_sopraSenzaNote =
        massimo(QStringLiteral("SELECT MAX(Accredito_ProgrGiustificativo) FROM Giustificativi"));
    platform::Istruzione attivita(corsa.db(),
                                  QStringLiteral("SELECT IdAttivita FROM Corsi WHERE NumPratica = ?"));
    attivita.Lega(1, m_pratica);
    while (attivita.Avanza()) {
        // A held share's activity is a whole number: no other value can equal it.
        if (attivita.Valore(0).typeId() == QMetaType::LongLong) {
            m_attivitaPratica.insert(attivita.Intero(0));
        }
    }
}

namespace {

bool Intero(const QVariant& valore)
{
    return valore.typeId() == QMetaType::LongLong;
}

bool Testo(const QVariant& valore)
{
    return valore.typeId() == QMetaType::QString;
}

// A staged row whose key the held documents can compare in memory as the engine would: the texts
// and whole numbers the staging writes.
bool RigaSolita(const RigaQQPP& riga)
{
    return Testo(riga[C::GrupOpe]) && Intero(riga[C::Operatore]) && Testo(riga[C::ProgrGiustificativo]) &&
           Intero(riga[C::IdAttivita]) && Intero(riga[C::Cod_MacroVoce]) && Intero(riga[C::Cod_VoceCosto]);
}

// Whether the share (its amount also given in cents, as InCentesimi reads it) is above the free
// part, compared as ConfrontaImporti compares them: a free part within 10^15 cents reads back from
// its double to the same cents, and the share's double to the cents of its value.
bool Supera(const RigaQQPP& riga, std::int64_t centesimi, std::int64_t libera)
{
    constexpr std::int64_t Esatti = 1'000'000'000'000'000;
    if (libera > -Esatti && libera < Esatti) {
        return centesimi > libera;
    }
    return platform::ConfrontaImporti(riga[C::QuotaParteEuro].toDouble(), platform::DaCentesimi(libera)) > 0;
}

// The documents held at once: enough for a file that lists a document's shares together, few
// enough for a flat memory.
constexpr qsizetype MassimoTenuti = 1024;

} // namespace

ScritturaQuoteParte::Documento* ScritturaQuoteParte::Tenuto(const RigaQQPP& riga)
{
    if (!RigaSolita(riga)) {
        // The plain lookups read and write the database: it must hold what memory holds.
        Concludi();
        return nullptr;
    }
    m_progrRiga = riga[C::ProgrGiustificativo].toString();
    const QString& progr = m_progrRiga;
    if (const auto trovato = m_documenti.find(progr); trovato != m_documenti.end()) {
        return &trovato.value();
    }
    if (m_documenti.size() >= MassimoTenuti) {
        Concludi();
    }
    Documento documento;
    // A file lists a few shares per document.
    documento.quote.reserve(4);
    bool solito = true;
    // A number above every share's number has none to read.
    const bool senzaQuote = m_sopraSenzaQuote && TestoAscii(progr) && progr > *m_sopraSenzaQuote;
    if (!senzaQuote) {
        m_quoteDocumento.Reimposta();
        m_quoteDocumento.Lega(1, progr);
    }
    while (solito && !senzaQuote && m_quoteDocumento.Avanza()) {
        Quota quota;
        const QVariant gruppo = m_quoteDocumento.Valore(1);
        solito = Testo(gruppo);
        for (int colonna = 2; solito && colonna <= 5; ++colonna) {
            solito = Intero(m_quoteDocumento.Valore(colonna));
        }
        if (!solito) {
            break;
        }
        try {
            quota.centesimi = platform::InCentesimi(m_quoteDocumento.Valore(6));
        } catch (const platform::Errore&) {
            // Left to the plain lookups, which fail where they meet it.
            solito = false;
            break;
        }
        quota.id = m_quoteDocumento.Intero(0);
        quota.gruppo = gruppo.toString();
        quota.operatore = m_quoteDocumento.Intero(2);
        quota.attivita = m_quoteDocumento.Intero(3);
        quota.macroVoce = m_quoteDocumento.Intero(4);
        quota.voce = m_quoteDocumento.Intero(5);
        quota.aperta = m_quoteDocumento.Testo(7) == QLatin1String("VUOTO");
        documento.quote.push_back(std::move(quota));
    }
    m_quoteDocumento.Reimposta();
    if (!solito) {
        return nullptr;
    }
    return &m_documenti.insert(progr, std::move(documento)).value();
}

std::pair<std::int64_t, qint64> ScritturaQuoteParte::ImportiLetti(platform::Istruzione& istruzione) const
{
    platform::SommaImporti importi;
    for (int colonna = 0; colonna < 3; ++colonna) {
        importi.Aggiungi(istruzione.Valore(colonna));
    }
    return {importi.Centesimi(), istruzione.Intero(3)};
}

std::optional<std::pair<std::int64_t, qint64>> ScritturaQuoteParte::Importi(const QString& progr)
{
    // The number is a text of plain ASCII: QString orders it against the stored texts as the engine
    // does (a stored value that is no text leaves the walk). The table has one row per number and
    // operator, and the merge adds or removes no document while it walks.
    if (TestoAscii(progr)) {
        const auto numero = [&]() -> std::optional<QString> {
            const QVariant valore = m_importiOrdinati.Valore(4);
            if (valore.typeId() != QMetaType::QString) {
                return std::nullopt;
            }
            return valore.toString();
        };
        // The row the walk stands on is the first at or above the number asked last.
        if (!m_ultimoImporti.isEmpty() && progr > m_ultimoImporti) {
            constexpr int PassiMassimi = 16;
            for (int passo = 0; passo < PassiMassimi; ++passo) {
                if (!m_numeroImporti) {
                    m_ultimoImporti = progr;
                    return std::nullopt; // past the last one
                }
                if (*m_numeroImporti >= progr) {
                    m_ultimoImporti = progr;
                    if (*m_numeroImporti == progr) {
                        return ImportiLetti(m_importiOrdinati);
                    }
                    return std::nullopt;
                }
                m_numeroImporti.reset();
                if (m_importiOrdinati.Avanza()) {
                    m_numeroImporti = numero();
                    if (!m_numeroImporti) {
                        break;
                    }
                } else {
                    m_ultimoImporti = progr;
                    return std::nullopt;
                }
            }
        }
        // Sought from the number asked.
        m_importiOrdinati.Reimposta();
        m_importiOrdinati.Lega(1, m_gruppo).Lega(2, m_operatore).Lega(3, progr);
        m_ultimoImporti.clear();
        m_numeroImporti.reset();
        if (!m_importiOrdinati.Avanza()) {
            m_ultimoImporti = progr;
            return std::nullopt;
        }
        m_numeroImporti = numero();
        if (m_numeroImporti) {
            m_ultimoImporti = progr;
            if (*m_numeroImporti == progr) {
                return ImportiLetti(m_importiOrdinati);
            }
            return std::nullopt;
        }
        m_importiOrdinati.Reimposta();
    }
    m_importi.Reimposta();
    m_importi.Lega(1, progr).Lega(2, m_gruppo).Lega(3, m_operatore);
    std::optional<std::pair<std::int64_t, qint64>> importi;
    if (m_importi.Avanza()) {
        importi = ImportiLetti(m_importi);
    }
    m_importi.Reimposta();
    return importi;
}

std::optional<std::int64_t> ScritturaQuoteParte::ParteLiberaTenuta(const QString& progr, const Quota& riga,
                                                                   Documento& documento)
{
    // As ParteLibera::ImportoRimanente: the amounts, less the credit notes of the row's operator, less
    // the current operator's shares, each in cents.
    if (!documento.importiLetti) {
        if (const std::optional<std::pair<std::int64_t, qint64>> importi = Importi(progr)) {
            documento.importi = importi->first;
            documento.rigaImporti = importi->second;
        }
        documento.importiLetti = true;
    }
    if (!documento.importi) {
        return std::nullopt;
    }
    const QString& gruppo = riga.gruppo;
    const qint64 operatore = riga.operatore;
    std::optional<std::int64_t> note;
    for (const auto& [gruppoNote, operatoreNote, centesimi] : documento.note) {
        if (gruppoNote == gruppo && operatoreNote == operatore) {
            note = centesimi;
        }
    }
    if (!note) {
        // A number above every credited invoice's number has no credit note to read.
        const bool senzaNote = m_sopraSenzaNote && TestoAscii(progr) && progr > *m_sopraSenzaNote;
        m_note.Reimposta();
        m_note.Lega(1, progr).Lega(2, gruppo).Lega(3, operatore);
        platform::SommaImporti somma;
        while (!senzaNote && m_note.Avanza()) {
            somma.Aggiungi(m_note.Valore(0));
        }
        note = somma.Centesimi();
        documento.note.emplace_back(gruppo, operatore, *note);
    }
    std::int64_t quote = 0;
    for (const Quota& quota : documento.quote) {
        if (quota.gruppo == m_gruppo && quota.operatore == m_operatore) {
            quote += quota.centesimi;
        }
    }
    return *documento.importi - *note - quote;
}

EsitoQuota ScritturaQuoteParte::Verifica(const RigaQQPP& riga)
{
    m_aperta.reset();
    m_apertaTenuta.reset();
    m_presenti.clear();
    m_documento = Tenuto(riga);
    if (m_documento == nullptr) {
        return VerificaSemplice(riga);
    }
    // Every share of the key, frozen or not, those this merge added included.
    Documento& documento = *m_documento;
    Quota& letta = m_quotaRiga;
    letta.gruppo = riga[C::GrupOpe].toString();
    letta.operatore = riga[C::Operatore].toLongLong();
    letta.attivita = riga[C::IdAttivita].toLongLong();
    letta.macroVoce = riga[C::Cod_MacroVoce].toLongLong();
    letta.voce = riga[C::Cod_VoceCosto].toLongLong();
    std::int64_t chiave = 0;
    bool apertaPresente = false;
    for (std::size_t i = 0; i < documento.quote.size(); ++i) {
        const Quota& quota = documento.quote[i];
        if (quota.gruppo == letta.gruppo && quota.operatore == letta.operatore &&
            quota.attivita == letta.attivita && quota.macroVoce == letta.macroVoce &&
            quota.voce == letta.voce) {
            chiave += quota.centesimi;
            if (quota.aperta) {
                m_apertaTenuta = i;
            }
        }
        // The shares the line can stand for: its key's on any activity of the project.
        if (quota.id <= m_ultimaPrima && quota.gruppo == letta.gruppo && quota.operatore == letta.operatore &&
            quota.macroVoce == letta.macroVoce && quota.voce == letta.voce &&
            (quota.attivita == letta.attivita || m_attivitaPratica.contains(quota.attivita))) {
            m_presenti.emplace_back(quota.id, quota.centesimi);
            apertaPresente = apertaPresente || quota.aperta;
        }
    }
    if (const std::optional<EsitoQuota> esito = Presente(apertaPresente, riga)) {
        return *esito;
    }
    letta.centesimi = platform::InCentesimi(riga[C::QuotaParteEuro]);
    chiave += letta.centesimi;
    if (chiave < 0) {
        return {Negativo};
    }
    const std::optional<std::int64_t> libera = ParteLiberaTenuta(m_progrRiga, letta, documento);
    if (!libera || Supera(riga, letta.centesimi, *libera)) {
        return {Insufficiente};
    }
    m_liberaRiga = *libera;
    return {};
}

EsitoQuota ScritturaQuoteParte::VerificaSemplice(const RigaQQPP& riga)
{
    platform::SommaImporti chiave;
    m_chiave.Reimposta();
    m_chiave.LegaTutti(ValoriChiave(riga));
    while (m_chiave.Avanza()) {
        const QVariant importo = m_chiave.Valore(1);
        chiave.Aggiungi(importo);
        if (m_chiave.Testo(2) == QLatin1String("VUOTO")) {
            m_aperta.emplace(m_chiave.Intero(0), importo);
        }
    }
    bool apertaPresente = false;
    m_presentiChiave.Reimposta();
    m_presentiChiave.LegaTutti(ValoriChiave(riga));
    m_presentiChiave.Lega(7, m_pratica).Lega(8, m_ultimaPrima);
    while (m_presentiChiave.Avanza()) {
        m_presenti.emplace_back(m_presentiChiave.Intero(0),
                                platform::InCentesimi(m_presentiChiave.Valore(1)));
        apertaPresente = apertaPresente || m_presentiChiave.Testo(2) == QLatin1String("VUOTO");
    }
    m_presentiChiave.Reimposta();
    if (const std::optional<EsitoQuota> esito = Presente(apertaPresente, riga)) {
        return *esito;
    }
    chiave.Aggiungi(riga[C::QuotaParteEuro]);
    if (chiave.Centesimi() < 0) {
        return {Negativo};
    }
    const std::optional<double> libera = m_parteLibera.ImportoRimanente(riga.Testo(C::ProgrGiustificativo),
                                                                        riga[C::GrupOpe], riga[C::Operatore]);
    if (!libera || platform::ConfrontaImporti(riga[C::QuotaParteEuro].toDouble(), *libera) > 0) {
        return {Insufficiente};
    }
    return {};
}

std::optional<EsitoQuota> ScritturaQuoteParte::Presente(bool apertaPresente, const RigaQQPP& riga)
{
    if (!m_presenti.empty()) {
        DecidiInvariate();
        if (m_invariate.remove(riga.id)) {
            return EsitoQuota{QString(), true};
        }
    }
    if (apertaPresente) {
        return EsitoQuota{GiaPresente};
    }
    return std::nullopt;
}

void ScritturaQuoteParte::DecidiInvariate()
{
    if (!m_righeChiavi) {
        LeggiRigheChiavi();
    }
    // Oldest first: the file lists the shares in the order they were made.
    std::sort(m_presenti.begin(), m_presenti.end());
    const auto trovata = m_righeChiavi->find(m_presenti.front().first);
    if (trovata == m_righeChiavi->end() || trovata->decisa) {
        return;
    }
    RigheChiave& chiave = trovata.value();
    chiave.decisa = true;
    std::int64_t file = 0;
    for (const auto& riga : chiave.righe) {
        file += riga.second;
    }
    std::int64_t presenti = 0;
    for (const auto& presente : m_presenti) {
        presenti += presente.second;
    }
    if (chiave.tutte && file == presenti) {
        // The file gives the key as it stands here, however its lines were added up or frozen.
        for (const auto& riga : chiave.righe) {
            m_invariate.insert(riga.first);
        }
    } else {
        // Each stored share stands for the lines it was made of: one equal line, or the lines an
        // earlier import added into it. The other lines go through the rules.
        std::vector<bool> prese(chiave.righe.size(), false);
        for (const auto& presente : m_presenti) {
            PrendiRighe(chiave.righe, prese, presente.second, m_invariate);
        }
    }
    chiave.righe = {};
}

void ScritturaQuoteParte::LeggiRigheChiavi()
{
    // Read before the first line of such a key is merged, while every line of those keys still
    // stands as the checks left it.
    QHash<qint64, RigheChiave>& chiavi = m_righeChiavi.emplace();
    platform::Istruzione righe(m_corsa.db(), SqlRigheChiavi());
    righe.Lega(1, m_ultimaPrima).Lega(2, m_pratica);
    while (righe.Avanza()) {
        if (righe.EnNullo(0)) {
            continue;
        }
        RigheChiave& chiave = chiavi[righe.Intero(0)];
        try {
            chiave.righe.emplace_back(righe.Intero(1), platform::InCentesimi(righe.Valore(2)));
        } catch (const platform::Errore&) {
            // A line whose amount is no number stands for no share: the amount rules meet it.
            chiave.tutte = false;
        }
    }
}

void ScritturaQuoteParte::AggiornaDatiQQPP(const RigaQQPP& riga)
{
    if (m_documento == nullptr) {
        if (m_aperta) {
            platform::SommaImporti importo;
            importo.Aggiungi(m_aperta->second);
            importo.Aggiungi(riga[C::QuotaParteEuro]);
            m_aggiungi.Lega(1, importo.Valore()).Lega(2, m_aperta->first).Esegui();
        } else {
            InserisciQuota(riga);
        }
        m_aperta.reset();
        m_parteLibera.AggiornaImportoRimanente(riga.Testo(C::ProgrGiustificativo), riga[C::GrupOpe],
                                               riga[C::Operatore]);
        return;
    }
    Documento& documento = *m_documento;
    const std::int64_t centesimi = m_quotaRiga.centesimi;
    if (m_apertaTenuta) {
        Quota& aperta = documento.quote[*m_apertaTenuta];
        aperta.centesimi += centesimi;
        m_aggiungi.Lega(1, platform::DaCentesimi(aperta.centesimi)).Lega(2, aperta.id).Esegui();
    } else {
        Quota quota = m_quotaRiga;
        quota.id = InserisciQuota(riga);
        quota.aperta = true; // PeriodoStampato takes its default
        documento.quote.push_back(std::move(quota));
    }
    m_apertaTenuta.reset();
    // Stored when the document leaves memory: nothing reads it before. The free part Verifica found
    // counts the current operator's shares, which this one joins when it is one of them.
    const bool corrente = m_quotaRiga.gruppo == m_gruppo && m_quotaRiga.operatore == m_operatore;
    documento.rimanente = platform::DaCentesimi(corrente ? m_liberaRiga - centesimi : m_liberaRiga);
    m_documento = nullptr;
}

qint64 ScritturaQuoteParte::InserisciQuota(const RigaQQPP& riga)
{
    if (m_sopraSenzaQuote) {
        const QVariant& progr = riga[C::ProgrGiustificativo];
        if (progr.typeId() != QMetaType::QString) {
            m_sopraSenzaQuote.reset();
        } else if (progr.toString() > *m_sopraSenzaQuote) {
            m_sopraSenzaQuote = progr.toString();
        }
    }
    m_inserisci.Reimposta();
    int indice = 1;
    for (const C colonna : m_postiScritti) {
        m_inserisci.Lega(indice++, riga[colonna]);
    }
    m_inserisci.Esegui();
    return m_corsa.db().UltimoIdInserito();
}

void ScritturaQuoteParte::Concludi()
{
    // The row the amounts were read from: the one of this number and the current operator. Each row
    // is written once, so their order is free: by rowid, the writes go through the table's pages in
    // turn.
    std::vector<std::pair<qint64, double>> rimanenti;
    rimanenti.reserve(static_cast<std::size_t>(m_documenti.size()));
    for (auto documento = m_documenti.cbegin(); documento != m_documenti.cend(); ++documento) {
        if (documento->rimanente) {
            rimanenti.emplace_back(documento->rigaImporti, *documento->rimanente);
        }
    }
    m_documenti.clear();
    std::sort(rimanenti.begin(), rimanenti.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [riga, rimanente] : rimanenti) {
        m_aggiornaRimanente.Lega(1, rimanente).Lega(2, riga).Esegui();
    }
}

bool ImportaQQPP(CorsaImportazione& corsa)
{
    ContatoriImportazione& contatori = corsa.stato.contatori;
    const qint64 acquisiti = contatori.NumRecordAcquisiti;
    const qint64 importati = contatori.NumImportatiC;
    try {
        platform::Database& db = corsa.db();
        platform::Transazione transazione(db);
        for (int tentativo = 0;; ++tentativo) {
            // In debug mode a failed merge is undone to its start and run once more.
            const bool ripetibile = corsa.ctx.ModalitaDebug() && tentativo == 0;
            if (ripetibile) {
                db.Esegui(QStringLiteral("SAVEPOINT ImportaQQPP"));
            }
            try {
                FondiQuote(corsa);
                if (ripetibile) {
                    db.Esegui(QStringLiteral("RELEASE ImportaQQPP"));
                }
                break;
            } catch (const platform::Errore& errore) {
                if (!ripetibile) {
                    throw;
                }
                MostraErroreImportazione(corsa, errore);
                db.Esegui(QStringLiteral("ROLLBACK TO ImportaQQPP"));
                db.Esegui(QStringLiteral("RELEASE ImportaQQPP"));
                contatori.NumRecordAcquisiti = acquisiti;
                contatori.NumImportatiC = importati;
                corsa.ctx.messaggi.Mostra(QStringLiteral("RESUME"));
            }
        }
        transazione.Conferma();
        return true;
    } catch (const platform::Errore& errore) {
        MostraErroreImportazione(corsa, errore);
        return false;
    }
}

} // namespace exchange
