/*
 * Holds the catalogue as a tree of heap nodes, objectives under a hidden root and actions under
 * their objective, and serves it to Qt's views. Carica builds the objectives with a placeholder
 * child and keeps the stored answers aside by code; CaricaAzioni later swaps the placeholder for
 * the real actions and copies the answers into their rows. From then on the row is what counts for
 * a loaded action, while the kept answers speak for actions not loaded yet. Code that clears or
 * compares answers therefore has to treat both places. Model indexes carry a raw pointer to their
 * node, so they are valid only while that node exists.
 */
#include "questionnaires/ui/ModelloObiettivi.h"

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace questionnaires {

// A node owns its children, and padre is a plain pointer back that owns nothing. Nodes live on the
// heap, so their addresses hold when the vector around them is moved or grows; the indexes handed
// to Qt rely on that.
struct ModelloObiettivi::Nodo
{
    RigaGriglia riga;
    // Key of the catalogue entry; an action belongs to the objective whose pk equals its fkPk.
    qint64 pk = 0;
    // Set by CaricaAzioni, also when the objective turns out to have no actions.
    bool caricato = false;
    Nodo* padre = nullptr;
    std::vector<std::unique_ptr<Nodo>> figli;

    // Place among the parent's children, found by a linear search on each call, so no stored
    // number can go stale when rows are replaced. The root gives 0.
    int Posizione() const
    {
        if (padre == nullptr) {
            return 0;
        }
        for (std::size_t i = 0; i < padre->figli.size(); ++i) {
            if (padre->figli[i].get() == this) {
                return static_cast<int>(i);
            }
        }
        return 0;
    }
};

namespace {

// A white square with a two-pixel black border, ticked for "1".
QIcon IconaSegno(bool spuntato)
{
    QPixmap immagine(16, 16);
    immagine.fill(Qt::white);
    QPainter pittore(&immagine);
    pittore.setPen(QPen(Qt::black, 2));
    pittore.drawRect(1, 1, 14, 14);
    if (spuntato) {
        pittore.setPen(QPen(Qt::black, 2));
        pittore.drawLine(4, 8, 7, 11);
        pittore.drawLine(7, 11, 12, 4);
    }
    return QIcon(immagine);
}

} // namespace

ModelloObiettivi::ModelloObiettivi(QObject* parent)
    : QAbstractItemModel(parent), m_radice(std::make_unique<Nodo>())
{}

// Defined here because destroying the unique_ptr to Nodo needs the complete type, which the header
// only declares.
ModelloObiettivi::~ModelloObiettivi() = default;

// The pointer leads into m_catalogo and stops being valid when Carica replaces the catalogue. An
// unknown code gives nullptr.
const VoceCatalogo* ModelloObiettivi::Voce(const QString& codice) const
{
    for (const VoceCatalogo& v : m_catalogo) {
        if (v.codice == codice) {
            return &v;
        }
    }
    return nullptr;
}

const QString& ModelloObiettivi::ValoreDi(const RispostaGriglia& risposta) const
{
    return m_finale ? risposta.valComboF : risposta.valCombo;
}

void ModelloObiettivi::SvuotaValori()
{
    for (const auto& obiettivo : m_radice->figli) {
        obiettivo->riga.valore.clear();
        Cambiato(obiettivo.get());
        for (const auto& figlio : obiettivo->figli) {
            figlio->riga.valore.clear();
            Cambiato(figlio.get());
        }
    }
    // The answers of actions not loaded yet lose their value too.
    for (auto& [codice, risposta] : m_risposte) {
        (m_finale ? risposta.valComboF : risposta.valCombo).clear();
    }
}

bool ModelloObiettivi::EnAzione(const QString& codice) const
{
    const VoceCatalogo* v = Voce(codice);
    // An entry with a parent key is an action and one without is an objective; a code not in the
    // catalogue counts as neither.
    return v != nullptr && v->fkPk.has_value();
}

bool ModelloObiettivi::EnTipoA(const QString& codice) const
{
    const VoceCatalogo* v = Voce(codice);
    return v != nullptr && v->tipoA;
}

void ModelloObiettivi::Carica(std::vector<VoceCatalogo> catalogo,
                              const std::vector<RispostaGriglia>& risposte)
{
    beginResetModel();
    m_catalogo = std::move(catalogo);
    m_risposte.clear();
    for (const RispostaGriglia& r : risposte) {
        // emplace keeps the first answer when a code appears twice and ignores the later ones.
        m_risposte.emplace(r.codice, r);
    }
    m_radice = std::make_unique<Nodo>();
    for (const VoceCatalogo& v : m_catalogo) {
        // Actions are skipped here and wait in m_catalogo until CaricaAzioni looks for them.
        if (v.fkPk.has_value()) {
            continue;
        }
        auto obiettivo = std::make_unique<Nodo>();
        obiettivo->riga = {1, v.codice, QString(), v.descrizione, QString(), v.tipoA};
        obiettivo->pk = v.pk;
        obiettivo->padre = m_radice.get();
        // The placeholder gives the objective a child, without which the view would offer nothing
        // to expand and the load would never be triggered that way.
        auto segnaposto = std::make_unique<Nodo>();
        segnaposto->riga.codice = kDaCaricare;
        segnaposto->padre = obiettivo.get();
        obiettivo->figli.push_back(std::move(segnaposto));
        m_radice->figli.push_back(std::move(obiettivo));
    }
    endResetModel();
}

bool ModelloObiettivi::AzioniCaricate(const QModelIndex& obiettivo) const
{
    const Nodo* nodo = NodoDi(obiettivo);
    // An invalid index or a row that is not an objective counts as loaded, so the caller does not
    // try to load it.
    return nodo == nullptr || nodo->riga.livello != 1 || nodo->caricato;
}

bool ModelloObiettivi::CaricaAzioni(const QModelIndex& obiettivo)
{
    Nodo* nodo = NodoDi(obiettivo);
    if (nodo == nullptr || nodo->riga.livello != 1 || nodo->caricato) {
        return false;
    }
    const QModelIndex padre = IndiceDi(nodo, 0);
    // Marked before the row signals go out, so a slot that calls back into this method returns at
    // once instead of loading twice.
    nodo->caricato = true;
    if (!nodo->figli.empty()) {
        beginRemoveRows(padre, 0, static_cast<int>(nodo->figli.size()) - 1);
        nodo->figli.clear();
        endRemoveRows();
    }
    // The new rows are gathered aside because the tree may change only between the begin and end
    // calls, and beginInsertRows needs their number first: three actions are announced as rows 0
    // to 2. With none the announcement is skipped, as its last row would be -1.
    std::vector<std::unique_ptr<Nodo>> azioni;
    for (const VoceCatalogo& v : m_catalogo) {
        if (!v.fkPk.has_value() || *v.fkPk != nodo->pk) {
            continue;
        }
        auto azione = std::make_unique<Nodo>();
        azione->pk = v.pk;
        azione->padre = nodo;
        azione->riga = {2, v.codice, QStringLiteral("0"), v.descrizione, QString(), v.tipoA};
        // The mark comes from the mere presence of a stored answer, even one with an empty value.
        // ValoreDi picks the value at this moment, so ImpostaFinale has to be called before the
        // actions are loaded.
        if (auto trovata = m_risposte.find(v.codice); trovata != m_risposte.end()) {
            azione->riga.segno = QStringLiteral("1");
            azione->riga.valore = ValoreDi(trovata->second);
            if (v.tipoA) {
                azione->riga.descrizione = trovata->second.descrizione;
            }
        }
        azioni.push_back(std::move(azione));
    }
    if (!azioni.empty()) {
        beginInsertRows(padre, 0, static_cast<int>(azioni.size()) - 1);
        nodo->figli = std::move(azioni);
        endInsertRows();
    }
    return true;
}

std::vector<RigaGriglia> ModelloObiettivi::Righe() const
{
    std::vector<RigaGriglia> righe;
    for (const auto& obiettivo : m_radice->figli) {
        righe.push_back(obiettivo->riga);
        for (const auto& figlio : obiettivo->figli) {
            righe.push_back(figlio->riga);
        }
    }
    return righe;
}

// Rows are numbered from 0 through the whole tree, each objective followed by its children,
// collapsed or not. Placeholders count too, so numbers shift on loading: with two unloaded
// objectives the second is row 2, and once the first has loaded three actions it is row 4. A
// number outside the tree gives an invalid index.
QModelIndex ModelloObiettivi::IndiceRiga(int riga, int colonna) const
{
    int n = 0;
    for (const auto& obiettivo : m_radice->figli) {
        if (n++ == riga) {
            return IndiceDi(obiettivo.get(), colonna);
        }
        for (const auto& figlio : obiettivo->figli) {
            if (n++ == riga) {
                return IndiceDi(figlio.get(), colonna);
            }
        }
    }
    return {};
}

int ModelloObiettivi::NumeroRiga(const QModelIndex& indice) const
{
    // An invalid index gives a null pointer here, which matches no node and ends in -1.
    const Nodo* cercato = NodoDi(indice);
    int n = 0;
    for (const auto& obiettivo : m_radice->figli) {
        if (obiettivo.get() == cercato) {
            return n;
        }
        ++n;
        for (const auto& figlio : obiettivo->figli) {
            if (figlio.get() == cercato) {
                return n;
            }
            ++n;
        }
    }
    return -1;
}

// Returns a copy, so later changes to the model do not reach it. An invalid index gives a default
// row.
RigaGriglia ModelloObiettivi::Riga(const QModelIndex& indice) const
{
    const Nodo* nodo = NodoDi(indice);
    return nodo != nullptr ? nodo->riga : RigaGriglia{};
}

QModelIndex ModelloObiettivi::TrovaObiettivo(const QString& codice) const
{
    for (const auto& obiettivo : m_radice->figli) {
        if (obiettivo->riga.codice == codice) {
            return IndiceDi(obiettivo.get(), 0);
        }
    }
    return {};
}

void ModelloObiettivi::Cambiato(Nodo* nodo)
{
    // The whole row is announced, columns 0 to 3, because one field can affect several cells: the
    // mark also decides whether the description can be edited.
    emit dataChanged(IndiceDi(nodo, 0), IndiceDi(nodo, NumeroColonne - 1));
}

void ModelloObiettivi::ImpostaSegno(const QModelIndex& indice, const QString& segno)
{
    if (Nodo* nodo = NodoDi(indice); nodo != nullptr) {
        nodo->riga.segno = segno;
        Cambiato(nodo);
    }
}

void ModelloObiettivi::ImpostaValore(const QModelIndex& indice, const QString& valore)
{
    if (Nodo* nodo = NodoDi(indice); nodo != nullptr) {
        nodo->riga.valore = valore;
        Cambiato(nodo);
    }
}

void ModelloObiettivi::ImpostaDescrizione(const QModelIndex& indice, const QString& descrizione)
{
    if (Nodo* nodo = NodoDi(indice); nodo != nullptr) {
        nodo->riga.descrizione = descrizione;
        Cambiato(nodo);
    }
}

void ModelloObiettivi::AzzeraRisposte(const QModelIndex& daSpuntare)
{
    // The kept answers go first; otherwise an objective expanded later would bring the deleted
    // ones back as ticked rows.
    m_risposte.clear();
    Nodo* scelto = NodoDi(daSpuntare);
    for (const auto& obiettivo : m_radice->figli) {
        for (const auto& figlio : obiettivo->figli) {
            RigaGriglia& r = figlio->riga;
            if (r.livello != 2) {
                continue;
            }
            r.valore.clear();
            if (r.segno == QLatin1String("1")) {
                r.segno = QStringLiteral("0");
            }
            if (r.tipoA) {
                r.descrizione = kAltroCatalogo;
            }
            // Done after the clearing, so the chosen row ends up ticked whatever its mark was
            // before. An invalid index gives a null pointer and ticks nothing.
            if (figlio.get() == scelto) {
                r.segno = QStringLiteral("1");
            }
        }
    }
    if (!m_radice->figli.empty()) {
        // A dataChanged range must lie under a single parent, so the objectives are announced
        // together and then the children of each objective separately.
        emit dataChanged(index(0, 0), index(rowCount() - 1, NumeroColonne - 1));
        for (int i = 0; i < rowCount(); ++i) {
            const QModelIndex padre = index(i, 0);
            if (rowCount(padre) > 0) {
                emit dataChanged(index(0, 0, padre), index(rowCount(padre) - 1, NumeroColonne - 1, padre));
            }
        }
    }
}

QString ModelloObiettivi::Istantanea() const
{
    // The map sorts the lines by code, so the text does not depend on catalogue order or on which
    // objectives are loaded.
    std::map<QString, QString> righe;
    auto aggiungi = [&righe](const QString& codice, const QString& segno, const QString& descrizione,
                             const QString& valore) {
        righe[codice] =
            codice + QLatin1Char('\t') + segno + QLatin1Char('\t') + descrizione + QLatin1Char('\t') + valore;
    };
    for (const auto& obiettivo : m_radice->figli) {
        // A loaded objective is read from its rows, since edits made there are not written back to
        // m_risposte. An action that is unticked and has no value leaves no line.
        if (obiettivo->caricato) {
            for (const auto& figlio : obiettivo->figli) {
                const RigaGriglia& r = figlio->riga;
                if (r.segno == QLatin1String("1") || !r.valore.isEmpty()) {
                    aggiungi(r.codice, r.segno, r.descrizione, r.valore);
                }
            }
            continue;
        }
        // Stored answers of an objective not expanded yet, as its expansion will show them.
        for (const VoceCatalogo& v : m_catalogo) {
            if (!v.fkPk.has_value() || *v.fkPk != obiettivo->pk) {
                continue;
            }
            if (auto trovata = m_risposte.find(v.codice); trovata != m_risposte.end()) {
                // These are the same fields CaricaAzioni would put in the row, so merely expanding
                // an objective leaves the text unchanged and does not look like an edit.
                aggiungi(v.codice, QStringLiteral("1"), v.tipoA ? trovata->second.descrizione : v.descrizione,
                         ValoreDi(trovata->second));
            }
        }
    }
    QString testo;
    for (const auto& [codice, riga] : righe) {
        testo += riga + QLatin1Char('\n');
    }
    return testo;
}

// The stored pointer is trusted once the index is known to belong to this model. An index kept
// from before Carica, or one of a removed placeholder, refers to a destroyed node and must not be
// passed in.
ModelloObiettivi::Nodo* ModelloObiettivi::NodoDi(const QModelIndex& indice) const
{
    if (!indice.isValid() || indice.model() != this) {
        return nullptr;
    }
    return static_cast<Nodo*>(indice.internalPointer());
}

QModelIndex ModelloObiettivi::IndiceDi(Nodo* nodo, int colonna) const
{
    // Qt represents the root by an invalid index, so the hidden root node is never given one of
    // its own.
    if (nodo == nullptr || nodo == m_radice.get()) {
        return {};
    }
    return createIndex(nodo->Posizione(), colonna, nodo);
}

QModelIndex ModelloObiettivi::index(int row, int column, const QModelIndex& parent) const
{
    if (column < 0 || column >= NumeroColonne || row < 0) {
        return {};
    }
    const Nodo* padre = parent.isValid() ? NodoDi(parent) : m_radice.get();
    // Children hang from column 0 only, which is what Qt's views expect; rowCount applies the same
    // rule. An invalid parent has column -1 and passes.
    if (padre == nullptr || parent.column() > 0 || row >= static_cast<int>(padre->figli.size())) {
        return {};
    }
    return createIndex(row, column, padre->figli[row].get());
}

QModelIndex ModelloObiettivi::parent(const QModelIndex& child) const
{
    const Nodo* nodo = NodoDi(child);
    if (nodo == nullptr || nodo->padre == nullptr || nodo->padre == m_radice.get()) {
        return {};
    }
    // The parent is given in column 0, matching the column under which index and rowCount report
    // children.
    return IndiceDi(nodo->padre, 0);
}

int ModelloObiettivi::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0) {
        return 0;
    }
    const Nodo* nodo = parent.isValid() ? NodoDi(parent) : m_radice.get();
    return nodo != nullptr ? static_cast<int>(nodo->figli.size()) : 0;
}

int ModelloObiettivi::columnCount(const QModelIndex&) const
{
    return NumeroColonne;
}

QVariant ModelloObiettivi::data(const QModelIndex& index, int role) const
{
    const Nodo* nodo = NodoDi(index);
    if (nodo == nullptr) {
        return {};
    }
    const RigaGriglia& r = nodo->riga;
    switch (role) {
    case Qt::DisplayRole:
    // Sharing the case with the display text makes the editor open on the current description.
    case Qt::EditRole:
        switch (index.column()) {
        case ColCodice:
            return r.codice;
        case ColDescrizione:
            return r.descrizione;
        case ColValore:
            return r.valore;
        default:
            return {};
        }
    case Qt::DecorationRole:
        if (index.column() == ColSegno && r.livello == 2) {
            // Built at the first request and reused afterwards; a static at file level would
            // create pixmaps before the application object exists.
            static const QIcon spuntato = IconaSegno(true);
            static const QIcon vuoto = IconaSegno(false);
            return Spuntata(r) ? spuntato : vuoto;
        }
        return {};
    case Qt::BackgroundRole:
        if (index.column() == ColDescrizione && r.livello == 2 && r.tipoA) {
            return QColor(0, 255, 255);
        }
        return {};
    case Qt::ToolTipRole:
        return index.column() == ColDescrizione ? QVariant(r.descrizione) : QVariant();
    case SegnoRole:
        return r.segno;
    default:
        return {};
    }
}

bool ModelloObiettivi::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Relying on flags keeps one rule for what can be written: a locked grid or an unticked action
    // is refused here too. ImpostaDescrizione then sends the change signal that setData owes the
    // views.
    if (role != Qt::EditRole || index.column() != ColDescrizione || !(flags(index) & Qt::ItemIsEditable)) {
        return false;
    }
    ImpostaDescrizione(index, value.toString());
    return true;
}

Qt::ItemFlags ModelloObiettivi::flags(const QModelIndex& index) const
{
    const Nodo* nodo = NodoDi(index);
    if (nodo == nullptr) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The operator writes the description of an "Altro" action only while it is ticked.
    if (!m_bloccata && index.column() == ColDescrizione && nodo->riga.livello == 2 && nodo->riga.tipoA &&
        Spuntata(nodo->riga)) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

QVariant ModelloObiettivi::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case ColCodice:
        return QStringLiteral("Codice");
    case ColDescrizione:
        return QStringLiteral("Descrizione") + QString(60, QLatin1Char(' '));
    case ColValore:
        return QStringLiteral("Valore");
    default:
        // The mark column ends here with an empty heading; the base class would show its number
        // instead.
        return QString();
    }
}

} // namespace questionnaires
