/*
 * Resolves a sound's name to a local file address on its first request and serves later requests
 * for that name from the stored result.
 */
#include "app/notify/BundledSoundPlayer.h"

#include "Environment/InstalledDataFolder.h"
#include "platform/sound/SoundSystem.h"

#include <QLoggingCategory>

namespace kairu {

namespace {
Q_LOGGING_CATEGORY(lcSounds, "kairu.notify.sound")
} // namespace

BundledSoundPlayer::BundledSoundPlayer(std::shared_ptr<SoundSystem> soundSystem)
    : m_soundSystem(std::move(soundSystem))
{
}

void BundledSoundPlayer::playOnce(const QString& fileName)
{
    auto it = m_files.constFind(fileName);
    if (it == m_files.constEnd()) {
        const auto path = InstalledDataFolder::file(QString(), fileName);
        if (!path)
            qCWarning(lcSounds) << "The sound" << fileName << "is not shipped; it stays silent";
        // A miss is stored as well, so a file that appears later is not noticed during this
        // player's life.
        it = m_files.insert(fileName, path ? QUrl::fromLocalFile(*path) : QUrl());
    }
    if (!it->isEmpty())
        m_soundSystem->playOnce(*it);
}

} // namespace kairu
