/*
 * Writes the records of an attachment as bytes, field by field, and throws AllegatoNonCreato for a
 * value the format cannot hold. Inizia opens a record and restarts the field count, Campo and
 * Campi append to it, and Chiudi ends the line. The count serves to name the position of a refused
 * field. A refusal can leave a partly written record in the output, so what was written must not
 * be used after one.
 */
#include "transmission/RecordAllegato.h"

#include "platform/TestoAnsi.h"

namespace transmission {

namespace {

[[noreturn]] void Rifiuta(char tipo, const QString& oggetto, int campo, QAnyStringView nome,
                          const QString& problema)
{
    throw AllegatoNonCreato{QStringLiteral("Il record %1 (%2) non può essere scritto: il campo %3 (%4) %5")
                                .arg(QString(QLatin1Char(tipo)), oggetto)
                                .arg(campo)
                                .arg(nome.toString(), problema)};
}

// Appends the separator and the value's bytes.
void Aggiungi(QByteArray& uscita, const QString& valore, char tipo, const QString& oggetto, int campo,
              QAnyStringView nome, const DicituraFile& dicitura)
{
    // The separator comes before the value, so type A with the fields x and y reads "#A#,#x#,#y#"
    // once closed. An empty value still gets its separator and keeps its position.
    uscita.append("#,#", 3);
    const QChar* caratteri = valore.constData();
    const qsizetype lunghezza = valore.size();
    for (qsizetype i = 0; i < lunghezza; ++i) {
        const char16_t u = caratteri[i].unicode();
        if (u < 0x80) {
            if (u == u'#') {
                Rifiuta(tipo, oggetto, campo, nome,
                        QStringLiteral("contiene il carattere \"#\", che %1 separa i campi.")
                            .arg(dicitura.nelFile));
            }
            // Tested apart from the other control characters, because a line break would split the
            // record even where the rest are allowed.
            if (u == u'\r' || u == u'\n') {
                Rifiuta(tipo, oggetto, campo, nome, QStringLiteral("contiene un ritorno a capo."));
            }
            if (dicitura.senzaControllo && (u < 0x20 || u == 0x7F)) {
                Rifiuta(tipo, oggetto, campo, nome,
                        QStringLiteral("contiene un carattere di controllo (codice %1), che %2 non ammette.")
                            .arg(static_cast<int>(u))
                            .arg(dicitura.ilFile));
            }
            uscita.append(static_cast<char>(u));
            continue;
        }
        // A negative code means the character has no place in the encoding; the record is refused
        // rather than written with a substitute.
        const int codice = platform::TestoAnsi::CodiceAnsi(caratteri[i]);
        if (codice < 0) {
            // A character beyond the basic plane comes as two halves: both are named.
            const qsizetype quanti = caratteri[i].isHighSurrogate() && i + 1 < lunghezza ? 2 : 1;
            Rifiuta(tipo, oggetto, campo, nome,
                    QStringLiteral("contiene il carattere \"%1\", che %2 (codifica windows-1252) "
                                   "non può rappresentare.")
                        .arg(valore.mid(i, quanti), dicitura.ilFile));
        }
        uscita.append(static_cast<char>(codice));
    }
}

} // namespace

// Blanks around the number are accepted; an empty text, other characters or a value beyond 64 bits
// throw.
qlonglong NumeroSelezione(const QString& testo, const QString& descrizione)
{
    bool ok = false;
    const qlonglong numero = testo.trimmed().toLongLong(&ok);
    if (!ok) {
        throw AllegatoNonCreato{
            QStringLiteral("%1 della selezione corrente non è un numero (\"%2\").").arg(descrizione, testo)};
    }
    return numero;
}

void RecordAllegato::Inizia(char tipo, const QString& oggetto)
{
    m_tipo = tipo;
    m_oggetto = oggetto;
    // The type letter counts as field 1, so the first Campo after it is field 2.
    m_campi = 1;
    m_uscita.append('#');
    m_uscita.append(tipo);
}

void RecordAllegato::Campo(const QString& valore, const char* nome)
{
    ++m_campi;
    Aggiungi(m_uscita, valore, m_tipo, m_oggetto, m_campi, nome, m_dicitura);
}

void RecordAllegato::Campo(const std::optional<QString>& valore, const char* nome, const QVariant& letto)
{
    // The count has not advanced yet, hence the + 1; the call below advances it itself. A missing
    // value is refused, while an empty text is a valid field.
    if (!valore) {
        Rifiuta(m_tipo, m_oggetto, m_campi + 1, nome,
                QStringLiteral("contiene un valore che non si può leggere (\"%1\").").arg(letto.toString()));
    }
    Campo(*valore, nome);
}

void RecordAllegato::Campi(const QByteArray& codificati, int numero)
{
    // The bytes must already carry their separators, as those from Codifica do. A wrong numero
    // would shift the position named in later refusals.
    m_uscita.append(codificati);
    m_campi += numero;
}

void RecordAllegato::Chiudi()
{
    m_uscita.append("#\r\n", 3);
}

QByteArray RecordAllegato::Codifica(const QStringList& valori, const QStringList& nomi, char tipo,
                                    const QString& oggetto, int primoCampo, const DicituraFile& dicitura)
{
    // Works on its own buffer, so fields repeated in many records are checked and encoded once.
    // With primoCampo 2, a refusal of the third value names field 4.
    QByteArray uscita;
    for (qsizetype i = 0; i < valori.size(); ++i) {
        Aggiungi(uscita, valori.at(i), tipo, oggetto, primoCampo + static_cast<int>(i), nomi.value(i),
                 dicitura);
    }
    return uscita;
}

} // namespace transmission
