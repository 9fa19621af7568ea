#pragma once

#include <cstddef>

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/Contesto.h"
#include "platform/Database.h"
#include "transmission/RecordAllegato.h"

// What the record writers of one attachment build share; not part of the subsystem's interface.
namespace transmission::interno {

// A stop that ends the program after its message; the builder first rolls the database back.
struct ArrestoAllegato
{
    QString testo;
    QString titolo;
};

// One build: the context, the bytes written so far and the values every record repeats.
struct Costruzione
{
    Costruzione(platform::Contesto& contesto, QByteArray& testo);

    // Encodes the key fields once the transmission and installation numbers are known.
    void PreparaChiavi();

    // The fields that open and close the records.
    void PrefissoDPS(char tipo, const QString& oggetto);
    void CodaDPS();
    void PrefissoR1(char tipo, const QString& oggetto);
    void CodaR1();

    platform::Contesto& ctx;
    platform::Database& db;
    RecordAllegato record;
    // Taken once: every date of the build is this day's.
    QDate oggi;
    QString dataOggi;
    QString numTrasm;
    QString numInstall;
    QString nomeAllegato;
    // The call and the operator as plain numbers, for the records and the statements.
    qlonglong codDiret = 0;
    qlonglong operatore = 0;

    // Encoded fields: CodDiret, AnnGest, GrupOpe, Operatore, NumPratica; AnnoSolare, Periodo;
    // NumInstall, NumTrasm; NumTrasm, NumInstall; today.
    QByteArray chiavePratica;
    QByteArray periodo;
    QByteArray installazioneTrasmissione;
    QByteArray trasmissioneInstallazione;
    QByteArray data;
};

// The columns of a list joined for a SELECT; the writers read them by position and name the
// fields of a refusal after them.
template <std::size_t N> QString ElencoColonne(const char* const (&colonne)[N])
{
    QStringList nomi;
    for (const char* colonna : colonne) {
        nomi << QLatin1String(colonna);
    }
    return nomi.join(QStringLiteral(", "));
}

// "pratica 2016/45", what the records of the whole project describe.
QString OggettoPratica(const Costruzione& c);

// The writers, in the order their builder calls them.
void ScriviTestata_spese(Costruzione& c);
void ScriviTipoA_spese(Costruzione& c);
void ScriviTipoB_spese(Costruzione& c);
void ScriviTipoD_spese(Costruzione& c);
void ScriviTipoE_spese(Costruzione& c);
void ScriviChiusura_spese(Costruzione& c);

void ScriviTestata_R1(Costruzione& c);
void ScriviTipoA_R1(Costruzione& c);
void ScriviTipoB_R1(Costruzione& c);
void ScriviTipoC_R1(Costruzione& c);
void ScriviTipoD_R1(Costruzione& c);
void ScriviTipoE_R1(Costruzione& c);
void ScriviTipoI_R1(Costruzione& c);
void ScriviTipoL_R1(Costruzione& c);
void ScriviTipoX_R1(Costruzione& c);
void ScriviChiusura_R1(Costruzione& c);

} // namespace transmission::interno
