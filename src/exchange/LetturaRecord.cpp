#include "exchange/LetturaRecord.h"

#include "basedata/RigheBaseDati.h"
#include "exchange/ControlloFileImport.h"
#include "exchange/DialogoImportazione.h"
#include "exchange/TrappolaErrori.h"
#include "exchange/ValidatoriImport.h"
#include "frame/Formattazione.h"
#include "platform/LettoreRighe.h"
#include "platform/Percorsi.h"

namespace exchange {

double NumeroObbligatorio(const QString& testo)
{
    bool ok = false;
    const double valore = LeggiNumeroFile(frame::TogliSpazi(testo), &ok);
    if (!ok) {
        throw platform::Errore(platform::Errore::TipoNonCorrispondente, QStringLiteral("Tipo non corrispondente."));
    }
    return valore;
}

bool EGiustificativoForfait(QStringView progressivo)
{
    // Trimmed of blanks only, as the checks read the number.
    return frame::SenzaSpaziEsterni(progressivo) == u"000000";
}

bool CaricaRecord(CorsaImportazione& corsa, const LetturaRecord& lettura)
{
    StatoImportazione& stato = corsa.stato;
    ContatoriImportazione& contatori = stato.contatori;
    contatori.*lettura.record = 0;
    contatori.*lettura.importati = 0;
    contatori.*lettura.scartati = 0;
    TrappolaErrori trappola(corsa.ctx, lettura.procedura, lettura.ripresa, &stato.ErroreCorsa);

    std::optional<platform::LettoreRighe> lettore;
    if (!trappola.Esegui([&] {
            lettore.emplace(platform::PercorsoInterno(stato.PercorsoFileImport),
                            basedata::LunghezzaMassimaRiga);
            lettura.prepara();
        })) {
        return false;
    }

    qint64 numeroRiga = 0;
    qint64 staged = 0;
    QString riga;
    // The record types are ASCII: the lines of the other types are counted without being decoded.
    const QByteArray inizio = lettura.inizio.toLatin1();
    // A line too long (the file changed since the intake checks read it) ends the stage, naming it;
    // the reader has passed over it, so the retry of debug mode meets the same error again.
    std::optional<platform::Errore> troppoLunga;
    for (;;) {
        bool letta = false;
        bool inizia = false;
        if (!trappola.Esegui([&] {
                if (troppoLunga) {
                    throw *troppoLunga;
                }
                try {
                    letta = lettore->LeggiRigaCheInizia(riga, inizio, inizia);
                } catch (const platform::Errore& errore) {
                    if (errore.Numero() != platform::Errore::Overflow) {
                        throw;
                    }
                    troppoLunga.emplace(errore.Numero(),
                                        errore.Descrizione() +
                                            QStringLiteral(" (riga %1)").arg(lettore->NumeroRiga()));
                    throw *troppoLunga;
                }
            })) {
            return false;
        }
        if (!letta) {
            break;
        }
        ++numeroRiga;
        if (!inizia) {
            continue;
        }
        riga = frame::TogliSpazi(riga);
        if (!riga.startsWith(lettura.inizio)) {
            continue;
        }
        // A stop asked in the window drops this row too, at the test below.
        AvanzaRiga(corsa);
        std::optional<Rifiuto> rifiuto;
        bool forfait = false;
        if (!trappola.Esegui([&] {
                SeparaCampiImport(stato, riga);
                forfait = lettura.campoProgressivo > 0 &&
                          EGiustificativoForfait(
                              stato.CampiImport[static_cast<std::size_t>(lettura.campoProgressivo - 1)]);
                if (!forfait) {
                    rifiuto = lettura.valuta();
                }
            })) {
            return false;
        }
        // Each installation makes its own with its section 1: set aside before any check, so that
        // it is neither imported nor refused.
        if (forfait) {
            stato.RigheForfait.push_back(numeroRiga);
            continue;
        }
        ++(contatori.*lettura.record);

        QString errore;
        if (rifiuto) {
            errore = QString::number(rifiuto->posizione) + QStringLiteral("- ") + rifiuto->messaggio;
            if (stato.FermaSuErrore) {
                MostraErroreRiga(corsa, QString::number(numeroRiga),
                                 frame::FormattaCampo(lettura.chiave(rifiuto->posizione), QStringLiteral("str")),
                                 rifiuto->messaggio);
            }
        }
        // A stop, here or in an earlier stage, drops the row in hand.
        if (stato.ImportBloccato()) {
            return false;
        }
        if (!trappola.Esegui([&] { lettura.salva(numeroRiga, errore); })) {
            return false;
        }
        ++staged;
    }
    contatori.NumRigheElaborate += staged;
    return true;
}

} // namespace exchange
