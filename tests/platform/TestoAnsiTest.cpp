#include <iterator>
#include <random>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/Errore.h"
#include "platform/LettoreRighe.h"
#include "platform/TestoAnsi.h"
#include "support/FileDiProva.h"
#include "support/SondaAllocazioni.h"

using namespace platform;

TEST(TestoAnsi, CodiciDellaCodePage)
{
    const struct
    {
        char16_t carattere;
        int codice;
    } casi[] = {{u'A', 65},  {u'#', 35},  {u'€', 128}, {u'Š', 138}, {u'š', 154},     {u'Ž', 142},
                {u'Ÿ', 159}, {u'à', 224}, {u'È', 200}, {u'ÿ', 255}, {u'\u00A0', 160}};
    for (const auto& caso : casi) {
        EXPECT_EQ(TestoAnsi::CodiceAnsi(QChar(caso.carattere)), caso.codice) << caso.codice;
        EXPECT_EQ(TestoAnsi::CarattereAnsi(caso.codice), QChar(caso.carattere)) << caso.codice;
    }
    EXPECT_EQ(TestoAnsi::CodiceAnsi(QChar(u'Ω')), -1);
    EXPECT_EQ(TestoAnsi::CarattereAnsi(0x81), QChar(QChar::ReplacementCharacter));
}

// Decoding into a text already used gives what a fresh decoding gives, for every byte and for a
// longer, shorter or empty line; a copy taken of the text keeps its characters.
TEST(TestoAnsi, DecodificaInUnTestoGiaUsato)
{
    QByteArray tutti;
    for (int codice = 1; codice < 256; ++codice) {
        tutti += static_cast<char>(codice);
    }
    QString testo;
    QString precedente;
    for (const QByteArray& byte : {tutti, QByteArray("breve"), QByteArray("\x80\x81\x9f\xa0\xff"),
                                   QByteArray(), QByteArray(""), tutti + tutti}) {
        const QString copia = testo;
        TestoAnsi::Decodifica(byte, testo);
        EXPECT_EQ(testo, TestoAnsi::Decodifica(byte)) << byte.toHex().constData();
        EXPECT_EQ(testo.isNull(), byte.isEmpty());
        EXPECT_EQ(copia, precedente);
        precedente = testo;
    }
    // Every code back from its character, but the five the code page leaves unassigned.
    const QString decodificati = TestoAnsi::Decodifica(tutti);
    int nonAssegnati = 0;
    for (int codice = 1; codice < 256; ++codice) {
        const QChar carattere = decodificati.at(codice - 1);
        if (carattere == QChar(QChar::ReplacementCharacter)) {
            ++nonAssegnati;
        } else {
            EXPECT_EQ(TestoAnsi::CodiceAnsi(carattere), codice);
        }
    }
    EXPECT_EQ(nonAssegnati, 5);
    EXPECT_EQ(decodificati.at(0x80 - 1), QChar(u'€'));
}

TEST(TestoAnsi, ScriveCrLfInWindows1252ERilegge)
{
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("prova.txt"));
    TestoAnsi::ScriviRighe(percorso, {QStringLiteral("Però €5"), QString(), QStringLiteral("Ω")});

    EXPECT_EQ(supporto::LeggiByte(percorso), QByteArray("Per\xf2 \x80"
                                                        "5\r\n\r\n?\r\n"));
    EXPECT_EQ(TestoAnsi::LeggiRighe(percorso),
              (QStringList{QStringLiteral("Però €5"), QString(), QStringLiteral("?")}));

    TestoAnsi::AggiungiRighe(percorso, {QStringLiteral("coda")});
    EXPECT_EQ(TestoAnsi::LeggiRighe(percorso).last(), QStringLiteral("coda"));
}

// The files written hold tax codes and names (attachments, downloads, logs that quote records) or the
// services' password (the settings file): their owner's only, a log that an older version left
// readable by all included.
TEST(TestoAnsi, IFileScrittiSonoDelSoloProprietario)
{
    QTemporaryDir cartella;
    const QString righe = cartella.filePath(QStringLiteral("allegato.txt"));
    supporto::ScriviByte(righe, "vecchio");
    supporto::RendiLeggibileATutti(righe);
    TestoAnsi::ScriviRighe(righe, {QStringLiteral("RSSMRA80A01H501U")});
    EXPECT_TRUE(supporto::SoloDelProprietario(righe));

    const QString nuovo = cartella.filePath(QStringLiteral("nuovo.log"));
    TestoAnsi::AggiungiRighe(nuovo, {QStringLiteral("RSSMRA80A01H501U")});
    EXPECT_TRUE(supporto::SoloDelProprietario(nuovo));

    const QString vecchio = cartella.filePath(QStringLiteral("vecchio.log"));
    supporto::ScriviByte(vecchio, "prima\r\n");
    supporto::RendiLeggibileATutti(vecchio);
    TestoAnsi::AggiungiRighe(vecchio, {QStringLiteral("dopo")});
    EXPECT_TRUE(supporto::SoloDelProprietario(vecchio));
    EXPECT_EQ(supporto::LeggiByte(vecchio), "prima\r\ndopo\r\n");
}

TEST(TestoAnsi, UnLogCheNonSiPuoScrivereEUnaFraseItaliana)
{
    QTemporaryDir cartella;
    // A path through a file: no folder to create the log in.
    supporto::ScriviByte(cartella.filePath(QStringLiteral("file")), "x");
    const QString percorso = cartella.filePath(QStringLiteral("file/import.log"));
    const platform::Errore errore =
        supporto::ErroreDi([&] { TestoAnsi::AggiungiRighe(percorso, {QStringLiteral("riga")}); });
    EXPECT_EQ(errore.Descrizione(), "Impossibile scrivere il file " + QDir::toNativeSeparators(percorso) +
                                        ": una parte del percorso non è una cartella.");
}

TEST(TestoAnsi, AccettaOgniFineRiga)
{
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("misto.txt"));
    supporto::ScriviByte(percorso, "uno\r\ndue\nsei\rultima");
    EXPECT_EQ(TestoAnsi::LeggiRighe(percorso), (QStringList{"uno", "due", "sei", "ultima"}));

    supporto::ScriviByte(percorso, "");
    EXPECT_TRUE(TestoAnsi::LeggiRighe(percorso).isEmpty());
}

TEST(TestoAnsi, FileMancanteEUnErrore)
{
    QTemporaryDir cartella;
    try {
        TestoAnsi::LeggiRighe(cartella.filePath(QStringLiteral("manca.txt")));
        FAIL() << "nessun errore";
    } catch (const Errore& errore) {
        EXPECT_EQ(errore.Numero(), Errore::FileNonTrovato);
    }
}

TEST(LettoreRighe, RigheComeLaLetturaCompleta)
{
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("righe.txt"));
    // Line ends of every kind, one across the reader's block boundary, and no final line end.
    QByteArray contenuto("uno\r\ndue\nsei\r\r\n");
    contenuto += QByteArray(64 * 1024 - contenuto.size() - 1, 'x') + "\r\n" + "\xe8" + "ultima";
    supporto::ScriviByte(percorso, contenuto);

    platform::LettoreRighe lettore(percorso);
    QStringList lette;
    QString riga;
    while (lettore.LeggiRiga(riga)) {
        lette << riga;
    }
    EXPECT_EQ(lette, TestoAnsi::LeggiRighe(percorso));
    EXPECT_EQ(lette.size(), 6);
    EXPECT_EQ(lette.last(), QStringLiteral("èultima"));
    EXPECT_EQ(lettore.NumeroRiga(), 6);

    // Passing over the lines counts the same ones, with or without a final line end.
    for (const QByteArray& coda : {QByteArray(), QByteArray("\r\n"), QByteArray("\r")}) {
        supporto::ScriviByte(percorso, contenuto + coda);
        platform::LettoreRighe conta(percorso);
        while (conta.SaltaRiga()) {
        }
        EXPECT_EQ(conta.NumeroRiga(), 6) << coda.size();
    }

    EXPECT_THROW(platform::LettoreRighe(cartella.filePath(QStringLiteral("manca.txt"))), Errore);
}

// Reading only the lines of one kind gives the lines that decoded and stripped of their leading
// blanks start with the text, and counts every line.
TEST(LettoreRighe, SoloLeRigheCheIniziano)
{
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("righe.txt"));
    QByteArray contenuto("#C#,1\r\n   #C#,\x80 due\n#c#,minuscola\r\n#C\r\n\t#C#,tabulazione\r\n\xa0#C#,non blank\r\n"
                         "#A#,altra\r\n\r\n  #C#");
    contenuto += QByteArray(64 * 1024, 'x') + "\r\n#C#," + QByteArray(70 * 1024, 'y');
    supporto::ScriviByte(percorso, contenuto);

    QStringList attese;
    for (const QString& riga : TestoAnsi::LeggiRighe(percorso)) {
        qsizetype primo = 0;
        while (primo < riga.size() && riga.at(primo) == QLatin1Char(' ')) {
            ++primo;
        }
        if (riga.mid(primo).startsWith(QLatin1String("#C#"))) {
            attese << riga;
        }
    }
    ASSERT_EQ(attese.size(), 4);

    platform::LettoreRighe lettore(percorso);
    QStringList lette;
    QString riga;
    bool inizia = false;
    while (lettore.LeggiRigaCheInizia(riga, "#C#", inizia)) {
        if (inizia) {
            lette << riga;
        }
    }
    EXPECT_EQ(lette, attese);
    EXPECT_EQ(lette.at(1), QStringLiteral("   #C#,\u20ac due"));
    EXPECT_EQ(lettore.NumeroRiga(), TestoAnsi::LeggiRighe(percorso).size());
}

// Many lines of every length, with line ends of every kind mixed, across several blocks of the
// reader (a CR ending one block and its LF opening the next among them): the lines of the whole
// reading, with or without the lines of one kind decoded.
TEST(LettoreRighe, RigheMisteSuPiuBlocchi)
{
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("miste.txt"));
    std::mt19937 caso(1252);
    const QByteArray fini[] = {"\r\n", "\n", "\r", "\n\n", "\r\r\n"};
    QByteArray contenuto;
    while (contenuto.size() < 5 * 64 * 1024) {
        const bool tipo = caso() % 3 == 0;
        QByteArray riga = tipo ? QByteArray("#C#,") : QByteArray(caso() % 3 == 0 ? " " : "");
        riga += QByteArray(static_cast<qsizetype>(caso() % (caso() % 8 == 0 ? 3000 : 80)),
                           static_cast<char>(0x80 + caso() % 100));
        contenuto += riga + fini[caso() % std::size(fini)];
    }
    // A CR as the last byte of the second block, its LF the first of the third.
    contenuto.insert(2 * 64 * 1024 - 1, "\r\n");
    contenuto += "#C#,ultima senza fine";
    supporto::ScriviByte(percorso, contenuto);
    const QStringList attese = TestoAnsi::LeggiRighe(percorso);

    platform::LettoreRighe lettore(percorso);
    QStringList lette;
    QString riga;
    while (lettore.LeggiRiga(riga)) {
        lette << riga;
    }
    EXPECT_EQ(lette, attese);
    EXPECT_EQ(lettore.NumeroRiga(), attese.size());

    platform::LettoreRighe soloC(percorso);
    QStringList righeC;
    bool inizia = false;
    while (soloC.LeggiRigaCheInizia(riga, "#C#", inizia)) {
        if (inizia) {
            righeC << riga;
        }
    }
    EXPECT_EQ(righeC, attese.filter(QRegularExpression(QStringLiteral("^#C#"))));
    EXPECT_EQ(soloC.NumeroRiga(), attese.size());
}

// With a longest line, a longer one is neither kept nor decoded: its reading is refused with the
// overflow error and counted, and the reading goes on with the next line. Passing over lines
// counts the long ones too, and keeps none of them.
TEST(LettoreRighe, UnaRigaOltreIlMassimoERifiutataELaLetturaProsegue)
{
    QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("lunghe.txt"));
    const QByteArray lunghissima(20 << 20, 'c');
    supporto::ScriviByte(percorso, "corta\r\n" + QByteArray(100, 'a') + "\r\n" + QByteArray(101, 'b') +
                                       "\r\n" + lunghissima + "\r\ndopo\r\n" + QByteArray(200, 'z'));
    const struct
    {
        qsizetype lunghezza; // 0: refused
        QChar carattere;
    } attese[] = {{5, u'c'}, {100, u'a'}, {0, u'b'}, {0, u'c'}, {4, u'd'}, {0, u'z'}};

    platform::LettoreRighe lettore(percorso, 100);
    QString riga;
    qint64 numero = 0;
    std::size_t massima = 0;
    {
        const supporto::SondaAllocazioni sonda;
        for (const auto& attesa : attese) {
            ++numero;
            if (attesa.lunghezza == 0) {
                const Errore errore = supporto::ErroreDi([&] { lettore.LeggiRiga(riga); });
                EXPECT_EQ(errore.Numero(), Errore::Overflow) << numero;
                EXPECT_EQ(errore.Descrizione(), QStringLiteral("Riga troppo lunga: supera 100 caratteri"));
            } else {
                ASSERT_TRUE(lettore.LeggiRiga(riga)) << numero;
                EXPECT_EQ(riga.size(), attesa.lunghezza) << numero;
                EXPECT_EQ(riga.front(), attesa.carattere) << numero;
            }
            EXPECT_EQ(lettore.NumeroRiga(), numero);
        }
        EXPECT_FALSE(lettore.LeggiRiga(riga));
        massima = sonda.Massima();
    }
    // The 20 MB line was passed over a block at a time.
    EXPECT_LT(massima, std::size_t(1) << 20);

    platform::LettoreRighe conta(percorso);
    {
        const supporto::SondaAllocazioni sonda;
        while (conta.SaltaRiga()) {
        }
        EXPECT_LT(sonda.Massima(), std::size_t(1) << 20);
    }
    EXPECT_EQ(conta.NumeroRiga(), 6);
}
