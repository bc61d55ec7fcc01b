/*
 * Turns stored sound file names into file URLs inside one folder and lists the sounds found there.
 * The folder is process-wide state behind a mutex: it is filled from the installed data folder on
 * first need, unless the setter supplied one. Both the name lookup and the listing ask
 * whiteNoiseDirectory each time, so a replaced folder takes effect on the next call.
 */
#include "app/notify/types/BackgroundNoiseAudioManager.h"

#include "Environment/InstalledDataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>

namespace kairu {

namespace {

Q_LOGGING_CATEGORY(lcBackgroundNoise, "kairu.notify.backgroundnoise")

QMutex directoryMutex;

// Empty until asked for or replaced: then the data folder's.
QString& directory()
{
    // Being local to the function, the string is built on first call and does not depend on the
    // initialization order of other globals. Callers must hold directoryMutex for as long as they
    // use the reference.
    static QString folder;
    return folder;
}

} // namespace

QString BackgroundNoiseAudioManager::whiteNoiseDirectory()
{
    QMutexLocker locker(&directoryMutex);
    // An unknown data folder is not remembered: the string stays empty and the next call asks
    // again.
    if (directory().isEmpty()) {
        const QString data = InstalledDataFolder::directory();
        if (!data.isEmpty())
            directory() = data + u'/' + WHITE_NOISE_RELATIVE_DIRECTORY;
    }
    return directory();
}

// Setting an empty folder restores the lookup in the data folder on the next read.
void BackgroundNoiseAudioManager::setWhiteNoiseDirectory(QString folder)
{
    QMutexLocker locker(&directoryMutex);
    directory() = std::move(folder);
}

std::optional<QUrl> BackgroundNoiseAudioManager::buildWhiteNoiseURLFromFileName(const QString& fileName)
{
    if (fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return std::nullopt;
    // Empty parts are dropped, so a name made only of dots, such as "..", leaves no pieces and is
    // refused. "Rain.v2.wav" splits into three pieces and looks for "Rain.wav".
    const QStringList pieces = fileName.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    const QString folder = whiteNoiseDirectory();
    if (folder.isEmpty())
        return std::nullopt;
    const QString path = folder + QLatin1Char('/') + pieces.first() + QLatin1Char('.') + pieces.last();
    // Rejects directories as well as missing files.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return QUrl::fromLocalFile(path);
}

QUrl BackgroundNoiseAudioManager::convertWhiteNoiseToURL(const Repository<QString>& repo)
{
    const QString fileName = repo.get();
    if (auto url = buildWhiteNoiseURLFromFileName(fileName))
        return *url;
    // Logged before the fallback, so a stored name that no longer resolves leaves a trace even
    // when the default sound is found.
    qCInfo(lcBackgroundNoise).noquote() << "Could not find White Noise! Path:" << fileName;
    if (auto url = buildWhiteNoiseURLFromFileName(repo.defaultValue()))
        return *url;
    return QUrl::fromLocalFile(QString());
}

QList<QUrl> BackgroundNoiseAudioManager::getAllAudioPaths()
{
    const QString folder = whiteNoiseDirectory();
    QList<QUrl> urls;
    if (folder.isEmpty())
        return urls;
    const QDir dir(folder);
    // One pass per extension keeps the wav files ahead of the mp3 files; a single listing with
    // both filters would mix them by name.
    for (const char* extension : {"*.wav", "*.mp3"}) {
        for (const QString& name :
             dir.entryList({QString::fromLatin1(extension)}, QDir::Files, QDir::Name | QDir::IgnoreCase))
            urls.append(QUrl::fromLocalFile(dir.filePath(name)));
    }
    return urls;
}

} // namespace kairu
