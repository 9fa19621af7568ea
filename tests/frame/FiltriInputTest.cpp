/*
 * Checks what the input boxes accept, from single keys to whole texts, and the byte comparison of
 * two files. The key filters take a character code and return the code to keep, a changed one, or
 * 0 to drop the key; they report refusals through platform::Messaggi, here a MessaggiScriptati
 * that records boxes and beeps. Filtro gives the filters one signature, so a single table can
 * drive them by name. The text checks return a message, a value or a yes or no, and the numeric
 * and date ones run under a LocaleTemporaneo because the machine's locale must not change their
 * answer.
 */
#include "frame/FiltriInput.h"

#include <functional>

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include "platform/Errore.h"
#include "support/LocaleTemporaneo.h"
#include "support/MessaggiScriptati.h"

using platform::Icona;
using platform::Pulsanti;

namespace {

using Filtro = std::function<int(platform::Messaggi&, int&)>;

// Wraps a filter that takes the code by value in the by-reference signature that
// FiltraTastoImporto needs. The wrapped filter works on a copy, so the caller's code stays as it
// was and only the returned value counts.
Filtro Semplice(int (*filtro)(platform::Messaggi&, int))
{
    return [filtro](platform::Messaggi& m, int& codice) { return filtro(m, codice); };
}

// One key sent to one filter. An atteso of 0 means that the key is dropped, and testo then tells a
// refusal with a message from a silent one.
struct CasoTasto
{
    const char* filtro;
    int codice;
    int atteso;
    QString testo; // "" when the key passes or is dropped silently
    QString titolo;
};

Filtro FiltroDi(const QString& nome)
{
    // The amount filter needs a lambda because it has a third parameter with a default value, and
    // a function pointer does not carry defaults.
    static const QMap<QString, Filtro> filtri = {
        {"Descrittivo", Semplice(frame::FiltraTastoDescrittivo)},
        {"Maiuscolo", Semplice(frame::FiltraTastoMaiuscolo)},
        {"Numerico", Semplice(frame::FiltraTastoNumerico)},
        {"Importo", [](platform::Messaggi& m, int& codice) { return frame::FiltraTastoImporto(m, codice); }},
        {"Intero", Semplice(frame::FiltraTastoIntero)},
        {"SoloNumeri", Semplice(frame::SoloNumeri)},
    };
    // An unknown name gives an empty Filtro, and calling that throws std::bad_function_call. A
    // misspelt name in the table therefore fails the test and cannot pass unnoticed.
    return filtri.value(nome);
}

TEST(FiltriTasti, TengonoCambianoORifiutanoOgniTasto)
{
    const QString nonAmmesso = QStringLiteral("Carattere non ammesso.");
    const QString nonNumerico = QStringLiteral("Carattere non numerico");
    // The codes are those of windows-1252, not Unicode: š is 154 and its capital 138, ÿ is 255 and
    // its capital 159. Enter, code 13, brings a message only from "Descrittivo", while the other
    // filters drop it silently. The titles "Campo descrittivo" and "Campo Descrittivo" differ by
    // one capital and are compared exactly.
    const CasoTasto casi[] = {
        {"Descrittivo", 'a', 'a', "", ""},
        {"Descrittivo", 8, 8, "", ""},
        {"Descrittivo", 232, 232, "", ""},
        {"Descrittivo", '#', 0, nonAmmesso, "Campo descrittivo"},
        {"Descrittivo", 13, 0, "<Invio> non ammesso.", "Campo descrittivo"},
        {"Maiuscolo", 'a', 'A', "", ""},
        {"Maiuscolo", 232, 200, "", ""}, // è -> È
        {"Maiuscolo", 154, 138, "", ""}, // š -> Š, outside Latin-1
        {"Maiuscolo", 255, 159, "", ""}, // ÿ -> Ÿ
        {"Maiuscolo", 181, 181, "", ""}, // µ has no upper case in the code page
        {"Maiuscolo", '5', '5', "", ""},
        {"Maiuscolo", 13, 0, "", ""},
        {"Maiuscolo", '#', 0, nonAmmesso, "Campo Descrittivo"},
        {"Numerico", '7', '7', "", ""},
        {"Numerico", ',', ',', "", ""},
        {"Numerico", 8, 8, "", ""},
        {"Numerico", 13, 0, "", ""},
        {"Numerico", '.', 0, nonNumerico, "Campo Numerico"},
        {"Numerico", 'a', 0, nonNumerico, "Campo Numerico"},
        {"Importo", '.', '.', "", ""}, // the thousands point, as the boxes show it
        {"Importo", ',', ',', "", ""},
        {"Importo", '0', '0', "", ""},
        {"Importo", 13, 0, "", ""},
        {"Importo", '-', 0, nonNumerico, "Campo Numerico"},
        {"Intero", '9', '9', "", ""},
        {"Intero", 8, 8, "", ""},
        {"Intero", 13, 0, "", ""},
        {"Intero", ',', 0, "Carattere non ammesso", "Campo Numerico Intero"},
        {"SoloNumeri", '1', '1', "", ""},
        {"SoloNumeri", 13, 0, "", ""},
        {"SoloNumeri", '-', 0, "Carattere non numerico o numero minore di 1", "Campo Numerico"},
        {"SoloNumeri", ',', 0, "Carattere non numerico o numero minore di 1", "Campo Numerico"},
    };
    for (const CasoTasto& caso : casi) {
        SCOPED_TRACE(std::string(caso.filtro) + " " + std::to_string(caso.codice));
        // A new recorder for each key keeps the counts of boxes and beeps below tied to that key
        // alone.
        supporto::MessaggiScriptati messaggi;
        int codice = caso.codice;
        EXPECT_EQ(FiltroDi(caso.filtro)(messaggi, codice), caso.atteso);
        if (caso.testo.isEmpty()) {
            EXPECT_TRUE(messaggi.Mostrati().empty());
            EXPECT_EQ(messaggi.NumeroBeep(), 0);
        } else {
            // ASSERT and not EXPECT, because the lines below read the last message and need one to
            // be there. A failure here leaves the whole test, so later keys are not tried.
            ASSERT_EQ(messaggi.Mostrati().size(), 1u);
            EXPECT_EQ(messaggi.Ultimo().testo, caso.testo);
            EXPECT_EQ(messaggi.Ultimo().titolo, caso.titolo);
            EXPECT_EQ(messaggi.Ultimo().icona, Icona::Informazione);
            EXPECT_EQ(messaggi.Ultimo().pulsanti, Pulsanti::Ok);
            EXPECT_EQ(messaggi.NumeroBeep(), 1);
        }
    }
}

TEST(FiltriTasti, IlPuntoDelTastierinoDiventaVirgolaAncheNelCodiceDelChiamante)
{
    supporto::MessaggiScriptati messaggi;
    int codice = '.';
    // With the last argument true, the point becomes a comma in the returned value and also in the
    // variable passed by reference. A caller that goes on using its own variable thus sees the
    // same key.
    EXPECT_EQ(frame::FiltraTastoImporto(messaggi, codice, true), ',');
    EXPECT_EQ(codice, ',');
    codice = '.';
    // With the argument false the same key stays a point, which the amount boxes accept as
    // thousands separator.
    EXPECT_EQ(frame::FiltraTastoImporto(messaggi, codice, false), '.');
    EXPECT_EQ(codice, '.');
    codice = '5';
    EXPECT_EQ(frame::FiltraTastoImporto(messaggi, codice, true), '5');
    EXPECT_TRUE(messaggi.Mostrati().empty());
}

TEST(IndirizzoEmail, OgniRegolaHaIlSuoMessaggio)
{
    const QString spazi =
        QStringLiteral("L'indirizzo e-mail non può contenere spazi all'inizio, alla fine o internamente.");
    const QString punto = QStringLiteral(
        "L'indirizzo di e-mail deve contenere almeno 1 '.' dopo il carattere '@', e non nella forma '@.'");
    const QString utente = QStringLiteral(
        "L'indirizzo e-mail deve iniziare con il proprio user-name (es. 'mario.rossi', 'mrossi', ecc.)");
    // The first broken rule decides the message, so the order of the checks matters. "mario,rossi
    // @x.it" has both a comma and a space and gets the comma message; "Indirizzo e-mail" has no
    // '@' but is stopped by its space. An empty message means that the address is accepted.
    const struct
    {
        QString indirizzo;
        QString messaggio;
    } casi[] = {
        {"", "E' indispensabile indicare un indirizzo e-mail."},
        {"mario,rossi @x.it", "L'indirizzo e-mail non può contenere virgole."},
        {"mario rossi@x.it", spazi},
        {" mario@x.it", spazi},
        {"mario@x.it ", spazi},
        {"Indirizzo e-mail", spazi},
        {"mario/rossi@x.it", "L'indirizzo e-mail non può contenere il carattere '/'."},
        {"mario..rossi@x.it", "L'indirizzo e-mail non può contenere punti consecutivi."},
        {"mario.rossi.x.it", "L'indirizzo e-mail deve contenere il carattere '@'."},
        {"mario.rossi@xit", punto},
        {"mario@.x.it", punto},
        {"mario.rossi@x.", "Dopo l'ultimo '.' deve essere specificato il provider (es. 'it', 'com', ecc.)"},
        {"@x.it", utente},
        {".mario@x.it", utente},
        {"mario@x.it@y", "L'indirizzo e-mail non può contenere più di 1 carattere '@'."},
        {"mario.rossi@x.it", ""},
        {"m@posta.x.it", ""},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.indirizzo.toStdString());
        EXPECT_EQ(frame::VerificaIndirizzoEmail(caso.indirizzo), caso.messaggio);
    }
}

TEST(TestiECifre, InvioECifre)
{
    EXPECT_TRUE(frame::ContieneInvio(QStringLiteral("riga\r")));
    EXPECT_TRUE(frame::ContieneInvio(QStringLiteral("\r\nx")));
    // Only the carriage return counts: a line feed by itself is not an Enter.
    EXPECT_FALSE(frame::ContieneInvio(QStringLiteral("riga\nriga")));
    EXPECT_FALSE(frame::ContieneInvio(QString()));

    EXPECT_EQ(frame::EstraiCifre(QStringLiteral("+39 011-234 56/78")), QStringLiteral("390112345678"));
    // Unicode classes ² and ½ as number characters, yet they must not pass as digits, so nothing
    // is left of this text.
    EXPECT_EQ(frame::EstraiCifre(QStringLiteral("tel. ²½")), QString());
    EXPECT_EQ(frame::EstraiCifre(QString()), QString());
}

TEST(ValoreNumerico, InteriAConTrentaDueBitOErrore)
{
    // The thousands point is the program's, on a machine that groups with a comma too.
    supporto::LocaleTemporaneo locale(supporto::LocaleTemporaneo::RegnoUnito());
    EXPECT_EQ(frame::ValoreNumerico(QString()), 0);
    EXPECT_EQ(frame::ValoreNumerico(QStringLiteral("42")), 42);
    EXPECT_EQ(frame::ValoreNumerico(QStringLiteral(" -7 ")), -7);
    EXPECT_EQ(frame::ValoreNumerico(QStringLiteral("1.234")), 1234);
    EXPECT_EQ(frame::ValoreNumerico(QStringLiteral("2147483647")), 2147483647);
    // Written as a subtraction because C++ has no negative literals: 2147483648 does not fit an
    // int before the minus is applied.
    EXPECT_EQ(frame::ValoreNumerico(QStringLiteral("-2147483648")), -2147483647 - 1);

    // Texts that are whole numbers but too large give Overflow, even with 24 digits, which would
    // not fit 64 bits either. "12,5" is refused for its fraction, not rounded. A single space is
    // an error, whereas the null text above counts as 0.
    const struct
    {
        const char* testo;
        long errore;
    } errati[] = {
        {"2147483648", platform::Errore::Overflow},
        {"-2147483649", platform::Errore::Overflow},
        {"123456789012345678901234", platform::Errore::Overflow},
        {"abc", platform::Errore::TipoNonCorrispondente},
        {"12,5", platform::Errore::TipoNonCorrispondente},
        {" ", platform::Errore::TipoNonCorrispondente},
    };
    for (const auto& caso : errati) {
        SCOPED_TRACE(caso.testo);
        try {
            frame::ValoreNumerico(QString::fromUtf8(caso.testo));
            // ADD_FAILURE records the missing error but lets the loop go on with the remaining
            // texts.
            ADD_FAILURE() << "no error";
        } catch (const platform::Errore& e) {
            EXPECT_EQ(e.Numero(), caso.errore);
        }
    }
}

class ConfrontoFile : public ::testing::Test
{
protected:
    // Returns the full path so that the call can be used directly as an argument. The QFile closes
    // on leaving the function, so the content is on disk before the comparison opens it.
    QString Scrivi(const QString& nome, const QByteArray& contenuto)
    {
        const QString percorso = m_cartella.filePath(nome);
        QFile file(percorso);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contenuto);
        return percorso;
    }
    QTemporaryDir m_cartella;
};

TEST_F(ConfrontoFile, UgualiSoloSeOgniByteCoincide)
{
    // Larger than one block, so that the difference lies in a later block.
    QByteArray dati(200001, 'x');
    const QString a = Scrivi("a.txt", dati);
    const QString copia = Scrivi("copia.txt", dati);
    // The length stays 200001 and only the last byte differs, so stopping after the size or the
    // first block would wrongly report equality.
    dati[dati.size() - 1] = 'y';
    const QString ultimo = Scrivi("ultimo.txt", dati);
    // These 200000 bytes match the start of a.txt exactly, so only the length tells the two files
    // apart.
    const QString corto = Scrivi("corto.txt", dati.left(dati.size() - 1));

    EXPECT_TRUE(frame::ConfrontaFile(a, copia));
    EXPECT_FALSE(frame::ConfrontaFile(a, ultimo));
    EXPECT_FALSE(frame::ConfrontaFile(a, corto));
    EXPECT_TRUE(frame::ConfrontaFile(Scrivi("v1", {}), Scrivi("v2", {})));
}

TEST_F(ConfrontoFile, FileMancanteEErrore)
{
    const QString a = Scrivi("a.txt", "abc");
    try {
        frame::ConfrontaFile(a, m_cartella.filePath("manca.txt"));
        ADD_FAILURE() << "no error";
    } catch (const platform::Errore& e) {
        EXPECT_EQ(e.Numero(), platform::Errore::FileNonTrovato);
    }
}

TEST(DataTesto, DateDellaMascheraColGiornoPrimaSuOgniMacchina)
{
    const struct
    {
        // The lower limit lies at 01/01/1900, with the day before already refused. An empty or
        // half-filled mask such as "12/03/20__" is simply not valid, with no error thrown.
        const char* testo;
        bool valida;
    } casi[] = {
        {"29/02/2020", true},  {"31/02/2021", false}, {"29/02/2021", false}, {"01/01/1900", true},
        {"31/12/1899", false}, {"01/01/1899", false}, {"__/__/____", false}, {"12/03/20__", false},
        {"//", false},         {"", false},           {"31/12/2021", true},  {"12/31/2021", false},
    };
    std::vector<QLocale> macchine = supporto::LocaleTemporaneo::Macchine();
    // Added because the month comes first there: "12/31/2021" must be refused and "31/12/2021"
    // accepted on this machine as well.
    macchine.push_back(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const QLocale& macchina : macchine) {
        // The guard needs a name: an unnamed temporary would be destroyed at the end of this
        // statement, before the cases run.
        supporto::LocaleTemporaneo locale(macchina);
        for (const auto& caso : casi) {
            SCOPED_TRACE(macchina.name().toStdString() + " " + caso.testo);
            EXPECT_EQ(frame::VerificaDataTesto(QString::fromUtf8(caso.testo)), caso.valida);
        }
    }
}

} // namespace
