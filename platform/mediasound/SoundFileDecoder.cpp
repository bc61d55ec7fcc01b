/*
 * Reads a sound file through libsndfile into one growing byte array of interleaved 16-bit samples.
 * Each pass makes room for a full chunk, reads into it and trims the array to what came back; a
 * short read ends the loop.
 */
#include "platform/mediasound/SoundFileDecoder.h"

#include <QFile>
#include <memory>
#include <sndfile.h>

namespace kairu {

namespace {

struct CloseSoundFile
{
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// A second of 48 kHz stereo at most per read.
constexpr sf_count_t chunkFrames = 48000;

} // namespace

std::optional<DecodedSound> decodeSoundFile(const QString& path)
{
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, CloseSoundFile> file(
        sf_open(QFile::encodeName(path).constData(), SFM_READ, &info));
    if (!file || info.channels <= 0 || info.samplerate <= 0)
        return std::nullopt;

    DecodedSound sound;
    sound.format.setSampleRate(info.samplerate);
    sound.format.setChannelCount(info.channels);
    sound.format.setSampleFormat(QAudioFormat::Int16);
    const qsizetype frameBytes = qsizetype(sizeof(short)) * info.channels;
    // The announced frame count only saves reallocations; the loop below decides the real length.
    if (info.frames > 0 && info.frames < SF_COUNT_MAX)
        sound.samples.reserve(qsizetype(info.frames) * frameBytes);
    while (true) {
        const qsizetype before = sound.samples.size();
        sound.samples.resize(before + qsizetype(chunkFrames) * frameBytes);
        const sf_count_t read =
            sf_readf_short(file.get(), reinterpret_cast<short*>(sound.samples.data() + before), chunkFrames);
        // A negative count is taken as nothing read. 1000 stereo frames keep 1000 * 4 = 4000 bytes
        // of the chunk.
        sound.samples.resize(before + qsizetype(std::max<sf_count_t>(read, 0)) * frameBytes);
        if (read < chunkFrames)
            break;
    }
    sound.samples.squeeze();
    return sound;
}

} // namespace kairu
