#pragma once

#include "platform/sound/LoopPlayable.h"

#include <QString>
#include <memory>

namespace kairu {

class AudioThread;

// A looping player over QMediaPlayer and QAudioOutput. Commands are queued to the audio thread; there the
// media objects exist only while the sound plays, so a stopped player holds no audio stream and wakes nothing.
class MediaLoopPlayer final : public LoopPlayable
{
public:
    MediaLoopPlayer(AudioThread& thread, QString name);
    // The media objects go on the audio thread, after every command given before.
    ~MediaLoopPlayer() override;

    bool setSource(const QUrl& url) override;
    void prepareToPlay() override;
    void setVolume(float volume) override;
    void fadeVolume(float volume, Duration duration) override;
    void play() override;
    void stop() override;

    // Whether `url` names a file that can be read; what setSource answers.
    static bool isReadableFile(const QUrl& url);

private:
    class Engine;

    AudioThread& m_thread;
    std::shared_ptr<Engine> m_engine;
};

} // namespace kairu
