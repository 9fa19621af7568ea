#pragma once

#include <optional>

#include <QByteArray>
#include <QAnyStringView>
#include <QString>
#include <QStringList>
#include <QVariant>

// The record line of the transmission attachments: "#", the fields joined by "#,#", "#", then
// CR LF, one windows-1252 byte per character, no byte-order mark. The format has no escape, so a
// value holding "#", a line end or a character the code page lacks cannot be written: the line
// refuses it with AllegatoNonCreato, naming the record, the field and what the record describes.
namespace transmission {

// A build that cannot go on; motivo is the Italian sentence the transmission window shows.
struct AllegatoNonCreato
{
    QString motivo;
};

// A number of the current selection (the call, the operator): a build cannot name its records
// without it. Throws AllegatoNonCreato naming it when the text is not a number.
qlonglong NumeroSelezione(const QString& testo, const QString& descrizione);

// How a refusal names the file the records go to: "nell'allegato" / "l'allegato" for the
// attachments, other words for other files of the same record form (the exchange file).
struct DicituraFile
{
    QString nelFile;
    QString ilFile;
    // The file's reader refuses control characters (below 32, and 127) inside a field: so does
    // the line.
    bool senzaControllo = false;
};
inline const DicituraFile DicituraAllegato{QStringLiteral("nell'allegato"), QStringLiteral("l'allegato")};

// Appends records to an attachment's bytes.
class RecordAllegato
{
public:
    explicit RecordAllegato(QByteArray& uscita, const DicituraFile& dicitura = DicituraAllegato)
        : m_uscita(uscita), m_dicitura(dicitura)
    {}

    // Opens a record of that kind ('A', 'Z', ...); oggetto says what it describes in a refusal
    // ("giustificativo 000123").
    void Inizia(char tipo, const QString& oggetto);
    // One field; nome is the stored value it comes from, for a refusal.
    void Campo(const QString& valore, const char* nome);
    // A field whose encoding may have failed (a date or an amount that cannot be read): letto is
    // the stored value, shown in the refusal.
    void Campo(const std::optional<QString>& valore, const char* nome, const QVariant& letto);
    // Fields encoded beforehand by Codifica (the key fields every record repeats).
    void Campi(const QByteArray& codificati, int numero);
    // Ends the line.
    void Chiudi();

    int NumeroCampi() const { return m_campi; }

    // The bytes of fields that follow the first primoCampo - 1 fields of a record, each with its
    // separator, checked as Campo checks them.
    static QByteArray Codifica(const QStringList& valori, const QStringList& nomi, char tipo,
                               const QString& oggetto, int primoCampo,
                               const DicituraFile& dicitura = DicituraAllegato);

private:
    QByteArray& m_uscita;
    DicituraFile m_dicitura;
    char m_tipo = ' ';
    QString m_oggetto;
    int m_campi = 0;
};

} // namespace transmission
