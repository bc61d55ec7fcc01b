/*
 * Plays one looping sound on the audio thread, while callers only submit tasks to it. Each task
 * shares ownership of the engine, so the engine outlives the player while tasks are still queued.
 * The engine opens a stream on prepare or play and drops it on stop, on a new source or on
 * failure. Source, level and failure flag outlast the stream, so a later play can reopen the
 * sound.
 */
#include "platform/sound/MediaLoopPlayer.h"

#include "platform/sound/AudioThread.h"
#include "platform/sound/MediaStream.h"
#include "platform/sound/VolumeFade.h"

#include <QFileInfo>
#include <QPointer>

namespace kairu {

// The player's state on the audio thread. The media objects exist only between play and stop.
class MediaLoopPlayer::Engine
{
public:
    explicit Engine(AudioThread& thread)
        : m_thread(thread), m_fade(thread.scheduler(), [this](float volume) { apply(volume); })
    {
    }
    ~Engine() { release(); }

    void setSource(const QUrl& url)
    {
        release();
        m_source = url;
        m_failed = false;
    }

    void prepare()
    {
        // Having no audio output does not count as a failure, so a later call tries again.
        if (!m_source.isEmpty() && !m_failed && hasAudioOutput())
            open();
    }

    void setVolume(float volume)
    {
        // A fade still running would overwrite this level at its next step.
        m_fade.cancel();
        apply(volume);
    }

    // Starts from the level last applied, so a fade that replaces another continues from where
    // that one had got to.
    void fadeVolume(float volume, Duration duration) { m_fade.start(m_volume, volume, duration); }

    void play()
    {
        prepare();
        if (m_player)
            m_player->play();
    }

    void stop()
    {
        m_fade.cancel();
        release();
    }

private:
    void apply(float volume)
    {
        // Kept even without a stream, because open passes it to the next one.
        m_volume = playableVolume(volume);
        if (m_player)
            m_player->audioOutput()->setVolume(m_volume);
    }

    void open()
    {
        // Preparing or playing again keeps the current stream and its position.
        if (m_player)
            return;
        m_player = openMediaStream(m_source, m_volume, QMediaPlayer::Infinite, m_thread.context(), [this](auto) {
            // A file that does not play stays silent until another one is chosen.
            m_failed = true;
            release();
        });
    }

    // Silenced at once and deleted later: this may run inside one of the player's own signals. Its error
    // handler points at this engine, so it is cut first.
    void release()
    {
        if (!m_player)
            return;
        QObject::disconnect(m_player, &QMediaPlayer::errorOccurred, nullptr, nullptr);
        m_player->stop();
        m_player->deleteLater();
        // The object lives on until its deferred deletion, so the QPointer would not be null yet
        // and open would return early.
        m_player = nullptr;
    }

    AudioThread& m_thread;
    QUrl m_source;
    bool m_failed = false;
    float m_volume = 1.0f;
    QPointer<QMediaPlayer> m_player;
    // Declared last so that it is destroyed first: its callback uses m_volume and m_player.
    VolumeFade m_fade;
};

MediaLoopPlayer::MediaLoopPlayer(AudioThread& thread, QString)
    : m_thread(thread), m_engine(std::make_shared<Engine>(thread))
{
}

MediaLoopPlayer::~MediaLoopPlayer()
{
    // Moving the pointer out leaves the task holding the player's reference, so the engine is not
    // destroyed on the caller's thread.
    m_thread.submit([engine = std::move(m_engine)]() mutable { engine.reset(); });
}

bool MediaLoopPlayer::isReadableFile(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    const QFileInfo file(url.toLocalFile());
    return file.isFile() && file.isReadable();
}

bool MediaLoopPlayer::setSource(const QUrl& url)
{
    const bool readable = isReadableFile(url);
    // An unreadable file is passed on as an empty URL, which still drops the previous sound and
    // keeps prepare from opening anything.
    m_thread.submit([engine = m_engine, source = readable ? url : QUrl()] { engine->setSource(source); });
    return readable;
}

void MediaLoopPlayer::prepareToPlay()
{
    m_thread.submit([engine = m_engine] { engine->prepare(); });
}

void MediaLoopPlayer::setVolume(float volume)
{
    m_thread.submit([engine = m_engine, volume] { engine->setVolume(volume); });
}

void MediaLoopPlayer::fadeVolume(float volume, Duration duration)
{
    m_thread.submit([engine = m_engine, volume, duration] { engine->fadeVolume(volume, duration); });
}

void MediaLoopPlayer::play()
{
    m_thread.submit([engine = m_engine] { engine->play(); });
}

void MediaLoopPlayer::stop()
{
    m_thread.submit([engine = m_engine] { engine->stop(); });
}

} // namespace kairu
