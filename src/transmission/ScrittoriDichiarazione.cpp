// The declaration attachment's A record (the printed declaration being sent) and B record (the
// operator's legal seat and bank account).

#include "platform/Database.h"
#include "transmission/CodificheAllegato.h"
#include "transmission/CostruzioneAllegato.h"

namespace transmission::interno {

namespace {

// Used both as the subject of the B record and, after "Manca l'", in the refusal below, so it has
// to begin with a lowercase vowel to read well in both.
QString OggettoOperatore(const Costruzione& c)
{
    return QStringLiteral("operatore %1 %2").arg(c.ctx.GrupOpe).arg(c.operatore);
}

QString OggettoDichiarazione(const Costruzione& c)
{
    return QStringLiteral("dichiarazione del periodo %1 del %2").arg(c.ctx.Periodo, c.ctx.AnnoSolare);
}

AllegatoNonCreato OperatoreMancante(const Costruzione& c)
{
    return {QStringLiteral("Manca l'%1 nella tabella Operatore.").arg(OggettoOperatore(c))};
}

// ScriviTipoB_spese addresses these by plain numbers: 0 to 2, then 3 for the telephone, 4 for the
// fax and 5 to 13 for the rest. A column inserted here shifts those numbers and the order of the
// fields sent.
const char* const ColonneSedeLegale[] = {"CodComSL",    "CAPSL",         "IndirSL",        "TelSL",
                                         "FaxSL",       "RiferimentoSL", "EmailSL",        "ContIntCCSL",
                                         "ContNumCCSL", "ABIBancaSL",    "ContDesBancaSL", "CABBancaSL",
                                         "ContAgeSL",   "ContIndirAgeSL"};

} // namespace

void ScriviTipoA_spese(Costruzione& c)
{
    // Holds an empty text from the start, which Campo can write as an empty field. An optional
    // without a value would mean a date that could not be read, and would be refused.
    std::optional<QString> dataStampa = QString();
    QVariant letta;
    {
        platform::Istruzione stampa(
            c.db, QStringLiteral(
                      "SELECT DataStampa FROM Dichiarazioni_Stampate WHERE GrupOpe = ? AND Operatore = ? "
                      "AND AnnoSolare = ? AND Periodo = ? AND CodDiret = ? AND AnnGest = ? AND "
                      "NumPratica = ? LIMIT 1"));
        stampa.LegaTutti({c.ctx.GrupOpe, c.operatore, c.ctx.AnnoSolare, c.ctx.Periodo, c.codDiret,
                          c.ctx.AnnGest, c.ctx.NumPratica});
        // A period whose print is not registered is sent with an empty print date.
        if (stampa.Avanza()) {
            letta = stampa.Valore(0);
            // A registered print with a blank date is refused, unlike a print that is not
            // registered at all, which goes out with an empty field.
            if (!letta.isValid() || letta.toString().trimmed().isEmpty()) {
                throw AllegatoNonCreato{
                    QStringLiteral("La stampa registrata della %1 non ha la data di stampa.")
                        .arg(OggettoDichiarazione(c))};
            }
            dataStampa = CampoDataTesto(letta);
            stampa.Reimposta();
        }
    }
    // The A record takes nothing from this table, but the operator must exist in it. The test
    // stands before PrefissoDPS, so a refusal comes before any part of the record is begun.
    if (!c.db.ValoreScalare(QStringLiteral("SELECT 1 FROM Operatore WHERE GrupOpe = ? AND Operatore = ?"),
                            {c.ctx.GrupOpe, c.operatore})
             .isValid()) {
        throw OperatoreMancante(c);
    }

    c.PrefissoDPS('A', OggettoDichiarazione(c));
    c.record.Campo(c.ctx.DenominazioneOperatore, "DenominazioneOperatore");
    c.record.Campo(c.ctx.IndirizzoEMail, "IndirizzoEMail");
    c.record.Campo(dataStampa, "DataStampa", letta);
    c.CodaDPS();
    // The attachment's own name follows the common tail and is the last field, so it cannot be
    // moved up among the other values.
    c.record.Campo(c.nomeAllegato, "NomeAllegato");
    c.record.Chiudi();
}

void ScriviTipoB_spese(Costruzione& c)
{
    platform::Istruzione operatore(
        c.db, QStringLiteral("SELECT %1 FROM Operatore WHERE GrupOpe = ? AND Operatore = ? "
                             "LIMIT 1")
                  .arg(ElencoColonne(ColonneSedeLegale)));
    operatore.LegaTutti({c.ctx.GrupOpe, c.operatore});
    // Checked before the prefix is written, so a missing operator leaves no half-made B record.
    if (!operatore.Avanza()) {
        throw OperatoreMancante(c);
    }
    const auto semplice = [&](int i) {
        c.record.Campo(CampoSemplice(operatore.Valore(i)), ColonneSedeLegale[i]);
    };

    c.PrefissoDPS('B', OggettoOperatore(c));
    for (int i = 0; i <= 2; ++i) {
        semplice(i);
    }
    // The telephone prefix is not sent: its place stays empty.
    c.record.Campo(QString(), "PrefSL");
    semplice(3);
    // The fax is the one column here encoded with CampoStr instead of CampoSemplice, which is why
    // it stands outside the loops.
    c.record.Campo(CampoStr(operatore.Valore(4)), ColonneSedeLegale[4]);
    for (int i = 5; i <= 13; ++i) {
        semplice(i);
    }
    c.CodaDPS();
    c.record.Chiudi();
    operatore.Reimposta();
}

} // namespace transmission::interno
