#include "platform/cFileINI.h"

#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "platform/Percorsi.h"
#include "platform/TestoAnsi.h"

namespace platform {

namespace {

struct RigaIni
{
    std::optional<QString> sezione; // set on a "[section]" line
    QString chiave;                 // set on a "key=value" line
    QString valore;
};

RigaIni AnalizzaRiga(const QString& riga)
{
    RigaIni analisi;
    const QString pulita = riga.trimmed();
    if (pulita.startsWith(QLatin1Char('['))) {
        const qsizetype fine = pulita.indexOf(QLatin1Char(']'));
        analisi.sezione = (fine < 0 ? pulita.mid(1) : pulita.mid(1, fine - 1)).trimmed();
        return analisi;
    }
    if (pulita.startsWith(QLatin1Char(';'))) {
        return analisi;
    }
    const qsizetype uguale = pulita.indexOf(QLatin1Char('='));
    if (uguale <= 0) {
        return analisi;
    }
    analisi.chiave = pulita.left(uguale).trimmed();
    QString valore = pulita.mid(uguale + 1).trimmed();
    // A value wrapped in matching quotes is read without them, as the profile functions do.
    if (valore.size() >= 2 && (valore.front() == QLatin1Char('"') || valore.front() == QLatin1Char('\'')) &&
        valore.back() == valore.front()) {
        valore = valore.mid(1, valore.size() - 2);
    }
    analisi.valore = valore;
    return analisi;
}

bool StessoNome(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The lines of the file; a missing file has none. A file that cannot be read, or holds NUL
// bytes (not a text file), is an error: writing over it would lose what it holds.
QStringList LeggiFile(const QString& percorso)
{
    if (!QFileInfo::exists(percorso)) {
        return {};
    }
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Errore(Errore::ErroreAccessoFile,
                     QStringLiteral("Impossibile leggere il file delle impostazioni %1: %2")
                         .arg(QDir::toNativeSeparators(percorso), file.errorString()));
    }
    const QByteArray contenuto = file.readAll();
    if (contenuto.contains('\0')) {
        throw Errore(Errore::TipoNonCorrispondente,
                     QStringLiteral("Il file delle impostazioni %1 non è un file di testo valido.")
                         .arg(QDir::toNativeSeparators(percorso)));
    }
    file.close();
    return TestoAnsi::LeggiRighe(percorso);
}

} // namespace

cFileINI::cFileINI(const QString& cartellaProgramma) : m_cartellaProgramma(cartellaProgramma) {}

void cFileINI::SetNomeFile(const QString& nome)
{
    QString nomeFile = PercorsoInterno(nome);
    if (!nomeFile.contains(QLatin1Char('.'))) {
        nomeFile += QStringLiteral(".ini");
    }
    if (!nomeFile.contains(QLatin1Char('/'))) {
        nomeFile = QDir(m_cartellaProgramma).filePath(nomeFile);
    }
    m_nomeFile = nomeFile;
    // The file holds the services' password: one an older version or a copy left readable by others
    // is narrowed to its owner; every rewrite keeps it so (TestoAnsi::ScriviRighe).
    FileSicuro::RestringiAlProprietario(m_nomeFile);
}

QString cFileINI::Leggi(const QString& strChiave, const QString& strDefault) const
{
    QString valore = strDefault;
    bool inSezione = false;
    for (const QString& riga : LeggiFile(m_nomeFile)) {
        const RigaIni analisi = AnalizzaRiga(riga);
        if (analisi.sezione) {
            if (inSezione) {
                break;
            }
            inSezione = StessoNome(*analisi.sezione, m_sezione);
        } else if (inSezione && !analisi.chiave.isEmpty() && StessoNome(analisi.chiave, strChiave)) {
            valore = analisi.valore;
            break;
        }
    }
    return valore.left(LunghezzaMassimaValore);
}

long cFileINI::Scrivi(const QString& strChiave, const QString& strValore)
{
    QStringList righe = LeggiFile(m_nomeFile);
    // A line break inside a value would split it into lines the file cannot read back.
    QString valore = strValore;
    valore.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));

    qsizetype inizioSezione = -1;
    qsizetype ultimaRigaSezione = -1;
    for (qsizetype i = 0; i < righe.size(); ++i) {
        const RigaIni analisi = AnalizzaRiga(righe.at(i));
        if (analisi.sezione) {
            if (inizioSezione >= 0) {
                break;
            }
            if (StessoNome(*analisi.sezione, m_sezione)) {
                inizioSezione = i;
                ultimaRigaSezione = i;
            }
            continue;
        }
        if (inizioSezione < 0) {
            continue;
        }
        if (!righe.at(i).trimmed().isEmpty()) {
            ultimaRigaSezione = i;
        }
        if (!analisi.chiave.isEmpty() && StessoNome(analisi.chiave, strChiave)) {
            righe[i] = analisi.chiave + QLatin1Char('=') + valore;
            TestoAnsi::ScriviRighe(m_nomeFile, righe);
            return 1;
        }
    }
    const QString nuovaRiga = strChiave + QLatin1Char('=') + valore;
    if (inizioSezione >= 0) {
        righe.insert(ultimaRigaSezione + 1, nuovaRiga);
    } else {
        righe.append(QLatin1Char('[') + m_sezione + QLatin1Char(']'));
        righe.append(nuovaRiga);
    }
    TestoAnsi::ScriviRighe(m_nomeFile, righe);
    return 1;
}

} // namespace platform
