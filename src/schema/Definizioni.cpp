/*
 * Turns the program's table descriptions into SQLite statements and finds tables and fields by
 * name. SqlCreaTabella writes one line per field through SqlCampo, which takes the declared type
 * from SqlTipo and quotes names with Identificatore, then adds the key. Nothing here touches a
 * database; the only thing kept between calls is the list of all tables, built at first use.
 */
#include "schema/Definizioni.h"

namespace schema {

const std::vector<const Tabella*>& TutteLeTabelle()
{
    // Filled once, on the first call. The entries point into the vectors returned by the five area
    // functions, so those must stay alive and unchanged.
    static const std::vector<const Tabella*> tutte = [] {
        std::vector<const Tabella*> elenco;
        for (const auto* area : {&TabelleOperatore(), &TabelleControlli(), &TabelleStampa(),
                                 &TabelleRiferimento(), &TabelleLavoro()}) {
            for (const Tabella& tabella : *area) {
                elenco.push_back(&tabella);
            }
        }
        return elenco;
    }();
    return tutte;
}

const Tabella* TrovaTabella(const QString& nome)
{
    for (const Tabella* tabella : TutteLeTabelle()) {
        if (nome.compare(QLatin1String(tabella->nome), Qt::CaseInsensitive) == 0) {
            return tabella;
        }
    }
    return nullptr;
}

const Campo* TrovaCampo(const Tabella& tabella, const QString& nome)
{
    // The table's own fields are searched first and win if a name stands in both lists.
    for (const auto* elenco : {&tabella.campi, &tabella.aggiunti}) {
        for (const Campo& campo : *elenco) {
            if (nome.compare(QLatin1String(campo.nome), Qt::CaseInsensitive) == 0) {
                return &campo;
            }
        }
    }
    return nullptr;
}

QString Identificatore(const QString& nome)
{
    QString testo = nome;
    // A quote inside a name is doubled, as SQL asks: a"b becomes "a""b".
    testo.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + testo + QLatin1Char('"');
}

QString NomeSenzaMaiuscole(QString nome)
{
    // SQLite ignores case for ASCII letters only, so "CITTÀ" becomes "cittÀ" and not "città".
    for (QChar& carattere : nome) {
        if (carattere >= QLatin1Char('A') && carattere <= QLatin1Char('Z')) {
            carattere = QChar(carattere.unicode() + ('a' - 'A'));
        }
    }
    return nome;
}

QString SqlTipo(const Campo& campo)
{
    switch (campo.tipo) {
    case Tipo::Testo:
        return campo.dimensione > 0 ? QStringLiteral("TEXT(%1)").arg(campo.dimensione)
                                    : QStringLiteral("TEXT");
    case Tipo::Memo:
        return QStringLiteral("TEXT");
    case Tipo::Byte:
        return QStringLiteral("TINYINT");
    case Tipo::Intero:
        return QStringLiteral("SMALLINT");
    case Tipo::Lungo:
        return QStringLiteral("INTEGER");
    case Tipo::Contatore:
        // The key is part of the type here, which is why SqlCreaTabella writes no separate key for
        // a table with a counter.
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case Tipo::Doppio:
        return QStringLiteral("REAL");
    case Tipo::Numero:
        return QStringLiteral("NUMERIC");
    case Tipo::Data:
        return QStringLiteral("DATETIME");
    case Tipo::SiNo:
        return QStringLiteral("BOOLEAN");
    // Falls out to the empty string, and SqlCampo then writes the column without a type.
    case Tipo::Libero:
        break;
    }
    return QString();
}

// A required Testo field named Cod with size 6 becomes "Cod" TEXT(6) NOT NULL CHECK (length("Cod")
// <= 6).
QString SqlCampo(const Tabella& tabella, const Campo& campo)
{
    const QString nome = Identificatore(QLatin1String(campo.nome));
    QString riga = nome;
    const QString tipo = SqlTipo(campo);
    if (!tipo.isEmpty()) {
        riga += QLatin1Char(' ') + tipo;
    }
    // A key field must hold a value, as a primary index requires.
    if (campo.richiesto || tabella.chiave.contains(QLatin1String(campo.nome))) {
        // The key list is matched with regard to case, so its names must be spelled as in the
        // field list.
        riga += QStringLiteral(" NOT NULL");
    }
    // SQLite does not enforce the size in TEXT(n), so the check does it. NULL passes this check
    // and the ones below, because a CHECK fails only on a false result.
    if (campo.tipo == Tipo::Testo && campo.dimensione > 0) {
        riga += QStringLiteral(" CHECK (length(%1) <= %2)").arg(nome).arg(campo.dimensione);
    }
    if (!campo.vuotoAmmesso) {
        riga += QStringLiteral(" CHECK (%1 <> '')").arg(nome);
    }
    if (tabella.intervalli && campo.tipo == Tipo::Byte) {
        riga += QStringLiteral(" CHECK (%1 BETWEEN 0 AND 255)").arg(nome);
    }
    if (tabella.intervalli && campo.tipo == Tipo::Intero) {
        riga += QStringLiteral(" CHECK (%1 BETWEEN -32768 AND 32767)").arg(nome);
    }
    if (campo.predefinito != nullptr) {
        QString valore = QString::fromUtf8(campo.predefinito);
        // Quotes are doubled so that the value stays one literal.
        valore.replace(QLatin1Char('\''), QStringLiteral("''"));
        riga += QStringLiteral(" DEFAULT '%1'").arg(valore);
    }
    return riga;
}

QString SqlCreaTabella(const Tabella& tabella, bool conAggiunti)
{
    QStringList righe;
    bool contatore = false;
    for (const Campo& campo : tabella.campi) {
        // SQLite refuses a second primary key, so a counter among the own fields suppresses the
        // key line below.
        contatore = contatore || campo.tipo == Tipo::Contatore;
        righe << SqlCampo(tabella, campo);
    }
    if (conAggiunti) {
        // These come after the own fields but before the key, since table constraints must follow
        // all columns.
        for (const Campo& campo : tabella.aggiunti) {
            righe << SqlCampo(tabella, campo);
        }
    }
    if (!tabella.chiave.isEmpty() && !contatore) {
        QStringList campiChiave;
        for (const QString& campo : tabella.chiave) {
            campiChiave << Identificatore(campo);
        }
        QString vincolo;
        if (!tabella.nomeChiave.isEmpty()) {
            vincolo = QStringLiteral("CONSTRAINT %1 ").arg(Identificatore(tabella.nomeChiave));
        }
        righe << vincolo + QStringLiteral("PRIMARY KEY (%1)").arg(campiChiave.join(QStringLiteral(", ")));
    }
    return QStringLiteral("CREATE TABLE %1 (\n    %2\n)")
        .arg(Identificatore(QLatin1String(tabella.nome)), righe.join(QStringLiteral(",\n    ")));
}

} // namespace schema
