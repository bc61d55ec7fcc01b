#pragma once

#include "platform/sound/LoopPlayable.h"

#include <memory>

namespace kairu {

class AudioThread;

// A looping player over Qt Multimedia: the file is decoded at play (libsndfile, QAudioDecoder for what that
// does not read) and its samples are played
// round and round by a QAudioSink, so the loop has no seam. Commands are queued to the audio thread; there
// the sink exists only while the sound plays, so a stopped player holds no audio stream and wakes nothing. (A
// QMediaPlayer looping off the GUI thread goes silent after its first pass on Qt 6.4's GStreamer backend.)
class MediaLoopPlayer final : public LoopPlayable
{
public:
    explicit MediaLoopPlayer(AudioThread& thread);
    // The engine goes on the audio thread, after every command given before.
    ~MediaLoopPlayer() override;

    bool setSource(const QUrl& url) override;
    void prepareToPlay() override;
    void setVolume(float volume) override;
    void fadeVolume(float volume, Duration duration) override;
    void play() override;
    void playOnce() override;
    void stop() override;

    // The memory the decoded sound takes, which the player holds only while it plays. Callable from any
    // thread.
    qint64 decodedBytes() const;

    // Whether `url` names a file that can be read; what setSource answers.
    static bool isReadableFile(const QUrl& url);

private:
    class Engine;

    AudioThread& m_thread;
    std::shared_ptr<Engine> m_engine;
};

} // namespace kairu
