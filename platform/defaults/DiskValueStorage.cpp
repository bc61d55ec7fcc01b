/*
 * Builds the folder and file paths of values stored on disk and prints the storage failure line.
 */
#include "platform/defaults/DiskValueStorage.h"

#include <QStandardPaths>
#include <cstdio>

namespace kairu::diskstorage {

QString defaultFolder(const QString& bundleIdentifier)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + bundleIdentifier +
           QStringLiteral("/Default");
}

QString filePath(const QString& folder, StorageKey key)
{
    return folder + u'/' + toString(key) + QStringLiteral(".json");
}

void printStorageFailed()
{
    std::fputs("storage failed\n", stdout);
    // Piped output is usually buffered, so without this the line could appear late.
    std::fflush(stdout);
}

} // namespace kairu::diskstorage
