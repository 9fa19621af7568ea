#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include "exchange/AvanzamentoImportazione.h"
#include "server/Record.h"

// The values of one import of an exchange file: the file and its log, what the intake checks
// found, the options and the dialog's answers, and the run counters. The import window keeps one
// for its whole life; a run starts by emptying what belongs to the run (IniziaCorsa).
namespace exchange {

// The fourteen counters of a run, printed by the log's closing block (the first five also by the
// closing message), and the documents left unchanged. Wide, so that no file is too long to be
// counted.
struct ContatoriImportazione
{
    qint64 NumRigheFile = 0;       // every line of the file, blank lines included
    qint64 NumRecordFile = 0;      // the lines beginning "#A#", "#B#" or "#C#"
    qint64 NumRigheElaborate = 0;  // rows staged, added by each staging stage at its end
    qint64 NumRecordAcquisiti = 0; // records merged, every type
    qint64 NumRigheScartate = 0;   // rejected rows listed, every type

    qint64 NumRecordA = 0; // document lines staged
    qint64 NumImportatiA = 0;
    qint64 NumScartatiA = 0;
    qint64 NumRecordB = 0; // credit-note lines staged
    qint64 NumImportatiB = 0;
    qint64 NumScartatiB = 0;
    qint64 NumRecordC = 0; // share lines staged
    qint64 NumImportatiC = 0;
    qint64 NumScartatiC = 0;

    // Documents, credit notes and shares the file gave as the database already held them: merged
    // without a change, so counted apart from the records acquired (all, then by type).
    qint64 NumRecordInvariati = 0;
    qint64 NumInvariatiA = 0;
    qint64 NumInvariatiB = 0;
    qint64 NumInvariatiC = 0;
};

// What MessaggioBloccoImport holds once the user stopped the import in the errors face.
inline const QString BloccaImport = QStringLiteral("BLOCCA IMPORT");

// The answers of the overwrite face, as RispostaSovrascrittura keeps them.
inline const QString RispostaSi = QStringLiteral("SI");
inline const QString RispostaNo = QStringLiteral("NO");
inline const QString RispostaSiTutti = QStringLiteral("SI TUTTI");
inline const QString RispostaNoTutti = QStringLiteral("NO TUTTI");

// RispostaMsgBox: the answer of the last box of the log kept as the number's text.
inline const QString RispostaMsgBoxOk = QStringLiteral("1");
inline const QString RispostaMsgBoxAnnulla = QStringLiteral("2");

// The documents the merges of a run wrote as new ones: the local number of each, by its staged
// row's rowid. Kept only while no identity lookup of the merges has found a stored document: until
// then a new document is the only stored one of its identity (no stored document had it when it
// was written, and a document written after it with that identity would have found it), so the
// share staging finds it here without a lookup. The numbers are kept as whole numbers, so that the
// memory stays small; one that is not six digits is not kept, and is looked up.
class GiustificativiNuovi
{
public:
    void Scritto(qint64 riga, const QString& progr)
    {
        if (!m_validi || progr.size() != Cifre) {
            return;
        }
        int numero = 0;
        for (const QChar c : progr) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                return;
            }
            numero = numero * 10 + (c.unicode() - u'0');
        }
        m_numeri.insert(riga, numero);
    }
    // A lookup of a merge found a stored document: from now on every number is looked up.
    void Trovato()
    {
        m_validi = false;
        m_numeri.clear();
    }
    std::optional<QString> Numero(qint64 riga) const
    {
        const auto trovato = m_numeri.constFind(riga);
        if (!m_validi || trovato == m_numeri.constEnd()) {
            return std::nullopt;
        }
        return QStringLiteral("%1").arg(*trovato, Cifre, 10, QLatin1Char('0'));
    }
    void Svuota()
    {
        m_validi = true;
        m_numeri.clear();
    }

private:
    static constexpr int Cifre = 6;
    bool m_validi = true;
    QHash<qint64, int> m_numeri;
};

struct StatoImportazione
{
    // --- the file of the run ---
    // The full path as the window shows it, and its file name; the name is empty when no file
    // exists at the path.
    QString PercorsoFileImport;
    QString NomeFileImport;

    // --- the log ---
    QString NomeFileLog;
    QString PercorsoFileLog;
    QString RispostaMsgBox;

    // --- what the intake checks found ---
    // The project as the database stores it, the activity that receives every share of the file
    // (the project's first activity), the installation number of the file name.
    QString NumPraticaImport;
    long IdAttivitaImport = 0;
    int NumProgrImport = 0;
    // The fields of the record line last split (slots 0 to 50).
    server::Campi CampiImport;
    // The record lines of each type the file holds, as the field count found them: what each
    // stage has to walk, for the progress shown.
    qint64 RecordFileA = 0;
    qint64 RecordFileB = 0;
    qint64 RecordFileC = 0;

    // --- options and the dialog's answers ---
    bool FermaSuErrore = true;
    bool FermaSuSovrascrittura = true;
    QString RispostaSovrascrittura;
    QString MessaggioBloccoImport;
    // The key of the staged share last shown in the errors face.
    QString ChiaveRigaImport;

    // The last failure of a step told to the user ("number - description"), for the log of a run
    // that it ended.
    QString ErroreCorsa;
    // Why the intake checks refused the file (the refusal the log has, or the error the box told):
    // the closing summary says it.
    QString MotivoRifiuto;

    // --- the safety copy ---
    // True once this run made a complete copy of the database file, until a restore consumes it.
    bool CopiaCompleta = false;

    ContatoriImportazione contatori;
    // The lines of section 1's flat-rate document and of its shares that the stagings set aside, in
    // the file's order: counted among the records of the file, neither staged nor refused.
    QList<qint64> RigheForfait;

    // --- the merges ---
    GiustificativiNuovi nuovi;

    // --- the window ---
    // The bar of the wait panel and the stop asked there; the window sets its display once.
    AvanzamentoImportazione avanzamento;

    bool ImportBloccato() const { return MessaggioBloccoImport == BloccaImport; }

    // The start of a run: the options as the window's boxes stand, the file, and every value of
    // the run before emptied.
    void IniziaCorsa(const QString& percorso, const QString& nome, bool fermaSuErrore,
                     bool fermaSuSovrascrittura)
    {
        MessaggioBloccoImport.clear();
        FermaSuErrore = fermaSuErrore;
        FermaSuSovrascrittura = fermaSuSovrascrittura;
        RispostaSovrascrittura.clear();
        PercorsoFileImport = percorso;
        NomeFileImport = nome;
        NomeFileLog.clear();
        PercorsoFileLog.clear();
        RispostaMsgBox.clear();
        NumPraticaImport.clear();
        IdAttivitaImport = 0;
        NumProgrImport = 0;
        CampiImport.fill(QString());
        RecordFileA = 0;
        RecordFileB = 0;
        RecordFileC = 0;
        CopiaCompleta = false;
        ErroreCorsa.clear();
        MotivoRifiuto.clear();
        contatori = {};
        RigheForfait.clear();
        nuovi.Svuota();
        avanzamento.Azzera();
    }
};

} // namespace exchange
