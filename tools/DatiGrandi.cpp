/*
 * Generates a repeatable synthetic data set as text files of delimited lines, its size set by a
 * number of activities and a number of persons. FileDatiGrandi only builds descriptors: a file
 * name, a table name, its columns, a row count and a function that makes row i. ScriviFile then
 * calls that function once per row and writes the line. Each generator fills c with the line's
 * text fields and, where columns are listed, v with typed values in column order; ScriviFile uses
 * only c. A row depends on nothing but its number and the dimensions, and shared helpers make the
 * keys, so rows in different files refer to the same activities and persons.
 */
#include "DatiGrandi.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include "platform/Errore.h"
#include "platform/TestoAnsi.h"

namespace strumenti {

namespace {

// Multiplies the number of persons into enrolment rows; the enrolment generator divides by it
// again to find the person of a row.
constexpr int IscrizioniPerPersona = 3;
constexpr int SpesePerAttivita = 334; // about 100,000 approved-cost rows
constexpr int ClassiPerAttivita = 67; // five files of about 20,000 statistics rows
// The service generator takes the row number itself as the person and writes 1 as the service's
// number, which holds only while this is 1.
constexpr int ServiziPerPersona = 1;
// One project number shared by all the activities, instalments and monitoring records, so that
// they belong together.
const QString Pratica = QStringLiteral("BENCH-0001");

// The text form of a date in a line, day first: 1 March 2021 gives 01/03/2021. The typed values
// mostly carry the QDate itself instead.
QString Data(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

// Pads the number with zeros to twelve digits, so the code has 16 characters for every person
// number from zero up: person 7 gives BNC000000000007X. The same number gives the same code in the
// registry, enrolment and service files, which is what ties them.
QString CodiceFiscale(int persona)
{
    return QStringLiteral("BNC%1X").arg(persona, 12, 10, QLatin1Char('0'));
}

// Maps the zero-based activity index to its key: index 0 is 100000, index 299 is 100299. Every
// file that refers to an activity must go through here, or its rows would point at no generated
// activity.
long IdAttivita(int i)
{
    return 100000 + i;
}

} // namespace

std::vector<FileGenerato> FileDatiGrandi(DimensioniDatiGrandi dimensioni)
{
    const int attivita = dimensioni.attivita;
    const int persone = dimensioni.persone;
    const QDate inizio(2021, 3, 1);
    // The generators are called after this function has returned, so they must capture locals by
    // value; a captured reference would dangle. Constants at namespace scope, such as Pratica,
    // need no capture.
    std::vector<FileGenerato> f;
    f.push_back({"qv_oper.txt",
                 "Operatore",
                 {"GrupOpe", "Operatore", "Denominazione", "TipoOper"},
                 1,
                 [](int, QStringList& c, QVariantList& v) {
                     // The legal seat and the bank data as the front-page windows accept them: a
                     // commune of the template, a telephone, an e-mail address, a valid Italian IBAN.
                     c = {"B",
                          "9001",
                          "ENTE DEL BANCO DI PROVA",
                          "EF",
                          "999001",
                          "00001",
                          "VIA DEL BANCO DI PROVA 1",
                          "0001",
                          "765432",
                          "0001",
                          "765433",
                          "REFERENTE DEL BANCO DI PROVA",
                          "segreteria@banco-di-prova.example",
                          "ENTE DEL BANCO DI PROVA",
                          "000000099999",
                          "01234",
                          "BANCA FITTIZIA DI PROVA",
                          "05678",
                          "AGENZIA 2",
                          "VIA DELLE PROVE 4",
                          "G",
                          "IT20G0123405678000000099999",
                          "00000000000"};
                     // Only the first fields of the line have a column here; the seat and bank
                     // data exist in the line alone.
                     v = {"B", 9001, "ENTE DEL BANCO DI PROVA", "EF"};
                 }});
    // With no columns listed there are no typed values: the generator leaves v alone and only the
    // line counts. The other descriptors with an empty column list work the same way.
    f.push_back({"qv_operCIF.txt", "Operatore", {}, 1, [](int, QStringList& c, QVariantList&) {
                     c = {"B", "9001"};
                 }});
    f.push_back(
        {"qv_compo.txt",
         "Componenti",
         {"GrupOpe", "Operatore", "Componente", "TipoCompo", "Denominazione"},
         2,
         [](int i, QStringList& c, QVariantList& v) {
             // The administrative seat's defaults come from the operator's first seat of kind SL.
             c = {"B",
                  "9001",
                  QString::number(i + 1),
                  "SL",
                  "SEDE",
                  "999001",
                  "00001",
                  "VIA DEL BANCO DI PROVA 1",
                  "0001",
                  "765432",
                  "0001",
                  "765433",
                  "sede@banco-di-prova.example",
                  "REFERENTE DEL BANCO DI PROVA"};
             // Two seats of the same operator, numbered 1 and 2 and both of kind SL, so the first
             // one is the source of the defaults.
             v = {"B", 9001, i + 1, "SL", "SEDE"};
         }});
    f.push_back({"qv_proge.txt",
                 "Corsi",
                 {"IdAttivita", "GrupOpe", "Operatore", "CodDiret", "AnnGest", "DenCorso", "CodAsse",
                  "CodMisura", "CodAzione", "CodSubAzione", "NumPratica", "TipoAttivita", "DataInizio",
                  "AnnoInizio", "ProgrAttivita", "ProgrAccorp"},
                 attivita,
                 [inizio](int i, QStringList& c, QVariantList& v) {
                     // The line has 44 fields addressed by position. Starting from 44 empty ones
                     // keeps each value in its place and leaves the unset fields present but
                     // blank; dropping one would shift all that follow.
                     c = QStringList(44, QString());
                     c[0] = QString::number(IdAttivita(i));
                     c[1] = "B";
                     c[2] = "9001";
                     c[5] = "3";
                     c[6] = "2021";
                     c[7] = QStringLiteral("ATTIVITA %1").arg(i);
                     // The project's objective (axis, measure, action, sub-action), as the home window shows
                     // it.
                     c[8] = "3";
                     c[9] = "A";
                     c[10] = "01";
                     c[11] = "01";
                     c[15] = Pratica;
                     c[20] = "C";
                     c[21] = Data(inizio);
                     c[27] = "2021";
                     c[28] = QString::number(i + 1);
                     c[29] = "0";
                     // This order is that of the column list above, not of the line: the project
                     // number is field 15 of the line but the eleventh value here. Changing a
                     // column means changing both lists together.
                     v = {qlonglong(IdAttivita(i)),
                          "B",
                          9001,
                          3,
                          "2021",
                          c[7],
                          "3",
                          "A",
                          "01",
                          "01",
                          Pratica,
                          "C",
                          inizio,
                          2021,
                          i + 1,
                          0};
                 }});
    f.push_back(
        {"qv_proge_ext.txt",
         "Corsi_Exten",
         {"IdAttivita", "ProgettoInRete", "Riferimento"},
         attivita,
         [](int i, QStringList& c, QVariantList& v) {
             c = {QString::number(IdAttivita(i)), "S", "", "", "", "", "", "", "", "", "", "", "", "", "RIF"};
             // The flag is the letter S in the line and a boolean among the typed values.
             v = {qlonglong(IdAttivita(i)), true, "RIF"};
         }});
    f.push_back({"qv_spese.txt",
                 "Corsi_Spese_Approvate",
                 {"IdAttivita", "Cod_MacroVoce", "Cod_VoceCosto", "StatoAvanzamentoSpesa",
                  "IdCorsoPrincipale", "Par_Euro", "Allievi_Valore", "Ore_Spesa", "Tot_Euro"},
                 attivita * SpesePerAttivita,
                 [](int i, QStringList& c, QVariantList& v) {
                     // Quotient and remainder split the row number into activity and cost item.
                     // Row 700 is activity 2 (700 / 334), item 32, hence macro item 4, code 3 and
                     // a total of 800.25. No pair of macro item and code repeats within an
                     // activity; the last macro item, 34, has only four codes.
                     const long id = IdAttivita(i / SpesePerAttivita);
                     const int voce = i % SpesePerAttivita;
                     const int macro = 1 + voce / 10;
                     const int codice = 1 + voce % 10;
                     // Totals run from 100.25 to 1076.25 and then start again. The quarter is
                     // exact in binary, so the two-decimal text and the double are the same
                     // amount.
                     const double totale = 100.0 + (i % 977) + 0.25;
                     c = {QString::number(id),
                          QString::number(macro),
                          QString::number(codice),
                          "18",
                          "",
                          "12.5",
                          "10",
                          "40",
                          QString::number(totale, 'f', 2)};
                     // The main course is blank in the line, while the typed value is the
                     // activity's own key.
                     v = {qlonglong(id), macro, codice, 18, qlonglong(id), 12.5, 10, 40, totale};
                 }});
    f.push_back(
        {"qv_spese_app.txt",
         "SpeseIter",
         {"IdAttivita", "StatoAvanzamento", "NumFasi", "F1_num", "F1_numDonne", "F1_Ore", "CostoOrario1"},
         attivita,
         [](int i, QStringList& c, QVariantList& v) {
             c = {QString::number(IdAttivita(i)),
                  "1",
                  "20",
                  "8",
                  "100",
                  "12.5",
                  "0",
                  "0",
                  "0",
                  "0",
                  "0",
                  "0",
                  "0",
                  "0"};
             // The line gives 20 and 8 where the typed values are 12 and 8, that is 20 less 8 and
             // 8.
             v = {qlonglong(IdAttivita(i)), 18, 1, 12, 8, 100, 12.5};
         }});
    f.push_back({"qv_partoper.txt",
                 "PartnerOper",
                 {"GrupOpe", "Operatore", "ProgSedeLeg", "Denominazione"},
                 2,
                 [](int i, QStringList& c, QVariantList& v) {
                     // Partners 9101 and 9102. The three partner files derive the code from the
                     // row in the same way, so they describe the same two.
                     c = {"B", QString::number(9101 + i), "1", "PARTNER", "SR", "CF", "PI"};
                     v = {"B", 9101 + i, 1, "PARTNER"};
                 }});
    f.push_back({"qv_partnerCIF.txt", "PartnerOper", {}, 2, [](int i, QStringList& c, QVariantList&) {
                     c = {"B", QString::number(9101 + i)};
                 }});
    f.push_back({"QV_PARTCOMPO.txt",
                 "PartnerCompo",
                 {"GrupOpe", "Operatore", "Componente", "Denominazione"},
                 2,
                 [](int i, QStringList& c, QVariantList& v) {
                     c = {"B", QString::number(9101 + i), "1", "SEDE", "999002", "", "VIA"};
                     v = {"B", 9101 + i, 1, "SEDE"};
                 }});
    f.push_back(
        {"QV_PARTPROGE.TXT",
         "CorsiPartner",
         {"IdAttivita", "GrupOpe", "Operatore", "DataInizioVal"},
         attivita,
         [inizio](int i, QStringList& c, QVariantList& v) {
             // Every activity is linked to partner 9101, the first of the two; 9102 exists without
             // any activity.
             c = {QString::number(IdAttivita(i)), "", "", "B", "9101", "", "", "", "", Data(inizio), ""};
             v = {qlonglong(IdAttivita(i)), "B", 9101, inizio};
         }});
    f.push_back({"QV_PERS.TXT",
                 "PersoneAnagrafica",
                 {"CodFiscale", "Cognome", "Nome", "DataNascitaGG", "DataNascitaMM", "DataNascitaAAAA"},
                 persone,
                 [](int i, QStringList& c, QVariantList& v) {
                     c = {CodiceFiscale(i), QStringLiteral("COGNOME%1").arg(i), "NOME", "05/06/1990"};
                     // Filler for positions 4 to 26, bringing the line to 27 fields.
                     for (int k = 4; k < 27; ++k) {
                         c << "X";
                     }
                     // The birth date is one field in the line but three separate values here,
                     // day, month and year.
                     v = {c[0], c[1], "NOME", "05", "06", "1990"};
                 }});
    f.push_back({"QV_PERSPROGE.TXT",
                 "PersoneIscrizioni",
                 {"IdAttivita", "CodFiscale", "Cognome", "Nome", "DataNascita", "Ritirato", "Uditore"},
                 persone * IscrizioniPerPersona,
                 [attivita](int i, QStringList& c, QVariantList& v) {
                     const int persona = i / IscrizioniPerPersona;
                     // The remainder is taken before the multiplication, so a person's three
                     // enrolments lie 97 activities apart, wrapping round. With 300 activities,
                     // row 10 is person 3, second enrolment: (3 + 97) % 300 = 100, key 100100. The
                     // number of activities must be above zero when there are persons, since it is
                     // the divisor.
                     const long id = IdAttivita((persona + i % IscrizioniPerPersona * 97) % attivita);
                     c = {QString::number(id),
                          CodiceFiscale(persona),
                          QStringLiteral("COGNOME%1").arg(persona),
                          "NOME",
                          "05/06/1990",
                          "N",
                          "",
                          "",
                          "",
                          "",
                          "N"};
                     v = {qlonglong(id), c[1], c[2], "NOME", QDate(1990, 6, 5), "N", "N"};
                 }});
    const std::pair<const char*, const char*> sintesi[] = {{"QV_SINTCITT.TXT", "CorsiSintCitt"},
                                                           {"QV_SINTETA.TXT", "CorsiSintEta"},
                                                           {"QV_SINTOCCUP.TXT", "CorsiSintOccup"},
                                                           {"QV_SINTSOGG.TXT", "CorsiSintSogg"},
                                                           {"QV_SINTTITSTUDIO.TXT", "CorsiSintTitStudio"}};
    // Runs parallel to the table of files above: entry s names the class column of file s, so both
    // lists must keep the same order and length.
    const char* classi[] = {"CodCitt", "FascEta", "CondAttuale", "Sesso", "TitoloStudio"};
    for (int s = 0; s < 5; ++s) {
        f.push_back({sintesi[s].first,
                     sintesi[s].second,
                     {"IdAttivita", classi[s], "Qta"},
                     attivita * ClassiPerAttivita,
                     [](int i, QStringList& c, QVariantList& v) {
                         // Each activity gets classes C0 to C66 with quantities from 0 to 12. Row
                         // 100 is activity 1, class C33, quantity 9.
                         const long id = IdAttivita(i / ClassiPerAttivita);
                         const QString classe = QStringLiteral("C%1").arg(i % ClassiPerAttivita);
                         c = {QString::number(id), classe, QString::number(i % 13)};
                         v = {qlonglong(id), classe, i % 13};
                     }});
    }
    f.push_back({"QV_ServiziDestinatario.TXT",
                 "ServiziDestinatario",
                 {"IdAttivita", "CodFiscale", "ProgrServizio", "CodServizio", "DescServizio", "OreServizio",
                  "TipoServizio", "FlagServizio"},
                 persone * ServiziPerPersona,
                 [attivita](int i, QStringList& c, QVariantList& v) {
                     // Same activity as the person's first enrolment, whose offset is zero, so
                     // each service falls on an activity where that person is enrolled.
                     const long id = IdAttivita(i % attivita);
                     c = {QString::number(id), CodiceFiscale(i), "1", "OR", "ORIENTAMENTO", "4", "I", "S"};
                     v = {qlonglong(id), c[1], 1, "OR", "ORIENTAMENTO", 4, "I", "S"};
                 }});
    f.push_back({"QV_ServiziDiGruppo.TXT",
                 "ServiziDiGruppo",
                 {"IdAttivita", "ProgrServizio", "CodServizio", "DescServizio", "OreServizio",
                  "NumDestServizio", "TipoServizio"},
                 attivita,
                 [](int i, QStringList& c, QVariantList& v) {
                     c = {QString::number(IdAttivita(i)), "1", "GR", "GRUPPO", "10", "3", "G"};
                     v = {qlonglong(IdAttivita(i)), 1, "GR", "GRUPPO", 10, 3, "G"};
                 }});
    f.push_back({"QV_PraticaRata.TXT",
                 "PraticaRata",
                 {"NumPratica", "TipoRata", "ProgrRata", "DataStampaMandato", "ImportoRata", "IdConvenzione"},
                 10,
                 [inizio](int i, QStringList& c, QVariantList& v) {
                     c = {Pratica, "A", QString::number(i + 1), Data(inizio), "1500.75", "7"};
                     v = {Pratica, "A", i + 1, inizio, 1500.75, 7};
                 }});
    f.push_back(
        {"QV_VerbaliMonitoraggio.TXT",
         "VerbaliMonitoraggio",
         {"NumPratica", "NumVerbale", "DataVerbale", "TipoVerbaleDesc", "EsitoIspezione", "IdConvenzione"},
         10,
         [inizio](int i, QStringList& c, QVariantList& v) {
             c = {Pratica, QString::number(i + 1), Data(inizio), "VISITA", "", "", "OK", "7"};
             v = {Pratica, i + 1, inizio, "VISITA", "OK", 7.0};
         }});
    f.push_back({"QV_ServiziProgetto.TXT",
                 "ServiziProgetto",
                 {"IdAttivita", "StatoAvanzamento", "ProgrServizio", "CodServizio", "DescServizio",
                  "OreServizio", "NumDestServizio", "TipoServizio", "ImportoServizio", "UMservizio",
                  "ProdottoOreDestinatari", "ImportoTotaleServizio"},
                 attivita * 3,
                 [](int i, QStringList& c, QVariantList& v) {
                     // Three consecutive rows per activity, numbered 1 to 3: row 7 is activity 2,
                     // service 2.
                     const long id = IdAttivita(i / 3);
                     c = {QString::number(id),
                          "18",
                          QString::number(i % 3 + 1),
                          "OR",
                          "SERVIZIO",
                          "10",
                          "3",
                          "I",
                          "",
                          "",
                          "25.5",
                          "O"};
                     // The last two values have no field in the line. They follow from the others:
                     // 10 hours times 3 recipients is 30, and 30 times 25.5 is 765.
                     v = {qlonglong(id), 18, i % 3 + 1, "OR", "SERVIZIO", 10, 3, "I", 25.5, "O", 30, 765.0};
                 }});
    // Builds the descriptor of a file with one line per activity, its key followed by fields equal
    // for all activities. The inner lambda keeps its own copy of those fields, because it is
    // called long after this helper has returned.
    const auto attributo = [attivita](const char* nome, QStringList secondi) {
        return FileGenerato{nome, "Corsi", {}, attivita, [secondi](int i, QStringList& c, QVariantList&) {
                                c = QStringList{QString::number(IdAttivita(i))} + secondi;
                            }};
    };
    f.push_back(attributo("QV_CodiceCUPeIdOperazione.txt", {"x", "7001", "CUP0000001"}));
    f.push_back(attributo("QV_InternoEsterno.txt", {"I"}));
    f.push_back(attributo("QV_numSportello.txt", {"1"}));
    f.push_back(attributo("qv_tipoattivita.txt", {"E"}));
    f.push_back(attributo("qv_dateInizioFineAttivita.txt", {"x", "01/03/2021", "31/12/2021"}));
    f.push_back({"qv_SportelloDataDetermina.txt",
                 "SportelloDataDetermina",
                 {"CodDiret", "AnnGest", "DataDetermina", "Sportello"},
                 5,
                 [](int i, QStringList& c, QVariantList& v) {
                     c = {"3", "2021", "20/02/2021", QString::number(i + 1)};
                     // Here the date stays text among the typed values too, unlike the QDate of
                     // the other tables.
                     v = {3, "2021", "20/02/2021", i + 1};
                 }});
    return f;
}

namespace {

// Wraps each field in hash signs with commas between: B and 9001 become #B#,#9001#. An empty field
// still shows as two hash signs, so positions are kept. Nothing is escaped, so a field must not
// contain a hash sign itself.
QString Riga(const QStringList& campi)
{
    return QLatin1Char('#') + campi.join(QStringLiteral("#,#")) + QLatin1Char('#');
}

} // namespace

// A block of lines at a time, so that the generator holds no whole file.
void ScriviFile(const QString& cartella, const FileGenerato& file)
{
    QFile uscita(QDir(cartella).filePath(file.nome));
    // Opening for writing only empties an existing file of that name. The folder must already
    // exist, since QFile creates none; a failed open is raised as an error before any row is
    // generated.
    if (!uscita.open(QIODevice::WriteOnly)) {
        throw platform::Errore(75, QStringLiteral("Impossibile scrivere ") + uscita.fileName());
    }
    QByteArray blocco;
    QStringList campi;
    QVariantList valori;
    for (int i = 0; i < file.righe; ++i) {
        // Only the text fields are reset between rows. The typed values are left from the previous
        // row, which does no harm because they are not written.
        campi.clear();
        file.genera(i, campi, valori);
        blocco += platform::TestoAnsi::Codifica(Riga(campi));
        blocco += "\r\n";
        // The size is checked after a whole line is added, so a block may pass 1 MiB by part of a
        // line but never splits one.
        if (blocco.size() > (1 << 20)) {
            uscita.write(blocco);
            blocco.clear();
        }
    }
    // Writes what is left below the threshold. A descriptor with zero rows arrives here with an
    // empty block and leaves an empty file.
    uscita.write(blocco);
}

} // namespace strumenti
