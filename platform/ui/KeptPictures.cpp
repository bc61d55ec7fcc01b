#include "platform/ui/KeptPictures.h"

#include "platform/ui/FreedMemory.h"

#include <QCache>

#include <algorithm>

namespace kairu::ui {

namespace {

// As much as Qt's own pixmap cache keeps.
constexpr int keptKilobytes = 10 * 1024;

QCache<QString, QPixmap>& keptPictures()
{
    static QCache<QString, QPixmap> cache(keptKilobytes);
    return cache;
}

int kilobytes(const QPixmap& picture)
{
    return int((qint64(picture.width()) * picture.height() * picture.depth() / 8 + 1023) / 1024);
}

} // namespace

bool findKeptPicture(const QString& key, QPixmap* picture)
{
    const QPixmap* kept = keptPictures().object(key);
    if (!kept)
        return false;
    *picture = *kept;
    return true;
}

void keepPicture(const QString& key, const QPixmap& picture)
{
    // One larger than the whole cache is not kept (QCache deletes it).
    keptPictures().insert(key, new QPixmap(picture), std::max(1, kilobytes(picture)));
}

void releaseKeptPictureCache()
{
    keptPictures().clear();
}

} // namespace kairu::ui
