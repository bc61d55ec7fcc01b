/*
 * Backs a sound picker: select ticks a file and plays it, and done writes it to the provider.
 * m_url holds the pending choice throughout, while m_player is made anew for each preview and
 * dropped when that preview is stopped.
 */
#include "app/notify/AudioListModel.h"

#include "app/main/types/ModalManager.h"
#include "app/notify/BackgroundNoiseProvider.h"
#include "app/notify/types/BackgroundNoiseAudioManager.h"
#include "platform/sound/LoopPlayable.h"
#include "platform/sound/SoundSystem.h"

#include <QFileInfo>

namespace kairu {

namespace {

QString absolute(const QUrl& file)
{
    // Brings two spellings of one address together: a relative local path is resolved against the
    // working directory, and other addresses lose their dot segments.
    return file.isLocalFile() ? QFileInfo(file.toLocalFile()).absoluteFilePath()
                              : file.adjusted(QUrl::NormalizePathSegments).toString();
}

} // namespace

AudioListModel::AudioListModel(BackgroundNoiseProvider& backgroundNoiseProvider, ModalManager& popupManager,
                               SoundSystem& sounds)
    : m_backgroundNoiseProvider(backgroundNoiseProvider), m_popupManager(popupManager), m_sounds(sounds),
      m_url(backgroundNoiseProvider.url()), m_urls(BackgroundNoiseAudioManager::getAllAudioPaths())
{
}

AudioListModel::~AudioListModel()
{
    stopPreview();
}

bool AudioListModel::isTicked(const QUrl& file) const
{
    // An empty choice ticks no row; without the test it would still be compared as an address.
    return !m_url.isEmpty() && absolute(file) == absolute(m_url);
}

QString AudioListModel::title(const QUrl& file)
{
    return QFileInfo(file.path()).completeBaseName();
}

void AudioListModel::select(const QUrl& file)
{
    m_url = file;
    play();
}

void AudioListModel::play()
{
    stopPreview();
    m_player = m_sounds.makeLoopPlayer(QStringLiteral("preview"));
    if (!m_player->setSource(m_url)) {
        // Dropping the player keeps hasPreview false after a failed open.
        m_player.reset();
        return;
    }
    // Read once per preview, so a later volume change applies from the next one.
    m_player->setVolume(m_backgroundNoiseProvider.volume());
    m_player->playOnce();
}

void AudioListModel::done()
{
    m_backgroundNoiseProvider.setUrl(m_url);
    m_popupManager.clearMainPopUp();
}

void AudioListModel::stopPreview()
{
    if (!m_player)
        return;
    m_player->stop();
    m_player.reset();
}

} // namespace kairu
