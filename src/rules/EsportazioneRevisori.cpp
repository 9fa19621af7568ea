#include "rules/EsportazioneRevisori.h"

#include <algorithm>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "frame/Formattazione.h"
#include "platform/Convenzioni.h"
#include "platform/FoglioCalcolo.h"
#include "platform/Messaggi.h"
#include "platform/TestoAnsi.h"
#include "rules/Comune.h"
#include "transmission/NomiFile.h"

namespace rules {

using namespace interno;

namespace {

// Positions of the summary query's columns that the export reads (its select list is fixed).
enum Colonna
{
    ProgrGiustificativo = 3,
    Descr = 5,
    Descrizione = 6,
    NumFattura = 7,
    Data = 8,
    Riferimento = 10,
    DataQuietanza = 12,
    ImponibileTotEuro = 13,
    IVATotEuro = 14,
    AltriOneriEuro = 15,
    ImportoTotaleEuro = 16,
    DesPagStampa = 20,
    GrupOpePartner = 22,
    OperatorePartner = 23,
    DenominazioneSede = 24,
    IdAttivita = 36,
    Cod_MacroVoce = 49,
    DescrizioneMacroVoce = 50,
    Cod_VoceCosto = 51,
    DescrizioneVoce = 52,
    CodGiustificativo = 53,
    QuotaParteEuro = 54,
    ImportoRiconosciuto = 58,
    NumDocVidimati = 59,
    Delegata = 61,
    CostoPersonale = 62,
    Cofinanziamento = 63,
};

bool Nullo(const QVariant& valore)
{
    return !valore.isValid() || valore.isNull();
}

QString Semplice(const QVariant& valore)
{
    if (Nullo(valore)) {
        return QString();
    }
    if (valore.typeId() == QMetaType::Double) {
        return frame::TestoNumeroMacchina(valore);
    }
    return valore.toString();
}

// The program's date, dd/mm/yyyy.
QString DataBreve(const QVariant& valore)
{
    if (Nullo(valore)) {
        return QString();
    }
    QDate data = valore.typeId() == QMetaType::QDateTime ? valore.toDateTime().date() : valore.toDate();
    if (!data.isValid()) {
        return valore.toString();
    }
    return platform::TestoData(data);
}

QString NumeroMacchina(const QVariant& valore)
{
    return Nullo(valore) ? QString() : frame::TestoNumeroMacchina(valore);
}

QString NumeroPunto(const QVariant& valore)
{
    return Nullo(valore) ? QString() : frame::SostituisciVirgola(frame::TestoNumeroMacchina(valore));
}

QString Riga(const platform::Istruzione& q)
{
    const auto v = [&q](int colonna) { return q.Valore(colonna); };
    const QStringList campi = {
        Semplice(v(GrupOpePartner)) + QLatin1Char('-') + Semplice(v(OperatorePartner)),
        Semplice(v(DenominazioneSede)),
        Semplice(v(Descr)),
        Semplice(v(CodGiustificativo)),
        Semplice(v(ProgrGiustificativo)),
        Semplice(v(IdAttivita)),
        Semplice(v(Cod_MacroVoce)),
        Semplice(v(DescrizioneMacroVoce)),
        Semplice(v(Cod_VoceCosto)),
        Semplice(v(DescrizioneVoce)),
        Semplice(v(NumFattura)),
        Semplice(v(Descrizione)),
        DataBreve(v(Data)),
        Semplice(v(Riferimento)),
        DataBreve(v(DataQuietanza)),
        NumeroMacchina(v(ImponibileTotEuro)),
        NumeroMacchina(v(IVATotEuro)),
        NumeroMacchina(v(AltriOneriEuro)),
        NumeroMacchina(v(ImportoTotaleEuro)),
        Semplice(v(DesPagStampa)),
        NumeroPunto(v(QuotaParteEuro)),
        NumeroPunto(v(ImportoRiconosciuto)),
        Semplice(v(NumDocVidimati)),
        Semplice(v(Delegata)),
        Semplice(v(CostoPersonale)),
        Semplice(v(Cofinanziamento)),
    };
    QString riga;
    for (const QString& campo : campi) {
        riga += campo + QLatin1Char('#');
    }
    return riga;
}

} // namespace

bool VerificaFileRevisori(platform::Contesto& ctx)
{
    const QString percorso = ctx.PercorsoInCartellaProgramma(NomeModelloRevisori);
    const QString cartella = ctx.CartellaProgramma();
    if (!QFileInfo::exists(percorso)) {
        ctx.messaggi.Mostra(
            QStringLiteral("Il file '%1' necessario per effettuare l'esportazione dei dati non è "
                           "presente nella cartella %2\r\n"
                           "Non è possibile precedere alla esportazione dei dati.\r\n"
                           "Recuperare il file (presente nella patch di aggiornamento) ed inserirlo "
                           "nella cartella %2\r\n"
                           "quindi rieseguire l'operazione")
                .arg(NomeModelloRevisori, cartella),
            platform::Messaggi::TitoloApplicazione, platform::Icona::Nessuna, platform::Pulsanti::Ok);
        return false;
    }
    try {
        platform::FoglioCalcolo cartellaLavoro(percorso);
        cartellaLavoro.UltimaRiga(1);
        return true;
    } catch (const platform::Errore&) {
        return false;
    }
}

QString EsportaQuoteParte(platform::Contesto& ctx)
{
    const QString nome =
        QStringLiteral("Export") + transmission::SostituisciBarre(ctx.NumPratica) + QStringLiteral(".txt");
    // A project number from the server never leaves the program folder nor carries control characters.
    const bool nomeValido =
        !nome.contains(QLatin1Char('\0')) &&
        std::none_of(nome.begin(), nome.end(), [](QChar c) { return c.unicode() < 32; }) &&
        nome.toUtf8().size() <= 255;
    const QString percorso = ctx.PercorsoInCartellaProgramma(nome);
    if (QFileInfo::exists(percorso)) {
        if (ctx.messaggi.Mostra(
                QStringLiteral("E' stata rilevata la presenza di una precedente elaborazione.\r\n"
                               "Confermando l'elaborazione il precedente file %1 verrà sovrascritto. "
                               "Procedere?")
                    .arg(nome),
                QStringLiteral("Conferma esportazione?"), platform::Icona::Nessuna,
                platform::Pulsanti::SiNo) != platform::Risposta::Si) {
            return QStringLiteral("annulla");
        }
    }
    // In debug mode a failed step is shown and run again, at most a few times.
    constexpr int RipreseDebug = 3;
    for (int tentativo = 0;; ++tentativo) {
        try {
            if (!nomeValido) {
                throw platform::Errore(52, QStringLiteral("Nome o numero di file non valido"));
            }
            QStringList righe;
            platform::Istruzione quote(
                Db(ctx), QStringLiteral("SELECT * FROM Qry_RiepilogoQuoteParte WHERE IdAttivita = ? "
                                        "AND ProgrGiustificativo <> '000000' "
                                        "ORDER BY Cod_MacroVoce, Cod_VoceCosto, ProgrGiustificativo"));
            quote.Lega(1, static_cast<qlonglong>(ctx.IdAttivita));
            while (quote.Avanza()) {
                righe << Riga(quote);
            }
            // Written whole under a temporary name and renamed over any earlier export: a failure
            // leaves no truncated file behind.
            platform::TestoAnsi::ScriviRighe(percorso, righe);
            return nome;
        } catch (const platform::Errore& errore) {
            ctx.messaggi.Mostra(QStringLiteral("Si è verificato il seguente errore \r\n%1 - %2\r\n"
                                               "Non è stato possibile creare il file .xlsx per la pratica %3"
                                               "Contattare l'assistenza tecnica riportando questo messaggio")
                                    .arg(errore.Numero())
                                    .arg(errore.Descrizione(), ctx.NumPratica),
                                platform::Messaggi::TitoloApplicazione, platform::Icona::Nessuna,
                                platform::Pulsanti::Ok);
            if (!ctx.ModalitaDebug() || tentativo >= RipreseDebug) {
                return QString(QLatin1String(""));
            }
            ctx.messaggi.Mostra(QStringLiteral("Resume"));
        }
    }
}

} // namespace rules
