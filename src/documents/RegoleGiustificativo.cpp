/*
 * Checks the editor's texts for an expense document and builds its displayed total.
 * VerificaGiustificativo walks the rules in a fixed order and returns at the first refusal, built
 * by Rifiuta with the rule's code, message, title and control name. The small parsers above it
 * turn list texts, masked dates and typed amounts into values, and sums are made and compared in
 * cents. The order matters: amounts are proved readable before SommaImporti adds them, because
 * that sum passes over a text it cannot read. What depends on other stored documents is asked
 * through the callbacks of FontiRegole, so no query is made here.
 */
#include "documents/RegoleGiustificativo.h"

#include <QDate>

#include "frame/Formattazione.h"
#include "frame/RegoleFiltri.h"
#include "platform/Centesimi.h"

namespace documents {

namespace {

const QString Verifica = QStringLiteral("Verifica Dati");
const QString VerificaMinuscolo = QStringLiteral("Verifica dati");
const QString FormatoImporto = QStringLiteral("###,##0.00");

// An empty text gives false, so callers need no separate test for it. The comparison with '0' to
// '9' admits ASCII digits only, where QChar's own digit test would also take digits of other
// scripts.
bool SoloCifre(const QString& testo)
{
    if (testo.isEmpty()) {
        return false;
    }
    for (const QChar c : testo) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

// Upper-case ASCII only: a lower-case or accented letter fails, and with it the tax code that
// holds it.
bool Lettera(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

bool Cifra(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A masked date box's text as a date "dd/mm/yyyy" of 1900 or later; invalid otherwise.
QDate DataMaschera(const QString& testo)
{
    const QString pulito = testo.trimmed();
    // The length is tested first, so that positions 2 and 5 exist when they are read. "5/3/2024"
    // has 8 characters and is refused here, before any date parsing.
    if (pulito.size() != 10 || pulito[2] != QLatin1Char('/') || pulito[5] != QLatin1Char('/')) {
        return {};
    }
    // The parser answers with a QVariant; a result of any type other than QDate counts as no date
    // at all.
    const QVariant valore = frame::LeggiData(pulito);
    if (valore.typeId() != QMetaType::QDate) {
        return {};
    }
    const QDate data = valore.toDate();
    // The year limit is the one ControllaMeseAnno applies to payslips: 31/12/1899 comes back
    // invalid, 01/01/1900 is kept.
    return data.isValid() && data.year() >= 1900 ? data : QDate();
}

ControlloGiustificativo Rifiuta(const char* regola, const QString& messaggio, const QString& titolo,
                                const char* campo)
{
    return {EsitoRegole::Rifiutato,
            Rifiuto{QString::fromLatin1(regola), messaggio, titolo, QString::fromLatin1(campo)}};
}

} // namespace

// Two characters are enough for a one-digit or two-digit code: "1 - FATTURE" gives "1 ", trimmed
// to "1", so 1. A text that does not start with a number gives 0, which matches none of the type
// constants, so the type-specific rules are passed over.
int CodiceTipo(const QString& testoTipo)
{
    return testoTipo.left(2).trimmed().toInt();
}

// The cut is at the first "-", so a description may hold further dashes: "1 - FATTURE" gives
// "FATTURE". Without a dash the result is empty.
QString DescrizioneTipo(const QString& testoTipo)
{
    const qsizetype trattino = testoTipo.indexOf(QLatin1Char('-'));
    return trattino < 0 ? QString() : testoTipo.mid(trattino + 1).trimmed();
}

// Unlike DescrizioneTipo, a text without a dash is returned whole, so a bare code still works. The
// code stays text and is compared as text by rule 10.
QString CodicePagamento(const QString& testoPagamento)
{
    return testoPagamento.section(QLatin1Char('-'), 0, 0).trimmed();
}

// Both forms of an untouched box count as empty. A partly typed date such as "12/__/____" does
// not, and so is reported as invalid rather than missing.
bool DataVuota(const QString& testo)
{
    return testo.isEmpty() || testo == QLatin1String("__/__/____");
}

double LeggiImporto(const QString& testo, bool* ok)
{
    // A number beyond the amounts' range would overflow the sums in cents.
    if (!frame::VerificaIntervallo(testo, frame::IntervalloImporto(QString())).isEmpty()) {
        // ok may be null, its default, when the caller does not need to tell a refused text from a
        // real 0.
        if (ok) {
            *ok = false;
        }
        return 0.0;
    }
    return frame::LeggiNumeroDigitato(testo, ok);
}

// The length chooses the format. Only the shape is examined: the check character of a 16-character
// code is not computed.
bool ControllaCodiceFiscale(const QString& testo)
{
    if (testo.size() == 16) {
        for (int i = 0; i < 16; ++i) {
            const QChar c = testo[i];
            const int posizione = i + 1;
            // Positions count from 1. Letters are required at 1 to 6, 9, 12 and 16; the others
            // take a letter or a digit, since official codes may replace digits with letters to
            // tell apart people whose codes would coincide. "ABCDEF00A00A000A" passes, while a
            // digit in position 9 fails.
            const bool soloLettera = posizione <= 6 || posizione == 9 || posizione == 12 || posizione == 16;
            if (soloLettera ? !Lettera(c) : !(Lettera(c) || Cifra(c))) {
                return false;
            }
        }
        return true;
    }
    if (testo.size() == 11) {
        for (const QChar c : testo) {
            if (c.isLetter()) {
                return false;
            }
        }
        return true;
    }
    return false;
}

// The length test makes the slash and the two cuts reliable: "03/2024" splits into "03" and
// "2024", while "3/2024" has 6 characters and is refused.
bool ControllaMeseAnno(const QString& testo)
{
    if (testo.size() != 7 || testo[2] != QLatin1Char('/')) {
        return false;
    }
    const QString mese = testo.left(2);
    const QString anno = testo.right(4);
    // toInt ignores surrounding spaces, so without this test " 1/2024" would pass as January.
    if (!SoloCifre(mese) || !SoloCifre(anno)) {
        return false;
    }
    const int m = mese.toInt();
    return m >= 1 && m <= 12 && anno.toInt() >= 1900;
}

// Empty or unreadable amounts add nothing, so a total can be shown while the boxes are still
// incomplete: "100,00", "22,00" and "" give 122. A caller that must not lose an amount has to
// check each text first, as VerificaGiustificativo does.
double SommaImporti(const QString& imponibile, const QString& iva, const QString& altriOneri)
{
    // The platform:: prefix is needed: inside this namespace the bare name finds this function,
    // not the accumulator type.
    platform::SommaImporti somma;
    for (const QString* testo : {&imponibile, &iva, &altriOneri}) {
        bool ok = false;
        const double valore = LeggiImporto(*testo, &ok);
        if (ok) {
            somma.Aggiungi(valore);
        }
    }
    return somma.Valore();
}

QString CalcolaImportoTotale(const QString& imponibile, const QString& iva, const QString& altriOneri)
{
    return frame::FormattaImporto(SommaImporti(imponibile, iva, altriOneri), FormatoImporto);
}

// Preconditions: for a modification, progr and the stored values must be filled, and the callbacks
// of fonti must be set, since calling an empty std::function throws. The editor data comes by
// reference because empty charge boxes are filled on the way; a refusal from a later rule leaves
// those "0,00" in place.
ControlloGiustificativo VerificaGiustificativo(DatiEditor& d, const FontiRegole& fonti)
{
    // A partners' flat-rate document is kept as the rules made it.
    if (!d.nuovo && d.altroPagMemorizzato == AltroPagForfettario) {
        // This return comes before all rules, so a caller must treat Forfettario apart from
        // Valido: it carries no refusal, yet nothing was checked.
        return {EsitoRegole::Forfettario, std::nullopt};
    }
    const int tipo = CodiceTipo(d.tipo);
    // These three types are identified by number and date, and rule 16 looks for their duplicates
    // by them. A payslip is identified by its month instead, through rules 3 and 17.
    const bool tipo134 = tipo == TipoFattura || tipo == TipoAltroDocumento || tipo == TipoNotaAccredito;

    if (tipo134) {
        if (d.numFattura.trimmed().isEmpty()) {
            return Rifiuta("1", QStringLiteral("Inserire il Numero Documento."), Verifica, "txtNumFattura");
        }
        if (!DataMaschera(d.data).isValid()) {
            // The same invalid date gets one of two messages, depending on whether the box was
            // left untouched or holds something that is no acceptable date.
            if (DataVuota(d.data)) {
                return Rifiuta("2", QStringLiteral("Inserire la Data Documento"), VerificaMinuscolo,
                               "MaskData");
            }
            return Rifiuta("2b", QStringLiteral("E' stata indicata una Data Documento non valida"),
                           VerificaMinuscolo, "MaskData");
        }
    }
    if (tipo == TipoCedolino) {
        if (d.meseRif.trimmed().isEmpty()) {
            return Rifiuta("3", QStringLiteral("Inserire il Mese di Riferimento del cedolino."), Verifica,
                           "txtMeseRif");
        }
        if (!ControllaMeseAnno(d.meseRif)) {
            return Rifiuta(
                "3b", QStringLiteral("Il Mese di Riferimento del cedolino va indicato nel formato: mm/aaaa."),
                Verifica, "txtMeseRif");
        }
    }
    if (tipo == TipoNotaAccredito && d.numFatturaRif.isEmpty()) {
        return Rifiuta(
            "4",
            QStringLiteral("Indicare la Fattura di Riferimento della Nota di Accredito, selezionandola "
                           "dall'elenco che compare cliccando sul tasto 'Ricerca'"),
            Verifica, "cmdCercaFattura");
    }
    if (tipo == TipoAltroDocumento && d.descrizione.trimmed().isEmpty()) {
        return Rifiuta("5", QStringLiteral("Inserire la Descrizione del documento."), Verifica, "Txt_descr");
    }
    if (d.fornitore.trimmed().isEmpty()) {
        return Rifiuta("6",
                       QStringLiteral("Attenzione manca il Cognome/Nome o la Denominazione del Riferimento"),
                       VerificaMinuscolo, "txt_Fornitore");
    }
    const QString codFisc = d.codFisc.trimmed();
    if (codFisc.isEmpty()) {
        return Rifiuta("7", QStringLiteral("Attenzione manca il Cod.Fisc. / P.Iva del Riferimento"),
                       VerificaMinuscolo, "txtRiferimento_CodFisc");
    }
    // A text of digits alone is taken as a VAT number and must have 11 of them; anything else is
    // tested as a tax code. So "1234567890" gets the VAT message of rule 8, and 16 digits get it
    // too, not the tax-code message.
    if (SoloCifre(codFisc)) {
        if (codFisc.size() != 11) {
            return Rifiuta("8",
                           QStringLiteral("Attenzione: una partita iva deve essere composta di 11 cifre"),
                           VerificaMinuscolo, "txtRiferimento_CodFisc");
        }
    } else if (!ControllaCodiceFiscale(codFisc)) {
        return Rifiuta("8b",
                       QStringLiteral("Attenzione: formato del CODICE FISCALE del RIFERIMENTO non valido"),
                       VerificaMinuscolo, "txtRiferimento_CodFisc");
    }

    // A disabled box is left as it is; if empty, it is passed over by the format checks below and
    // adds nothing to the total.
    if (d.ivaAbilitata && d.iva.isEmpty()) {
        d.iva = QStringLiteral("0,00");
    }
    if (d.altriOneriAbilitati && d.altriOneri.isEmpty()) {
        d.altriOneri = QStringLiteral("0,00");
    }

    if (d.imponibile.isEmpty()) {
        return Rifiuta("9", QStringLiteral("Attenzione manca l'IMPONIBILE TOTALE del giustificativo"),
                       VerificaMinuscolo, "txtImponibileTotEuro");
    }
    // A number too large for its field is refused before it is read, under the box's label.
    struct Importo
    {
        // A reference into the editor data, valid because the array does not outlive this call. It
        // also means the loop sees the "0,00" just filled in.
        const QString& testo;
        QString nome;
        const char* campo;
    };
    const Importo importi[] = {
        {d.imponibile,
         tipo == TipoCedolino ? QStringLiteral("Costo Aziendale") : QStringLiteral("Imponibile totale"),
         "txtImponibileTotEuro"},
        {d.iva, QStringLiteral("IVA totale"), "txtIVATotEuro"},
        {d.altriOneri, QStringLiteral("Altri oneri"), "txtAltriOneriEuro"}};
    // The boxes are tried in screen-rule order, taxable amount first, so with several excessive
    // amounts the focus goes to the first of them. This pass must stay ahead of LeggiImporto,
    // which reports an excessive number and an unreadable text through the same ok = false.
    for (const Importo& importo : importi) {
        const QString troppo =
            frame::VerificaIntervallo(importo.testo, frame::IntervalloImporto(importo.nome));
        if (!troppo.isEmpty()) {
            return Rifiuta("9c", troppo, VerificaMinuscolo, importo.campo);
        }
    }
    // A pasted text that is not an amount is refused instead of being read as 0.
    const QString formatoNonValido = QStringLiteral("Formato dell'importo non valido");
    bool ok = false;
    const double imponibile = LeggiImporto(d.imponibile, &ok);
    if (!ok) {
        return Rifiuta("9a", formatoNonValido, VerificaMinuscolo, "txtImponibileTotEuro");
    }
    // Compared in cents, so that a typed fraction worth no whole cent is refused like a plain 0.
    if (platform::InCentesimi(imponibile) == 0) {
        return Rifiuta("9b",
                       QStringLiteral("Attenzione l'IMPONIBILE TOTALE del giustificativo non può essere 0"),
                       VerificaMinuscolo, "txtImponibileTotEuro");
    }
    if (!d.iva.isEmpty()) {
        LeggiImporto(d.iva, &ok);
        if (!ok) {
            return Rifiuta("9a", formatoNonValido, VerificaMinuscolo, "txtIVATotEuro");
        }
    }
    if (!d.altriOneri.isEmpty()) {
        LeggiImporto(d.altriOneri, &ok);
        if (!ok) {
            return Rifiuta("9a", formatoNonValido, VerificaMinuscolo, "txtAltriOneriEuro");
        }
    }

    // Code "5" is the payment method that needs a free text; the others may leave that box empty.
    if (CodicePagamento(d.codPag) == QLatin1String("5") && d.altroPag.isEmpty()) {
        return Rifiuta("10",
                       QStringLiteral("Per la modalità di pagamento selezionata è obbligatorio specificare "
                                      "qualcosa nel campo ALTRO."),
                       Verifica, "TxtAltroPag");
    }
    // The reserved text would make the document look like a flat-rate one.
    if (d.altroPag.trimmed().compare(AltroPagForfettario, Qt::CaseInsensitive) == 0) {
        // The comparison ignores case and outer spaces, so " non applicabile " is refused too. A
        // stored flat-rate document never gets this far, as the first test has already returned.
        return Rifiuta(
            "10b",
            QStringLiteral("Il testo \"NON APPLICABILE\" è riservato ai giustificativi della gestione "
                           "forfetaria dei costi indiretti. Specificare un testo diverso nel campo "
                           "ALTRO."),
            Verifica, "TxtAltroPag");
    }

    // By now each non-empty amount has been proved readable, so nothing is silently left out of
    // this total.
    const double totale = SommaImporti(d.imponibile, d.iva, d.altriOneri);
    double quoteParte = 0;
    // A new document has no stored number to ask about; its shares stay at 0. The value serves
    // rule 11 and rule 13.
    if (!d.nuovo) {
        quoteParte = fonti.sommaQuoteParte(d.progr);
    }
    if (!d.nuovo && (tipo == TipoFattura || tipo == TipoCedolino || tipo == TipoAltroDocumento)) {
        platform::SommaImporti assegnato;
        assegnato.Aggiungi(quoteParte);
        assegnato.Aggiungi(fonti.sommaNoteAccredito(d.progr));
        // The total may not fall below what is already assigned. With shares of 700,00 and credit
        // notes of 350,00 the sum is 1.050,00: a total of 1.000,00 is refused, one of exactly
        // 1.050,00 passes.
        if (assegnato.Centesimi() > platform::InCentesimi(totale)) {
            const QString messaggio =
                tipo == TipoFattura
                    ? QStringLiteral(
                          "La somma delle quote parte e delle eventuali note di accredito collegate a "
                          "questa fattura eccede l'IMPORTO TOTALE specificato per la stessa. Indicare "
                          "un importo pari almeno a E. ") +
                          frame::FormattaImporto(assegnato.Valore(), FormatoImporto)
                    : QStringLiteral("La somma delle quote parte che si riferiscono a questo giustificativo "
                                     "eccede l'IMPORTO TOTALE. Specificare un importo pari almeno a E. ") +
                          frame::FormattaImporto(quoteParte, FormatoImporto);
            return Rifiuta("11", messaggio, VerificaMinuscolo, "txtImponibileTotEuro");
        }
    }
    // An untouched payment date is allowed at this point; whether it may be missing is decided by
    // the next rule.
    if (!DataVuota(d.dataQuietanza) && !DataMaschera(d.dataQuietanza).isValid()) {
        return Rifiuta("12", QStringLiteral("E' stata indicata una data della quietanza non corretta"),
                       VerificaMinuscolo, "maskDataQuietanza");
    }
    // Once shares exist the payment date can be changed but not emptied.
    if (!d.nuovo && platform::InCentesimi(quoteParte) > 0 && DataVuota(d.dataQuietanza)) {
        return Rifiuta(
            "13",
            QStringLiteral("Non è possibile eliminare la data di quietanza in quanto per il giustificativo "
                           "in modifica risultano già assegnate una o più quote parte."),
            VerificaMinuscolo, "maskDataQuietanza");
    }
    if (tipo == TipoNotaAccredito) {
        // The stored total may be given back only if the note still points to the invoice it was
        // loaded with, whose remaining amount it has already reduced. Another invoice has not been
        // reduced by this note.
        const bool stessaFattura = !d.nuovo && d.chiaveFatturaRif == d.fatturaRifCaricata;
        platform::SommaImporti disponibile;
        disponibile.Aggiungi(d.importoRimanenteRif);
        if (stessaFattura) {
            disponibile.Aggiungi(d.totaleMemorizzato);
        }
        // Example for an unchanged invoice: 200,00 remaining plus 100,00 stored makes 300,00
        // available, so a note of 250,00 passes. Moved to another invoice with 200,00 remaining,
        // the same note is refused.
        if (disponibile.Centesimi() < platform::InCentesimi(totale)) {
            return Rifiuta(
                "14",
                QStringLiteral("L'importo della Nota di Accredito non può superare l'importo ancora non "
                               "assegnato della fattura di riferimento ( E. ") +
                    frame::FormattaImporto(disponibile.Valore(), FormatoImporto),
                VerificaMinuscolo, "txtImponibileTotEuro");
        }
    }
    // Only an insertion takes up a new number, so modifications stay possible when the limit is
    // reached.
    if (d.nuovo && fonti.limiteProgressivoRaggiunto()) {
        return Rifiuta(
            "15",
            QStringLiteral("Impossibile inserire un nuovo giustificativo. Raggiunto il limite di 999.999 "
                           "giustificativi per uno stesso Operatore.\n\rCancellare uno o più "
                           "giustificativi per poter effettuare nuovi inserimenti."),
            Verifica, "cmd_Annulla");
    }
    // A modified document is left out of the duplicate search; otherwise it would be found as a
    // duplicate of itself.
    const QString escluso = d.nuovo ? QString() : d.progr;
    const QString gia = QStringLiteral("E' stato già inserito un Giustificativo ") + DescrizioneTipo(d.tipo);
    if (tipo134 && fonti.esisteDuplicato(tipo, d.numFattura, d.data.trimmed(), codFisc, escluso)) {
        return Rifiuta(
            "16",
            gia + QStringLiteral(" con gli stessi Num.Documento, Data Documento e Cod.Fisc./P.IVA del "
                                 "Fornitore. Specificare valori diversi per una o più di queste "
                                 "informazioni."),
            Verifica, "txtNumFattura");
    }
    // The meaning of the three keys depends on the type: here they are tax code, month and holder,
    // where rule 16 passes number, date and tax code. The check does not run when
    // salvataggioPerSede is set.
    if (tipo == TipoCedolino && !d.salvataggioPerSede) {
        // The holder is group code and operator code joined without a separator, the form the
        // duplicate search must expect. A new payslip belongs to the current operator, a stored
        // one keeps its own holder.
        const QString intestatario =
            d.nuovo ? fonti.grupOpe + fonti.operatore : d.grupOpePartner + d.operatorePartner;
        if (fonti.esisteDuplicato(TipoCedolino, codFisc, d.meseRif, intestatario, escluso)) {
            return Rifiuta(
                "17",
                gia + QStringLiteral(" con gli stessi Cod.Fisc./P.IVA del Fornitore, Mese/Anno del "
                                     "Cedolino e Cod.Anagrafico dell'Intestatario/Emittente. Specificare "
                                     "valori diversi per una o più di queste informazioni."),
                Verifica, "txtRiferimento_CodFisc");
        }
    }
    // The default value means Valido with no refusal.
    return {};
}

} // namespace documents
