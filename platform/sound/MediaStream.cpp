/*
 * Sets up a media player with its output, volume, loop count and error handling before giving it a
 * source, and logs each kind of trouble only once per process run.
 */
#include "platform/sound/MediaStream.h"

#include <QAudioOutput>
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

QMediaPlayer* openMediaStream(const QUrl& url, float volume, int loops, QObject* parent,
                              std::function<void(QMediaPlayer*)> onFailed)
{
    // The output is the player's child, so deleting the player deletes both.
    auto* player = new QMediaPlayer(parent);
    auto* output = new QAudioOutput(player);
    output->setVolume(playableVolume(volume));
    player->setAudioOutput(output);
    player->setLoops(loops);
    // Connected before setSource, so an error raised while the source is being set is caught too.
    QObject::connect(player, &QMediaPlayer::errorOccurred, player,
                     [url, player, onFailed](QMediaPlayer::Error, const QString& text) {
                         // Only the log line is held back for a URL that failed before; onFailed
                         // runs on every error.
                         if (firstTime(url.toString()))
                             qCWarning(lcSound).noquote()
                                 << "Cannot play" << url.fileName() << "(" + text + "); it stays silent";
                         onFailed(player);
                     });
    player->setSource(url);
    return player;
}

bool hasAudioOutput()
{
    if (!QMediaDevices::audioOutputs().isEmpty())
        return true;
    if (firstTime(QStringLiteral("no output")))
        qCWarning(lcSound) << "No sound output device: sounds stay silent";
    return false;
}

// NaN and the infinities become 0, while a finite level passes unclamped: 1.5 stays 1.5.
float playableVolume(float volume)
{
    return std::isfinite(volume) ? volume : 0.0f;
}

} // namespace kairu
