/*
 * Makes loop players and plays single sounds, all on the one audio thread it owns. A single sound
 * is decoded whole for a sink where that works, and otherwise streamed through a QMediaPlayer.
 */
#include "platform/mediasound/MediaSoundSystem.h"

#include "platform/mediasound/MediaLoopPlayer.h"
#include "platform/mediasound/MediaStream.h"
#include "platform/mediasound/SoundFileDecoder.h"

namespace kairu {

MediaSoundSystem::MediaSoundSystem() = default;

MediaSoundSystem::~MediaSoundSystem() = default;

std::unique_ptr<LoopPlayable> MediaSoundSystem::makeLoopPlayer(const QString&)
{
    return std::make_unique<MediaLoopPlayer>(m_thread);
}

void MediaSoundSystem::playOnce(const QUrl& url)
{
    // Checked on the calling thread, so a missing or non-local file queues no task and logs
    // nothing.
    if (!MediaLoopPlayer::isReadableFile(url))
        return;
    m_thread.submit([this, url] {
        if (!hasAudioOutput())
            return;
        if (auto sound = decodeSoundFile(url.toLocalFile())) {
            playDecodedOnce(std::move(*sound), m_thread.context());
            return;
        }
        // The stream goes as soon as the sound has played out or failed; any left go with the thread.
        QMediaPlayer* player =
            openMediaStream(url, m_thread.context(), [](QMediaPlayer* failed) { failed->deleteLater(); });
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player,
                         [player](QMediaPlayer::MediaStatus status) {
                             // Deleted later, since this runs inside the player's own signal.
                             if (status == QMediaPlayer::EndOfMedia)
                                 player->deleteLater();
                         });
        player->play();
    });
}

} // namespace kairu
