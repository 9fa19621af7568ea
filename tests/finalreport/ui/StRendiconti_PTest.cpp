#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "finalreport/ui/FinestraSede.h"
#include "finalreport/ui/FrmRendiconti.h"
#include "finalreport/ui/StRendiconti_P.h"
#include "finalreport/ui/Sez4.h"
#include "finalreport/ui/Sezione3.h"
#include "frame/SelezioneCorrente.h"
#include "platform/Database.h"
#include "platform/Impostazioni.h"
#include "rules/StampaR1.h"
#include "shares/ui/RiepilogoCosti.h"
#include "support/ContestoDiProva.h"
#include "support/ControlloImpaginazione.h"
#include "support/FinestreDiProva.h"
#include "support/TestoStampato.h"

namespace {

using platform::Risposta;

// The window's report control with its preview replaced by a PDF file per page; the text of each
// page laid out is kept, to be compared with the printed one.
class ReportPdf : public platform::Report
{
public:
    ReportPdf(platform::Contesto& ctx, QString cartella) : Report(ctx), m_cartella(std::move(cartella)) {}
    QStringList file;
    QStringList testi;

protected:
    void MostraAnteprima(std::unique_ptr<QTextDocument> documento, bool orizzontale) override
    {
        const QString percorso =
            QDir(m_cartella).filePath(QStringLiteral("pagina%1.pdf").arg(file.size() + 1));
        testi << documento->toPlainText();
        ScriviPdf(*documento, percorso, orizzontale);
        file << percorso;
    }

private:
    QString m_cartella;
};

QString TestoPdf(const QString& percorso)
{
    QPdfDocument pdf;
    pdf.load(percorso);
    QString testo;
    for (int pagina = 0; pagina < pdf.pageCount(); ++pagina) {
        testo += pdf.getAllText(pagina).text() + QLatin1Char('\n');
    }
    return testo;
}

// The demo database the build writes, copied and opened as the start-up opens it, with the R/1
// report files in the program folder and the data folder elsewhere.
class SulDemo : public ::testing::Test
{
protected:
    SulDemo()
    {
        const QString percorso = QDir(dati.path()).filePath(QStringLiteral("TORVEXIN.mdb"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(ORVALDA_DATABASE_DEMO), percorso));
        c->PercorsoDatabase = percorso;
        c->DatabaseAperto = std::make_unique<platform::Database>();
        c->DatabaseAperto->Apri(percorso,
                                QString::fromUtf8(platform::Impostazioni::ChiaveBaseDati.predefinito));
        frame::CaricaOperatore(*c);
        frame::CaricaImpostazioni(*c);
        for (const QString& nome :
             QDir(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/report")).entryList({"R1_*.rpt"})) {
            QFile::copy(QStringLiteral(ORVALDA_CARTELLA_RISORSE "/report/") + nome, c.cartella.File(nome));
        }
        c->CartellaDati = QDir::toNativeSeparators(dati.path());
    }
    QVariant Valore(const char* sql, const QVariantList& valori = {})
    {
        return c->DatabaseAperto->ValoreScalare(QString::fromUtf8(sql), valori);
    }

    QTemporaryDir dati;
    supporto::ContestoDiProva c;
};

// The demo database the build writes: a definitive print of the project's R/1 prints every page of
// the program's own report files as PDF and, confirmed, locks the report.
TEST_F(SulDemo, StampaDefinitivaDiOgniPaginaEBlocco)
{
    c->IdAttivita = frame::PrimaAttivitaPratica(*c->DatabaseAperto, c->NumPratica);
    ASSERT_FALSE(c->RendicontoTrasmesso);
    c->TipoStampa = "Originale";
    c->DataStampa = "15/03/2024";
    c->SezioneDaStampare.clear();
    c->StampaDefinitiva = c->RendicontoTrasmesso;
    rules::PreparaStampaR1(*c, c->TipoStampa, c->DataStampa);

    QTemporaryDir uscita;
    ReportPdf report(*c, uscita.path());
    finalreport::StRendiconti_P finestra(*c);
    // The window has its size before it is shown, its criteria filled: one that grows once on the
    // screen, while a window manager still places it, may land at the screen's corner.
    const QSize dimensione = finestra.size();
    const finalreport::EsecutorePaginaR1 esegui = finalreport::EsecutoreProgramma(*c, report);
    // What the window shows while it prints the front page.
    QStringList inCorso;
    finestra.servizi.esegui = [&](const finalreport::ChiamataPaginaR1& pagina) {
        if (inCorso.isEmpty()) {
            EXPECT_EQ(finestra.width(), dimensione.width());
            EXPECT_EQ(finestra.height(), dimensione.height());
            inCorso << finestra.LblTipStampa->text() << finestra.LblStampaDi->text()
                    << finestra.lblNprat->text();
            EXPECT_FALSE(finestra.CmdEsci->isEnabled());
            support::VerificaImpaginazione(finestra, QStringLiteral("stampa in corso"));
        }
        return esegui(pagina);
    };
    finestra.servizi.attendi = [](int) {};
    // Every message takes the next answer: "Stampa completata.".
    c.messaggi.Rispondi(Risposta::Ok);
    c.messaggi.Rispondi(Risposta::No); // no copy
    c.messaggi.Rispondi(Risposta::Si); // the print came out right
    finestra.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finestra.esito.has_value(); }));
    EXPECT_EQ(*finestra.esito, finalreport::EsitoStampaR1::Completa);
    EXPECT_EQ(inCorso,
              QStringList({"Tipo stampa : ORIGINALE", "Stampa FRONTESPIZIO in corso ...", c->NumPratica}));
    // The print is over: the window has closed by itself.
    EXPECT_FALSE(finestra.isVisible());

    // Front page, section 1, sections 2 and 3, the declaration of the operator's group, section 5-C, the check list.
    ASSERT_EQ(report.file.size(), 6);
    const QString frontespizio = TestoPdf(report.file[0]);
    EXPECT_TRUE(frontespizio.contains(c->NumPratica)) << frontespizio.toStdString();
    EXPECT_TRUE(frontespizio.contains("ORIGINALE") || frontespizio.contains("Originale"));
    EXPECT_TRUE(TestoPdf(report.file[2]).contains("IBAN"));
    EXPECT_TRUE(TestoPdf(report.file[4]).contains("15/03/2024"));
    for (const QString& pagina : report.file) {
        EXPECT_GT(QFileInfo(pagina).size(), 1000) << pagina.toStdString();
    }
    // No word and no date is broken over two lines: the dates of section 5-C's narrow columns, the
    // headings, the names.
    for (qsizetype pagina = 0; pagina < report.file.size(); ++pagina) {
        const QString stampato = TestoPdf(report.file[pagina]);
        const QStringList spezzate = supporto::ParoleSpezzate(report.testi[pagina], stampato);
        EXPECT_TRUE(spezzate.isEmpty())
            << report.file[pagina].toStdString()
            << ", parole spezzate: " << spezzate.join(QLatin1Char(' ')).toStdString();
    }
    // Section 5-C dates each document and its payment.
    EXPECT_GT(
        TestoPdf(report.file[4]).count(QRegularExpression(QStringLiteral("\\b\\d\\d/\\d\\d/\\d{4}\\b"))), 10);
    EXPECT_TRUE(c->RendicontoTrasmesso);
    EXPECT_EQ(c->DatabaseAperto
                  ->ValoreScalare("SELECT count(*) FROM Corsi WHERE NumPratica = ? AND "
                                  "(RendicontoTrasmesso = 0 OR DataStampa <> '15/03/2024')",
                                  {c->NumPratica})
                  .toInt(),
              0);
    EXPECT_TRUE(c.messaggi.RisposteEsaurite());

    // A draft, with the large font.
    supporto::CaratteriIngranditi caratteri;
    c->TipoStampa = "Bozza";
    c->DataStampa.clear();
    finalreport::StRendiconti_P bozza(*c);
    QString tipo;
    bozza.servizi.esegui = [&](const finalreport::ChiamataPaginaR1&) {
        if (tipo.isEmpty()) {
            tipo = bozza.LblTipStampa->text();
            support::VerificaImpaginazione(bozza, QStringLiteral("bozza"));
        }
        return true;
    };
    bozza.servizi.attendi = [](int) {};
    bozza.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bozza.esito.has_value(); }));
    EXPECT_EQ(tipo, "Tipo stampa : BOZZA");
    EXPECT_FALSE(c->StampaDefinitiva);
    EXPECT_FALSE(bozza.isVisible());
}

// Section 1 prints as recipients the men and the women together, the women again under "di cui
// donne", and leaves empty a state the phase has no figures for. Section 5-C heads the documents'
// reference so that it is true of every type: the supplier of an invoice, the employee of a pay
// statement.
TEST_F(SulDemo, Sezione1StampaTuttiIDestinatariESezione5CIlRiferimento)
{
    c->IdAttivita = frame::PrimaAttivitaPratica(*c->DatabaseAperto, c->NumPratica);
    const QVariant attivita = static_cast<qlonglong>(c->IdAttivita);
    // The approved row as the approval file has it (7 men, 5 women, 200 hours); the final statement's
    // recipients typed without hours; nothing recognised yet.
    c->DatabaseAperto->Esegui("DELETE FROM SpeseIter WHERE IdAttivita = ? AND StatoAvanzamento IN (40, 60)",
                              {attivita});
    c->DatabaseAperto->Esegui(
        "INSERT INTO SpeseIter (IdAttivita, StatoAvanzamento, NumFasi, F1_num, F1_numDonne) VALUES (?, 40, 1, 6, 4)",
        {attivita});
    ASSERT_EQ(Valore("SELECT F1_num || ' ' || F1_numDonne || ' ' || F1_Ore FROM SpeseIter WHERE IdAttivita = ? "
                     "AND StatoAvanzamento = 18",
                     {attivita})
                  .toString(),
              "7 5 200");
    c->TipoStampa = "Bozza";
    rules::PreparaStampaR1(*c, c->TipoStampa, c->DataStampa);

    const auto Stampa = [&](const QString& nome, const platform::SelezioneReport& selezione) {
        platform::Report report(*c);
        report.destinazione = platform::Report::Destinazione::FilePdf;
        report.filePdf = QDir(dati.path()).filePath(nome + ".pdf");
        report.nomeFileReport = c.cartella.File(nome + ".rpt");
        report.selezione = selezione;
        report.Esegui();
        QStringList righe;
        for (const QString& riga : TestoPdf(report.filePdf).split(QLatin1Char('\n'))) {
            righe << riga.simplified();
        }
        return righe;
    };
    const QStringList sezione1 = Stampa("R1_2_184060", {});
    const qsizetype titolo = sezione1.indexOf("Destinatari e ore (prima fase)");
    ASSERT_GE(titolo, 0) << sezione1.join('\n').toStdString();
    EXPECT_EQ(sezione1.mid(titolo + 1, 4), QStringList({"Stato Destinatari di cui donne Ore", "Approvato (18) 12 5 200",
                                                        "Consuntivo (40) 10 4", "Riconosciuto (60)"}))
        << sezione1.join('\n').toStdString();

    const QString sezione5C =
        Stampa("R1_7_GIUSTIFICATIVI", {{QStringLiteral("IdAttivita"), attivita}}).join(' ').simplified();
    EXPECT_TRUE(sezione5C.contains("Voce Numero Data Descrizione Riferimento Quietanza Doc. vid. Quota parte"))
        << sezione5C.toStdString();
    EXPECT_FALSE(sezione5C.contains("Fornitore"));
}

// The hub opens on the demo project; its bank data, seats and advances save.
TEST_F(SulDemo, RendicontoEFrontespizioSulProgettoDimostrativo)
{
    c->IdAttivita = frame::PrimaAttivitaPratica(*c->DatabaseAperto, c->NumPratica);
    finalreport::FrmRendiconti hub(*c, {});
    hub.show();
    EXPECT_EQ(hub.lblNumPrat->text(), "DEMO-55-2018-001");
    EXPECT_FALSE(hub.lblDenProg->text().trimmed().isEmpty());
    EXPECT_FALSE(hub.Label10->text().isEmpty());

    supporto::QuandoAperta<finalreport::Sezione3>([](finalreport::Sezione3& finestra) {
        EXPECT_EQ(finestra.txtIban->text().size(), 27);
        EXPECT_FALSE(finestra.TxtContIntCC->text().isEmpty());
        supporto::Clicca(finestra, "CmdConf");
    });
    supporto::Clicca(hub, "cmdSez3");
    supporto::QuandoAperta<finalreport::Sez4>([](finalreport::Sez4& finestra) {
        QTest::keyClicks(finestra.TxtAnticipiE, "2500");
        supporto::Clicca(finestra, "CmdConf");
    });
    supporto::Clicca(hub, "cmdSez4");
    for (const finalreport::TipoSede tipo :
         {finalreport::TipoSede::Legale, finalreport::TipoSede::Amministrativa}) {
        finalreport::FinestraSede sede(*c, tipo);
        sede.show();
        EXPECT_FALSE(sede.LblComune->text().trimmed().isEmpty());
        supporto::Clicca(sede, "CmdConfer");
        EXPECT_FALSE(sede.isVisible());
    }
    // The hidden buttons' commands still work: the cost summary of the final report.
    supporto::QuandoAperta<shares::RiepilogoCosti>([this](shares::RiepilogoCosti& finestra) {
        EXPECT_EQ(c->AreaLavoro, "RENDICONTO");
        finestra.SSCommandEsci_Click();
    });
    hub.cmdRiepCosti_Click();
    EXPECT_TRUE(c.messaggi.Mostrati().empty());
    hub.cmdSez5_Click();
    EXPECT_TRUE(c.messaggi.Ultimo().testo.contains("Sez. 5-A: Allegati  (Elenco destinatari)"));
    EXPECT_DOUBLE_EQ(
        Valore("SELECT TotaleAnticipiEuro FROM Rendiconti WHERE NumPratica = ?", {c->NumPratica}).toDouble(),
        2500.0);
    // The saves reached the operator's defaults too.
    EXPECT_EQ(Valore("SELECT count(*) FROM Operatore WHERE RiferAmm IS NOT NULL AND ContIntCCSL IS NOT NULL")
                  .toInt(),
              1);
}

} // namespace
