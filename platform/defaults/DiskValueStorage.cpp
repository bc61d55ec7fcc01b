#include "platform/defaults/DiskValueStorage.h"

#include "platform/files/PrivateFile.h"

#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <cstdio>

Q_LOGGING_CATEGORY(lcDiskStorage, "kairu.diskstorage")

namespace kairu::diskstorage {

namespace {

QString filePath(const QString& folder, StorageKey key)
{
    return folder + u'/' + toString(key) + QStringLiteral(".json");
}

} // namespace

QString defaultFolder(const QString& bundleIdentifier)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + bundleIdentifier +
           QStringLiteral("/Default");
}

tl::expected<QByteArray, QString> load(const QString& folder, StorageKey key)
{
    QFile file(filePath(folder, key));
    if (!file.open(QIODevice::ReadOnly))
        return tl::unexpected(file.errorString());
    return file.readAll();
}

tl::expected<void, QString> store(const QString& folder, StorageKey key, const QByteArray& bytes,
                                  const std::function<bool(const QByteArray&)>& decodes)
{
    const QString path = filePath(folder, key);
    QFile present(path);
    if (present.exists()) {
        if (!present.open(QIODevice::ReadOnly))
            return tl::unexpected(QStringLiteral("cannot read the present file: ") + present.errorString());
        const QByteArray old = present.readAll();
        present.close();
        if (!decodes(old)) {
            const auto aside = privatefile::moveAside(path);
            if (!aside)
                return tl::unexpected(QStringLiteral("cannot move the unreadable file aside"));
            qCWarning(lcDiskStorage).noquote()
                << "Stored value" << path << "could not be read; kept as" << *aside;
        }
    }
    return privatefile::write(path, bytes);
}

void printStorageFailed()
{
    std::fputs("storage failed\n", stdout);
    std::fflush(stdout);
}

} // namespace kairu::diskstorage
