#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

namespace home {

// The province logos of the home window and of the windows that head a project: one picture per
// province of the region, read from "<code>.gif" in the program folder when it is first asked for. A code outside the set, or an empty one, has no logo.
class ImmaginiProv
{
public:
    explicit ImmaginiProv(QString cartellaProgramma) : m_cartella(std::move(cartellaProgramma)) {}

    static const QStringList& Province();
    // The logo of the province; a null picture when there is none.
    QPixmap Logo(const QString& provincia);
    // Lets the pictures go; the next use reads the files again.
    void Scarica();

private:
    void Carica();

    QString m_cartella;
    bool m_caricate = false;
    QList<QPixmap> m_loghi;
};

} // namespace home
