#pragma once

#include "platform/mediasound/SoundFileDecoder.h"

#include <QMediaPlayer>
#include <QUrl>
#include <functional>

namespace kairu {

// Helpers the real players share; used on the audio thread only.

// A media player for `url`, a child of `parent`, with its own audio output at full level. Its errors are
// logged once per file; `onFailed` then runs with it (it must not be deleted there, only later).
QMediaPlayer* openMediaStream(const QUrl& url, QObject* parent, std::function<void(QMediaPlayer*)> onFailed);

// Plays `sound` once through a sink of its own, a child of `parent`, which goes as soon as the sound has
// played out or the output failed.
void playDecodedOnce(DecodedSound sound, QObject* parent);

// Logs once per file that it cannot be played and why.
void reportUnplayable(const QUrl& url, const QString& why);

// Whether the desktop has somewhere to play sound; when it has not, that is logged once and players stay
// silent without opening anything.
bool hasAudioOutput();

// A level the audio output takes: one that is not a finite number is silence.
float playableVolume(float volume);

} // namespace kairu
