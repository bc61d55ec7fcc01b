#include "app/automation/types/URLParams.h"

namespace kairu {

QString queryItemName(QStringView encodedItem)
{
    const qsizetype equals = encodedItem.indexOf(u'=');
    return QUrl::fromPercentEncoding(encodedItem.left(equals < 0 ? encodedItem.size() : equals).toUtf8());
}

QHash<QString, QString> urlParams(const QUrl& url)
{
    QHash<QString, QString> params;
    if (!url.hasQuery())
        return params;
    // Split by hand: the encoded text keeps "%26" and "%3D" apart from the separators, and nothing turns a
    // "+" into a blank.
    const QString query = url.query(QUrl::FullyEncoded);
    for (const QStringView item : QStringView(query).split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = item.indexOf(u'=');
        const QString name = queryItemName(item);
        if (equals < 0)
            params.remove(name);
        else
            params.insert(name, QUrl::fromPercentEncoding(item.mid(equals + 1).toUtf8()));
    }
    return params;
}

} // namespace kairu
