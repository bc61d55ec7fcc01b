#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QString>
#include <optional>

namespace kairu {

// A whole sound as 16-bit samples, its channels interleaved, at the file's own rate and channel count.
struct DecodedSound
{
    QAudioFormat format;
    QByteArray samples;
};

// Decodes the file at `path` with libsndfile (WAV, MP3, FLAC, Ogg and the like), on the calling thread. No
// value when libsndfile cannot read it: a format it does not know, or no file there. It decodes without
// GStreamer, which takes about 10 MB that stay once it is loaded.
std::optional<DecodedSound> decodeSoundFile(const QString& path);

} // namespace kairu
