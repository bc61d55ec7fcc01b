#include "platform/mediasound/MediaLoopPlayer.h"

#include "platform/mediasound/AudioThread.h"
#include "platform/mediasound/MediaStream.h"
#include "platform/mediasound/SoundFileDecoder.h"
#include "platform/mediasound/VolumeFade.h"

#include <QAudioDecoder>
#include <QAudioDevice>
#include <QAudioSink>
#include <QFileInfo>
#include <QIODevice>
#include <QMediaDevices>
#include <QPointer>
#include <atomic>
#include <cstring>

namespace kairu {

// Named rather than anonymous: the player's engine holds one, and a class with external linkage may not.
namespace loopplayer {

// Reads a sound's samples round and round without end, from where the last read stopped; once through only
// while `once` is set, then it has nothing more to give.
class LoopDevice final : public QIODevice
{
public:
    explicit LoopDevice(QByteArray samples) : m_samples(std::move(samples)) { open(QIODevice::ReadOnly); }

    void rewind() { m_position = 0; }
    void setOnce(bool once) { m_once = once; }
    bool atEnd() const override { return m_once && m_position >= m_samples.size(); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        if (m_once)
            return m_samples.size() - m_position;
        return m_samples.isEmpty() ? 0 : m_samples.size();
    }

protected:
    qint64 readData(char* data, qint64 size) override
    {
        qint64 done = 0;
        while (done < size && !m_samples.isEmpty() && !atEnd()) {
            const qint64 chunk = std::min(size - done, qint64(m_samples.size()) - m_position);
            std::memcpy(data + done, m_samples.constData() + m_position, size_t(chunk));
            done += chunk;
            m_position += chunk;
            if (!m_once)
                m_position %= m_samples.size();
        }
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_samples;
    qint64 m_position = 0;
    bool m_once = false;
};

QAudioFormat loopFormat()
{
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

} // namespace loopplayer

using loopplayer::LoopDevice;
using loopplayer::loopFormat;

// The player's state on the audio thread: the decoded sound and the sink while it plays, and the level.
class MediaLoopPlayer::Engine
{
public:
    explicit Engine(AudioThread& thread)
        : m_thread(thread), m_fade(thread.scheduler(), [this](float volume) { apply(volume); })
    {
    }
    ~Engine()
    {
        release();
        dropDecoder();
    }

    void setSource(const QUrl& url)
    {
        stop();
        m_source = url;
        m_failed = false;
    }

    void prepare()
    {
        if (m_loop || m_decoder || m_failed || m_source.isEmpty())
            return;
        if (auto sound = decodeSoundFile(m_source.toLocalFile())) {
            m_format = sound->format;
            m_decoded = std::move(sound->samples);
            decoded();
            return;
        }
        // GStreamer reads what libsndfile does not; loaded once, it stays for the life of the process.
        m_format = loopFormat();
        m_decoded.clear();
        m_decoder = new QAudioDecoder(m_thread.context());
        m_decoder->setAudioFormat(loopFormat());
        m_decoder->setSource(m_source);
        QObject::connect(m_decoder, &QAudioDecoder::bufferReady, m_decoder, [this] {
            const QAudioBuffer buffer = m_decoder->read();
            m_decoded.append(buffer.constData<char>(), buffer.byteCount());
        });
        QObject::connect(m_decoder, &QAudioDecoder::finished, m_decoder, [this] { decoded(); });
        QObject::connect(m_decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), m_decoder,
                         [this] { failed(m_decoder->errorString()); });
        m_decoder->start();
    }

    void setVolume(float volume)
    {
        m_fade.cancel();
        apply(volume);
    }

    void fadeVolume(float volume, Duration duration)
    {
        // A player nobody can hear takes the end level at once: twenty steps a second would wake the audio
        // thread for nothing. One that is on its way to a sink (decoding) fades as asked.
        if (!m_sink && (m_failed || !m_playing || !hasAudioOutput())) {
            setVolume(volume);
            return;
        }
        m_fade.start(m_volume, volume, duration);
    }

    void play()
    {
        if (m_once && m_sink)
            release(); // a loop after a preview starts a stream that reads on without end
        m_once = false;
        m_playing = true;
        prepare();
        startSink();
    }

    void playOnce()
    {
        release();
        if (m_loop)
            m_loop->rewind();
        m_once = true;
        m_playing = true;
        prepare();
        startSink();
    }

    // The decoded sound goes too (megabytes for a long loop): a background sound stops when its session
    // ends, and an app back at idle may wait there for hours. The next play decodes the file again.
    void stop()
    {
        m_playing = false;
        m_fade.cancel();
        release();
        dropDecoder();
        m_decoded.clear();
        m_loop.reset();
        m_heldBytes = 0;
    }

    qint64 heldBytes() const { return m_heldBytes.load(); }

private:
    void apply(float volume)
    {
        m_volume = playableVolume(volume);
        if (m_sink)
            m_sink->setVolume(m_volume);
    }

    void decoded()
    {
        dropDecoder();
        if (m_decoded.isEmpty()) {
            failed(QStringLiteral("no sound in it"));
            return;
        }
        // Grown buffer by buffer, it may hold up to twice the sound.
        m_decoded.squeeze();
        m_heldBytes = m_decoded.capacity();
        m_loop = std::make_unique<LoopDevice>(std::exchange(m_decoded, {}));
        startSink();
    }

    void failed(const QString& why)
    {
        reportUnplayable(m_source, why);
        m_failed = true;
        m_fade.cancel();
        dropDecoder();
        release();
    }

    // Deleted later, as this may run inside one of its signals; the signals that point here are cut first.
    void dropDecoder()
    {
        if (!m_decoder)
            return;
        QObject::disconnect(m_decoder, nullptr, nullptr, nullptr);
        m_decoder->deleteLater();
        m_decoder = nullptr;
    }

    void startSink()
    {
        if (!m_playing || !m_loop || m_sink || !hasAudioOutput())
            return;
        m_loop->setOnce(m_once);
        m_sink = new QAudioSink(QMediaDevices::defaultAudioOutput(), m_format, m_thread.context());
        m_sink->setVolume(m_volume);
        // A sound server that goes away stops the sink with an error: silent until the next play.
        QObject::connect(m_sink, &QAudioSink::stateChanged, m_sink, [this](QAudio::State state) {
            if (state == QAudio::StoppedState && m_sink->error() != QAudio::NoError) {
                reportUnplayable(m_source, QStringLiteral("the sound output stopped"));
                release();
            } else if (state == QAudio::IdleState && m_once && m_loop && m_loop->atEnd()) {
                // Played through: the stream goes, and the next play starts from the beginning.
                stop();
            }
        });
        m_sink->start(m_loop.get());
    }

    // Deleted later, as this may run inside one of its signals.
    void release()
    {
        if (!m_sink)
            return;
        QObject::disconnect(m_sink, nullptr, nullptr, nullptr);
        m_sink->stop();
        m_sink->deleteLater();
        m_sink = nullptr;
    }

    AudioThread& m_thread;
    QUrl m_source;
    QAudioFormat m_format;
    bool m_failed = false;
    bool m_playing = false;
    bool m_once = false;
    float m_volume = 1.0f;
    QPointer<QAudioDecoder> m_decoder;
    QByteArray m_decoded;
    std::unique_ptr<LoopDevice> m_loop;
    std::atomic<qint64> m_heldBytes = 0; // read from other threads
    QPointer<QAudioSink> m_sink;
    VolumeFade m_fade;
};

MediaLoopPlayer::MediaLoopPlayer(AudioThread& thread)
    : m_thread(thread), m_engine(std::make_shared<Engine>(thread))
{
}

MediaLoopPlayer::~MediaLoopPlayer()
{
    m_thread.submit([engine = std::move(m_engine)]() mutable { engine.reset(); });
}

qint64 MediaLoopPlayer::decodedBytes() const
{
    return m_engine->heldBytes();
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

void MediaLoopPlayer::playOnce()
{
    m_thread.submit([engine = m_engine] { engine->playOnce(); });
}

void MediaLoopPlayer::stop()
{
    m_thread.submit([engine = m_engine] { engine->stop(); });
}

} // namespace kairu
