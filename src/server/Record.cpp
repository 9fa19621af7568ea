#include "server/Record.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "basedata/InstallaAggiorna.h"
#include "basedata/TabelleDecodifica.h"
#include "platform/Errore.h"
#include "platform/FileSicuro.h"
#include "platform/RichiestaServizio.h"
#include "platform/TestoAnsi.h"

namespace server {

namespace {

const QString TitoloDatiScaricati = QStringLiteral("Dati scaricati");

// The files of the project reload, named as the server names them.
const QStringList FileRicaricamento = {
    QStringLiteral("QV_OPER.TXT"),      QStringLiteral("QV_COMPO.TXT"),
    QStringLiteral("QV_PROGE.TXT"),     QStringLiteral("QV_SPESE.TXT"),
    QStringLiteral("QV_PARTOPER.TXT"),  QStringLiteral("QV_PARTCOMPO.TXT"),
    QStringLiteral("QV_PARTPROGE.TXT"), QStringLiteral("QV_PERS.TXT"),
    QStringLiteral("QV_PERSPROGE.TXT"), QStringLiteral("QV_SINTCITT.TXT"),
    QStringLiteral("QV_SINTETA.TXT"),   QStringLiteral("QV_SINTOCCUP.TXT"),
    QStringLiteral("QV_SINTSOGG.TXT"),  QStringLiteral("QV_SINTTITSTUDIO.TXT"),
};

// A bare file name: no folder, no "..", no drive, nothing but letters, digits, "_", "-" and ".".
bool NomeSemplice(const QString& nome)
{
    static const QRegularExpression ammesso(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    return ammesso.match(nome).hasMatch() && nome != QLatin1String(".") && nome != QLatin1String("..");
}

QStringList RigheDi(const QString& testo)
{
    // Lines end at CR LF or CR; a lone LF is taken as a line end too.
    static const QRegularExpression fineRiga(QStringLiteral("\r\n|\r|\n"));
    return testo.split(fineRiga);
}

} // namespace

void DividiCampi(const QString& record, Campi& campi)
{
    const qsizetype lunghezza = record.size();
    const QChar* const testo = record.constData();
    qsizetype posizione = 1;
    std::size_t indice = 0;
    // The slots from primo on, which this line gives no text.
    const auto svuota = [&campi](std::size_t primo) {
        for (; primo < campi.size(); ++primo) {
            campi[primo].clear();
        }
    };
    // One copy per field rather than one append per character, into the room the slot kept from the
    // line before when nothing else shares it: the loaders and the import split every line of large
    // files.
    while (posizione < lunghezza) {
        // The fields are short: a plain scan costs less than a search call per field.
        qsizetype fine = posizione;
        while (fine < lunghezza && testo[fine] != QLatin1Char('#')) {
            ++fine;
        }
        if (fine > posizione) {
            if (indice >= campi.size()) {
                throw platform::Errore(platform::Errore::IndiceFuoriIntervallo,
                                       QStringLiteral("Record con più di 51 campi"));
            }
            QString& campo = campi[indice];
            if (campo.size() != fine - posizione) {
                campo.resize(fine - posizione);
            }
            // begin() gives the slot a buffer of its own when another text shares it.
            std::copy(testo + posizione, testo + fine, campo.begin());
        } else if (indice < campi.size()) {
            campi[indice].clear();
        }
        if (fine == lunghezza) {
            svuota(indice + 1);
            throw platform::Errore(platform::Errore::Overflow,
                                   QStringLiteral("Record con un campo senza il \"#\" di chiusura"));
        }
        // Over the closing "#", the separator and the next opening "#".
        posizione = fine + 3;
        ++indice;
    }
    svuota(indice);
}

void SeparaCampi(const QString& record, Campi& campi)
{
    DividiCampi(record, campi);
    for (QString& campo : campi) {
        if (campo == QLatin1String("null")) {
            campo.clear();
        }
    }
}

void SeparaCampi(platform::Contesto& ctx, const QString& record)
{
    SeparaCampi(record, ctx.CampiRecord);
}

QString EstraiCampo(const QString& testo, const QString& separatore, int n)
{
    QString risultato;
    int contatore = 0;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        risultato += testo.at(i);
        const bool ultimo = i == testo.size() - 1;
        if (risultato.endsWith(separatore) || ultimo) {
            ++contatore;
            if (contatore == n || ultimo) {
                risultato.chop(1);
                return risultato;
            }
            risultato.clear();
        }
    }
    return QString();
}

QStringList NomiFileScaricabili()
{
    QStringList nomi = FileRicaricamento;
    for (const basedata::PassoCaricamento& passo :
         basedata::PassiCaricamento(basedata::CaricatoriBaseDati())) {
        if (!passo.file.isEmpty()) {
            nomi << passo.file;
        }
    }
    for (const basedata::TabellaDecodifica& tabella : basedata::ElencoTabelleDecodifica()) {
        nomi << tabella.file;
    }
    nomi << QStringLiteral("installa.tab") << QStringLiteral("aggiorna.tab")
         << QStringLiteral("VociCostoDirettivaSportello.txt");
    nomi.removeDuplicates();
    return nomi;
}

ContenutoBundle LeggiBundle(const QString& bundle, const QStringList& nomiAmmessi)
{
    ContenutoBundle contenuto;
    std::optional<std::size_t> aperto;
    for (const QString& riga : RigheDi(bundle)) {
        const QString pulita = riga.trimmed();
        if (pulita.isEmpty() || pulita == QLatin1String("EOF")) {
            aperto.reset();
        } else if (!riga.startsWith(QLatin1Char('#'))) {
            if (!NomeSemplice(riga) || !nomiAmmessi.contains(riga, Qt::CaseInsensitive)) {
                contenuto.nomeRifiutato = riga;
                contenuto.file.clear();
                return contenuto;
            }
            contenuto.file.push_back({riga, {}});
            aperto = contenuto.file.size() - 1;
        } else if (aperto) {
            contenuto.file[*aperto].righe << riga;
        }
    }
    return contenuto;
}

bool ScompattaBundle(platform::Contesto& ctx, const QString& bundle, const QString& cartella,
                     const QStringList& nomiAmmessi)
{
    const ContenutoBundle contenuto = LeggiBundle(bundle, nomiAmmessi);
    if (!contenuto.nomeRifiutato.isNull()) {
        ctx.messaggi.Mostra(
            QStringLiteral("I dati ricevuti dal server nominano un file non ammesso: \"") +
                platform::CitazioneBreve(contenuto.nomeRifiutato) +
                QStringLiteral("\".\nNessun file è stato scritto. Riprovare lo scarico più tardi "
                               "oppure contattare il servizio assistenza."),
            TitoloDatiScaricati, platform::Icona::Critico);
        return false;
    }
    // A name given twice is the last one written, as when the file was created again.
    std::map<QString, const FileBundle*> daScrivere;
    for (const FileBundle& file : contenuto.file) {
        daScrivere[file.nome.toLower()] = &file;
    }
    for (const auto& [chiave, file] : daScrivere) {
        QByteArray byte;
        for (const QString& riga : file->righe) {
            byte += platform::TestoAnsi::Codifica(riga) + QByteArrayLiteral("\r\n");
        }
        try {
            platform::FileSicuro::Scrivi(QDir(cartella).filePath(file->nome), byte, ctx.SondaFile);
        } catch (const platform::Errore& errore) {
            ctx.messaggi.Mostra(QStringLiteral("Impossibile scrivere il file scaricato \"") + file->nome +
                                    QStringLiteral("\".\n") + platform::TestoErrore(errore),
                                TitoloDatiScaricati, platform::Icona::Critico);
            return false;
        }
    }
    return true;
}

bool ScompattaFileRicevuti(platform::Contesto& ctx, const QStringList& nomiAmmessi)
{
    QFile bundle(ctx.PercorsoInCartellaProgramma(FileBundleScaricato));
    if (!bundle.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QString testo = platform::TestoAnsi::Decodifica(bundle.readAll());
    bundle.close();
    return ScompattaBundle(ctx, testo, ctx.CartellaProgramma(), nomiAmmessi);
}

} // namespace server
