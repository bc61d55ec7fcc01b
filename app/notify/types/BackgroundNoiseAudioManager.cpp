#include "app/notify/types/BackgroundNoiseAudioManager.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>

namespace kairu {

namespace {

Q_LOGGING_CATEGORY(lcBackgroundNoise, "kairu.notify.backgroundnoise")

QMutex directoryMutex;

QString& directory()
{
    static QString folder = QStringLiteral(":/Assets/White Noise");
    return folder;
}

} // namespace

QString BackgroundNoiseAudioManager::whiteNoiseDirectory()
{
    QMutexLocker locker(&directoryMutex);
    return directory();
}

void BackgroundNoiseAudioManager::setWhiteNoiseDirectory(QString folder)
{
    QMutexLocker locker(&directoryMutex);
    directory() = std::move(folder);
}

std::optional<QUrl> BackgroundNoiseAudioManager::buildWhiteNoiseURLFromFileName(const QString& fileName)
{
    if (fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return std::nullopt;
    const QStringList pieces = fileName.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    const QString path =
        whiteNoiseDirectory() + QLatin1Char('/') + pieces.first() + QLatin1Char('.') + pieces.last();
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    if (path.startsWith(QLatin1Char(':')))
        return QUrl(QStringLiteral("qrc") + path);
    return QUrl::fromLocalFile(path);
}

QUrl BackgroundNoiseAudioManager::convertWhiteNoiseToURL(const Repository<QString>& repo)
{
    const QString fileName = repo.get();
    if (auto url = buildWhiteNoiseURLFromFileName(fileName))
        return *url;
    qCInfo(lcBackgroundNoise).noquote() << "Could not find White Noise! Path:" << fileName;
    if (auto url = buildWhiteNoiseURLFromFileName(repo.defaultValue()))
        return *url;
    return QUrl::fromLocalFile(QString());
}

} // namespace kairu
