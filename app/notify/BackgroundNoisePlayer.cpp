/*
 * Sits between a slot's provider and its platform player. m_hasSound records whether the last file
 * opened, and each playback command checks it first, so a slot without a file ignores them.
 */
#include "app/notify/BackgroundNoisePlayer.h"

#include "app/notify/BackgroundNoiseProvider.h"
#include "platform/sound/LoopPlayable.h"

#include <algorithm>
#include <cmath>

namespace kairu {

BackgroundNoisePlayer::BackgroundNoisePlayer(std::shared_ptr<BackgroundNoiseProvider> provider,
                                             std::unique_ptr<LoopPlayable> player, QObject* parent)
    : QObject(parent), m_provider(std::move(provider)), m_player(std::move(player))
{
    // Must precede the first volume update, which is skipped while no file is open.
    replaceSound(m_provider->url());
    const auto follow = [this](float volume) {
        if (m_hasSound)
            m_player->setVolume(volume);
    };
    connect(m_provider.get(), &BackgroundNoiseProvider::volumeChanged, this, follow);
    follow(m_provider->volume());
}

BackgroundNoisePlayer::~BackgroundNoisePlayer() = default;

void BackgroundNoisePlayer::replaceSound(const QUrl& url)
{
    m_hasSound = m_player->setSource(url);
}

void BackgroundNoisePlayer::play(float volume)
{
    if (!m_hasSound)
        return;
    m_player->prepareToPlay();
    // Set on each start, so a level that changed while no file was open is still picked up here.
    m_player->setVolume(normalizeVolume(volume));
    m_player->play();
}

void BackgroundNoisePlayer::increaseVolumeSlowly()
{
    if (m_hasSound)
        m_player->fadeVolume(normalizeVolume(1.0f), fadeInDuration);
}

void BackgroundNoisePlayer::stop()
{
    if (m_hasSound)
        m_player->stop();
}

float BackgroundNoisePlayer::normalizeVolume(float volume) const
{
    const float stored = m_provider->volume();
    // An infinite stored level would otherwise pass the minimum and play at the requested volume.
    // For finite values, 0.4 stored with 1.0 asked gives 0.4, and -0.2 stored gives 0.
    if (!std::isfinite(stored) || !std::isfinite(volume))
        return 0.0f;
    return std::max(0.0f, std::min(stored, volume));
}

} // namespace kairu
