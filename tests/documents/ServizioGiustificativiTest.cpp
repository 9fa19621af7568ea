/*
 * Tests the storage side of documents against a real project database: numbering, duplicate
 * search, sums of shares and credit notes, the write itself and the view that decodes a row.
 * ScriviGiustificativo takes the editor's data, picks a number for a new document or updates the
 * stored one, and recomputes what is left on the invoices involved. Session values reached through
 * c supply the operator and name and receive the number saved. Rows are inserted directly when a
 * test needs a state that the write would not produce.
 */
#include "documents/ServizioGiustificativi.h"

#include "../rules/ProgettoDiProva.h"
#include "frame/RoutineComuni.h"

using namespace documents;

namespace {

class ServizioGiustificativi : public prova::ProgettoDiProva
{
protected:
    // A new document takes its seat name from the session, which is why ENTE appears in the row
    // expected later.
    ServizioGiustificativi() { c->DenominazioneOperatore = QStringLiteral("ENTE"); }

    // Writes a row directly, without rules or recomputation. The remainder starts equal to the
    // total, so a later difference shows that it was recalculated. A credit note names its invoice
    // in accredito; other rows store NULL there.
    void Documento(const char* progr, int tipo, double totale, const char* numero = "N1",
                   const char* data = "2024-03-10", const char* codFisc = "01234567890",
                   const char* accredito = nullptr)
    {
        db().Esegui(
            QStringLiteral("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, "
                           "TipoGiustif, NumFattura, Data, Riferimento_CodFisc, ImportoTotaleEuro, "
                           "ImportoRimanenteEuro, Accredito_ProgrGiustificativo, GrupOpePartner, "
                           "OperatorePartner, MeseRiferimento) VALUES ('Z', 9001, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "'Z', 9001, '03/2024')"),
            {QString::fromLatin1(progr), tipo, QString::fromLatin1(numero), QString::fromLatin1(data),
             QString::fromLatin1(codFisc), totale, totale,
             accredito ? QVariant(QString::fromLatin1(accredito)) : QVariant()});
    }
    static DatiEditor Fattura()
    {
        DatiEditor d;
        d.tipo = QStringLiteral("1 - Fattura");
        // The quote and the SQL wildcards must be stored unchanged. The supplier's outer blanks
        // and the line break in the description are there to be cleaned up by the write.
        d.numFattura = QStringLiteral("F'1%_");
        d.data = QStringLiteral("10/03/2024");
        d.fornitore = QStringLiteral(" FORNITORE ");
        d.codFisc = QStringLiteral("01234567890");
        d.imponibile = QStringLiteral("100,10");
        d.iva = QStringLiteral("22,20");
        d.altriOneri = QStringLiteral("");
        d.codPag = QStringLiteral("1 - Bonifico");
        d.dataQuietanza = QStringLiteral("__/__/____");
        d.descrizione = QStringLiteral("riga uno\r\nriga due");
        return d;
    }
};

} // namespace

TEST_F(ServizioGiustificativi, NumerazioneDelleOperatore)
{
    EXPECT_EQ(ProssimoProgressivo(c.ctx()), "000001");
    // A document numbered 000000 leaves the sequence at its start: 0 + 1 = 1.
    Documento("000000", 3, 0);
    EXPECT_EQ(ProssimoProgressivo(c.ctx()), "000001");
    EXPECT_FALSE(LimiteProgressivoRaggiunto(c.ctx(), "Z", "9001"));
    // The last six-digit number exhausts this operator alone; group B can still go on. Asking for
    // the next one now throws instead of giving a seventh digit.
    Documento("999999", 1, 0);
    EXPECT_TRUE(LimiteProgressivoRaggiunto(c.ctx(), "Z", "9001"));
    EXPECT_FALSE(LimiteProgressivoRaggiunto(c.ctx(), "B", "9001"));
    EXPECT_THROW(ProssimoProgressivo(c.ctx()), platform::Errore);
}

TEST_F(ServizioGiustificativi, NumerazioneDellInteraTabella)
{
    EXPECT_EQ(ProssimoProgrGiustificativo(db()), "000001");
    Documento("000000", 3, 0);
    EXPECT_EQ(ProssimoProgrGiustificativo(db()), "000001");
    // Another operator's highest number counts; the maximum is numeric, not textual.
    db().Esegui(QStringLiteral("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, "
                               "TipoGiustif) VALUES ('B', 12, '000123', 1), ('B', 12, '99', 1)"));
    // As text '99' would sort above '000123'. Compared as numbers the highest is 123, so the next
    // is 124, while the current operator, who has no row but 000000, still gets 000001.
    EXPECT_EQ(ProssimoProgrGiustificativo(db()), "000124");
    EXPECT_EQ(ProssimoProgressivo(c.ctx()), "000001");
    Documento("999999", 1, 0);
    try {
        ProssimoProgrGiustificativo(db());
        // Reached only if no exception came; without it the test would pass silently. The catch
        // then checks the error number, not just that something was thrown.
        ADD_FAILURE() << "a seventh digit was accepted";
    } catch (const platform::Errore& e) {
        EXPECT_EQ(e.Numero(), frame::ErroreProgressivoEsaurito);
    }
}

TEST_F(ServizioGiustificativi, DuplicatiPerTipoEConEsclusione)
{
    Documento("000001", 1, 10, "A'B%");
    // The editor's date 10/03/2024 has to match the stored 2024-03-10, so the search converts it
    // before comparing.
    EXPECT_TRUE(EsisteGiustificativoDuplicato(c.ctx(), 1, "A'B%", "10/03/2024", "01234567890", ""));
    // Another type is no duplicate; wildcards are plain characters.
    EXPECT_FALSE(EsisteGiustificativoDuplicato(c.ctx(), 3, "A'B%", "10/03/2024", "01234567890", ""));
    EXPECT_FALSE(EsisteGiustificativoDuplicato(c.ctx(), 1, "A'B_", "10/03/2024", "01234567890", ""));
    EXPECT_FALSE(EsisteGiustificativoDuplicato(c.ctx(), 1, "A'B%", "11/03/2024", "01234567890", ""));
    // The document itself is excluded, another's modification is a duplicate.
    EXPECT_FALSE(EsisteGiustificativoDuplicato(c.ctx(), 1, "A'B%", "10/03/2024", "01234567890", "000001"));
    EXPECT_TRUE(EsisteGiustificativoDuplicato(c.ctx(), 1, "A'B%", "10/03/2024", "01234567890", "000002"));

    Documento("000002", 2, 10, "", "2024-03-31", "RSSMRA80A01H501U");
    // For pay statements the three keys change meaning: tax code, month and partner, with group
    // and operator written together as Z9001. The row's number and date play no part.
    EXPECT_TRUE(EsisteGiustificativoDuplicato(c.ctx(), 2, "RSSMRA80A01H501U", "03/2024", "Z9001", ""));
    EXPECT_FALSE(EsisteGiustificativoDuplicato(c.ctx(), 2, "RSSMRA80A01H501U", "03/2024", "B12", ""));
    EXPECT_FALSE(EsisteGiustificativoDuplicato(c.ctx(), 2, "RSSMRA80A01H501U", "03/2024", "Z9001", "000002"));
    // A type without a duplicate rule finds nothing, whatever the keys.
    EXPECT_FALSE(EsisteGiustificativoDuplicato(c.ctx(), 5, "x", "y", "z", ""));
}

TEST_F(ServizioGiustificativi, SommeInCentesimiERimanenteDellaFattura)
{
    // The remainder is the total less shares and credit notes: 100.30 - (0.10 + 0.20) - 50 = 50.
    // The row starts with 100.30, so 50 can only come from the recomputation.
    Documento("000001", 1, 100.30);
    Quota("000001", 1, "2024-03-10", 1, 1, 0.10);
    Quota("000001", 1, "2024-03-10", 1, 2, 0.20);
    Documento("000002", 4, 50, "NC", "2024-03-11", "01234567890", "000001");
    EXPECT_DOUBLE_EQ(SommaQuoteParte(c.ctx(), "000001"), 0.30);
    EXPECT_DOUBLE_EQ(SommaNoteAccredito(c.ctx(), "000001"), 50);
    EXPECT_DOUBLE_EQ(SommaQuoteParte(c.ctx(), "000009"), 0);
    AggiornaImportoRimanenteFattura(c.ctx(), "000001");
    EXPECT_DOUBLE_EQ(
        Valore("SELECT ImportoRimanenteEuro FROM Giustificativi WHERE ProgrGiustificativo = '000001'")
            .toDouble(),
        50);
    // No such invoice: nothing is written.
    AggiornaImportoRimanenteFattura(c.ctx(), "000077");
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM Giustificativi").toInt(), 2);
}

TEST_F(ServizioGiustificativi, NuovoDocumentoConLaSedeDelFrontespizio)
{
    // The front page of the report supplies the address, telephone, fax and contact copied into a
    // new document's seat.
    Esegui(
        "INSERT INTO Rendiconti_Frontespizio_Sez3 (GrupOpe, Operatore, AnnGest, NumPratica, CodComAmmRend, "
        "CAPAmmRend, IndirAmmRend, PrefAmmRend, TelAmmRend, PrefFaxAmmRend, FaxAmmRend, RiferAmmRend, "
        "EmailAmmRend) VALUES ('Z', 9001, '2018', 'P1', 'ZZ0001', '00100', 'VIA UNO', '06', '123', '06', "
        "'456', 'ROSSI', 'a@b.example')");
    // The write must clear this flag once the document has a number; the checks below read it back
    // along with the saved number and type.
    c->NuovoGiustificativo = true;
    const QString numero = ScriviGiustificativo(c.ctx(), Fattura());
    EXPECT_EQ(numero, "000001");
    EXPECT_EQ(c->ProgrGiustificativoSalvato, "000001");
    EXPECT_EQ(c->TipoGiustificativoSalvato, "1 - Fattura");
    EXPECT_FALSE(c->NuovoGiustificativo);
    // The total is 100.10 + 22.20 = 122.30, and a new document has all of it left. Dates are
    // stored year first, an empty mask or amount becomes NULL, and each character of the line
    // break becomes a blank, hence two between the lines.
    EXPECT_EQ(
        Righe(
            "SELECT TipoGiustif, NumFattura, Data, MeseRiferimento, Riferimento, Riferimento_CodFisc, "
            "DataQuietanza, ImponibileTotEuro, IVATotEuro, AltriOneriEuro, ImportoTotaleEuro, "
            "ImportoRimanenteEuro, CodPag, AltroPag, Accredito_ProgrGiustificativo, Descrizione, "
            "GrupOpePartner, OperatorePartner, DenominazioneSede, CodComSede, CAPSede, IndirSede, PrefSede, "
            "TelSede, PrefFaxSede, FaxSede, RiferimentoSede, EmailSede FROM Giustificativi"),
        QStringList{"1|F'1%_|2024-03-10|<NULL>|FORNITORE|01234567890|<NULL>|100.1|22.2|<NULL>|122.3|122.3|1||"
                    "<NULL>|riga uno  riga due|Z|9001|ENTE|ZZ0001|00100|VIA UNO|06|123|06|456|ROSSI|"
                    "a@b.example"});
}

TEST_F(ServizioGiustificativi, SenzaFrontespizioSedeVuotaEModificaRicalcolaIlRimanente)
{
    DatiEditor d = Fattura();
    ScriviGiustificativo(c.ctx(), d);
    // With no front page the seat columns stay NULL and the document is saved all the same.
    EXPECT_EQ(Righe("SELECT CodComSede, IndirSede FROM Giustificativi"), QStringList{"<NULL>|<NULL>"});
    // The share is added after the first save, so the update has to subtract it from the new
    // total: 200 - 20 = 180.
    Quota("000001", 1, "2024-03-10", 1, 1, 20.00);
    d.nuovo = false;
    d.progr = "000001";
    d.imponibile = "200,00";
    d.iva = "0,00";
    d.altriOneri = "0,00";
    EXPECT_EQ(ScriviGiustificativo(c.ctx(), d), "000001");
    EXPECT_EQ(Righe("SELECT ImportoTotaleEuro, ImportoRimanenteEuro, GrupOpePartner FROM Giustificativi"),
              QStringList{"200|180|Z"});
    // A row that is no longer there is not written.
    d.progr = "000005";
    // The empty result tells the caller that no row was updated. The count proves that the write
    // does not fall back to inserting one.
    EXPECT_EQ(ScriviGiustificativo(c.ctx(), d), "");
    EXPECT_EQ(Valore("SELECT COUNT(*) FROM Giustificativi").toInt(), 1);
}

TEST_F(ServizioGiustificativi, NotaSpostataRicalcolaEntrambeLeFatture)
{
    Documento("000001", 1, 100);
    Documento("000002", 1, 80);
    DatiEditor n = Fattura();
    n.tipo = "4 - Nota di accredito";
    n.numFatturaRif = "N1";
    n.chiaveFatturaRif = "000001";
    n.imponibile = "30,00";
    n.iva = "";
    ScriviGiustificativo(c.ctx(), n);
    // The note takes 30 from its invoice, 100 - 30 = 70, and keeps its own total as its remainder.
    EXPECT_EQ(Righe("SELECT ProgrGiustificativo, ImportoRimanenteEuro FROM Giustificativi ORDER BY 1"),
              (QStringList{"000001|70", "000002|80", "000003|30"}));
    n.nuovo = false;
    n.progr = "000003";
    // The key loaded with the note must still name the old invoice, since both are recomputed:
    // 000001 gets its 30 back and 000002 drops to 80 - 30 = 50.
    n.fatturaRifCaricata = "000001";
    n.chiaveFatturaRif = "000002";
    ScriviGiustificativo(c.ctx(), n);
    EXPECT_EQ(Righe("SELECT ProgrGiustificativo, ImportoRimanenteEuro FROM Giustificativi ORDER BY 1"),
              (QStringList{"000001|100", "000002|50", "000003|30"}));
}

TEST_F(ServizioGiustificativi, ScritturaFallitaNonLasciaNulla)
{
    Documento("000001", 1, 100);
    DatiEditor n = Fattura();
    n.tipo = "4 - Nota di accredito";
    n.chiaveFatturaRif = "000001";
    // The invoice's recomputation fails inside the transaction: the note is not kept.
    Esegui("CREATE TRIGGER Blocca BEFORE UPDATE OF ImportoRimanenteEuro ON Giustificativi "
           "WHEN NEW.ProgrGiustificativo = '000001' BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
    EXPECT_THROW(ScriviGiustificativo(c.ctx(), n), platform::Errore);
    EXPECT_EQ(Righe("SELECT ProgrGiustificativo, ImportoRimanenteEuro FROM Giustificativi"),
              QStringList{"000001|100"});
}

TEST_F(ServizioGiustificativi, VistaDaOgniDocumentoUnaVoltaConDecodificheVuote)
{
    Documento("000001", 1, 10);
    Documento("000002", 4, 5, "NC", "2024-03-11", "01234567890", "000009");
    // Type, payment and comune have no matching entry, and the credit note above points to an
    // absent invoice. The view must still return each row once, with NULL in the columns it cannot
    // decode; an inner join would drop them.
    Esegui("INSERT INTO Giustificativi (GrupOpe, Operatore, ProgrGiustificativo, TipoGiustif, CodPag, "
           "CodComSede) "
           "VALUES ('Z', 9001, '000003', 9, 77, 'XX9999')");
    EXPECT_EQ(Righe("SELECT ProgrGiustificativo, Descr IS NULL, DesPagVideo IS NULL, Denominazione IS NULL, "
                    "Accredito_NumFattura IS NULL FROM Qry_Giustificativi ORDER BY ProgrGiustificativo"),
              (QStringList{"000001|0|1|1|1", "000002|0|1|1|1", "000003|1|1|1|1"}));
}
