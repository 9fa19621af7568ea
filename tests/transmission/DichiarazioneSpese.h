/*
 * Adds the rows of an expense declaration to the shared project fixture. The base constructor has
 * already opened the database and inserted the project when this one runs, so the shares can refer
 * to activity 501. Documents go in before the shares that name them by progressive number.
 */
#pragma once

#include "ProgettoAllegati.h"

namespace prova {

// The project number 2016/45 appears here with a dash, since a slash cannot stand in a file name.
inline const QString NomeEsempio = QStringLiteral("TORVEXIN_DPS_S20241_2016-45_73.A123");

// The declaration of period 1 of 2024, printed on 15/07/2024, transmitted twice already. Invoice
// 000001 (with two credit notes, one of which has a frozen share of its own) and the pay
// statement 000002 of an earlier period are declared; 000005 is not frozen and 000006 is frozen in
// a later period.
class DichiarazioneDiProva : public prova::ProgettoAllegati
{
public:
    explicit DichiarazioneDiProva(const QStringList& argomenti = {},
                                  const QString& ini = QStringLiteral("[BaseDati]\nDatabase=\n"))
        : prova::ProgettoAllegati(argomenti, ini)
    {
        // Period 1 of 2024 has transmissions 1 and 2, while the higher number 5 belongs to period
        // 2 of 2023. A search for the last transmission that ignored year and period would give 5
        // instead of 2.
        Esegui("INSERT INTO Dichiarazioni_Trasmesse (GrupOpe, Operatore, AnnoSolare, Periodo, CodDiret, "
               "AnnGest, "
               "NumPratica, NumTrasm) VALUES ('A', 123, '2024', '1', 40, '2016', '2016/45', 1), ('A', 123, "
               "'2024', "
               "'1', 40, '2016', '2016/45', 2), ('A', 123, '2023', '2', 40, '2016', '2016/45', 5)");
        Esegui(
            "INSERT INTO Dichiarazioni_Stampate (GrupOpe, Operatore, AnnoSolare, Periodo, CodDiret, AnnGest, "
            "NumPratica, DataStampa) VALUES ('A', 123, '2024', '1', 40, '2016', '2016/45', '15/07/2024')");
        Documento("000001", 1,
                  {" FT 12 ", QDate(2024, 2, 10), QStringLiteral("Noleggio macchina per caffè"),
                   "FORNITORE UNO SRL", QDate(2024, 3, 1), 1000.0, 220.0, 1220.0, 1});
        // The empty variants leave the date and the VAT NULL. The line break inside the
        // description matters because attachment records are themselves split at CR LF.
        Documento("000002", 2,
                  {"CED 1", QVariant(), "Stipendio docente\r\nmese di dicembre", "ROSSI MARIO",
                   QDate(2024, 1, 15), 1500.0, QVariant(), 1500.0, 2});
        Esegui(
            "UPDATE Giustificativi SET MeseRiferimento = '12/2023', CodComSede = 'ZZ0002', CAPSede = "
            "'00002', "
            "IndirSede = 'VIA DEI DOCUMENTI 4', PrefSede = '0002', TelSede = '345678', PrefFaxSede = '0002', "
            "FaxSede = '345679', RiferimentoSede = 'ANNA BIANCHI', EmailSede = 'archivio@prova.example' "
            "WHERE ProgrGiustificativo = '000002'");
        Documento("000003", 4,
                  {"NC 1", QDate(2024, 3, 10), "Storno parziale", "FORNITORE UNO SRL", QDate(2024, 3, 15),
                   100.0, 22.0, 122.0, 1, "000001"});
        Documento("000004", 4,
                  {"NC 2", QDate(2024, 4, 1), "Secondo storno", "FORNITORE UNO SRL", QDate(2024, 4, 2), 50.0,
                   11.0, 61.0, 1, "000001"});
        Documento("000005", 3, {"R 9", QDate(2024, 5, 1), "Non ancora dichiarato"});
        Documento("000006", 1, {"FT 30", QDate(2024, 8, 1), "Dichiarato dopo"});
        // The invoice's two shares, 600 and 400, add up to its taxable 1000. Year 2024 and period
        // 1 are written together as 20241.
        Quota("000001", 17, 1, 600.0, "20241");
        Quota("000001", 60, 1, 400.0, "20241");
        Quota("000002", 29, 1, 1500.0, "20232");
        Quota("000003", 17, 1, 100.0, "20241");
        Quota("000005", 17, 1, 10.0, "VUOTO");
        Quota("000006", 17, 1, 20.0, "20242");
    }
};

} // namespace prova
