/*
 * Opens streams for single sounds and logs each trouble once. Streams hang below the caller's
 * parent: a QMediaPlayer is returned unstarted, while a sink for decoded samples starts at once
 * and deletes itself. The log's memory has no lock, which ties the reporting calls to the audio
 * thread.
 */
#include "platform/mediasound/MediaStream.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QAudioSink>
#include <QBuffer>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QSet>
#include <cmath>

namespace kairu {

namespace {

Q_LOGGING_CATEGORY(lcSound, "kairu.sound")

// What was logged already; only the audio thread reads or writes it.
QSet<QString>& loggedTrouble()
{
    static QSet<QString> logged;
    return logged;
}

bool firstTime(const QString& key)
{
    if (loggedTrouble().contains(key))
        return false;
    loggedTrouble().insert(key);
    return true;
}

} // namespace

QMediaPlayer* openMediaStream(const QUrl& url, QObject* parent, std::function<void(QMediaPlayer*)> onFailed)
{
    auto* player = new QMediaPlayer(parent);
    player->setAudioOutput(new QAudioOutput(player));
    // Connected before setSource, which may already raise an error; onFailed can thus run before
    // the caller has the pointer.
    QObject::connect(player, &QMediaPlayer::errorOccurred, player,
                     [url, player, onFailed](QMediaPlayer::Error, const QString& text) {
                         reportUnplayable(url, text);
                         onFailed(player);
                     });
    player->setSource(url);
    return player;
}

void playDecodedOnce(DecodedSound sound, QObject* parent)
{
    auto* sink = new QAudioSink(QMediaDevices::defaultAudioOutput(), sound.format, parent);
    // A child of the sink, so the samples last as long as the sink that reads them.
    auto* samples = new QBuffer(sink);
    samples->setData(std::move(sound.samples));
    samples->open(QIODevice::ReadOnly);
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink, samples](QAudio::State state) {
        // A sink also goes idle when it runs short of data, so idle alone does not mean played
        // out.
        if ((state == QAudio::IdleState && samples->atEnd()) || state == QAudio::StoppedState) {
            // Cut first, or stop() would enter this handler again.
            QObject::disconnect(sink, nullptr, nullptr, nullptr);
            sink->stop();
            sink->deleteLater();
        }
    });
    sink->start(samples);
}

void reportUnplayable(const QUrl& url, const QString& why)
{
    if (firstTime(url.toString()))
        qCWarning(lcSound).noquote() << "Cannot play" << url.fileName() << "(" + why + "); it stays silent";
}

bool hasAudioOutput()
{
    if (!QMediaDevices::audioOutputs().isEmpty())
        return true;
    if (firstTime(QStringLiteral("no output")))
        qCWarning(lcSound) << "No sound output device: sounds stay silent";
    return false;
}

float playableVolume(float volume)
{
    // NaN and infinity become silence; finite values pass unclamped, so 1.5 stays 1.5.
    return std::isfinite(volume) ? volume : 0.0f;
}

} // namespace kairu
