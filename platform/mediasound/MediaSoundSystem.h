#pragma once

#include "platform/mediasound/AudioThread.h"
#include "platform/sound/SoundSystem.h"

namespace kairu {

// The real sound output: Qt Multimedia players on one audio thread of their own. A player opens an audio
// stream only while it plays; trouble (no sound server, a file that does not decode) is logged once and
// leaves the sound silent.
class MediaSoundSystem final : public SoundSystem
{
public:
    MediaSoundSystem();
    // Players made here must be gone first; sounds still playing once are cut.
    ~MediaSoundSystem() override;

    std::unique_ptr<LoopPlayable> makeLoopPlayer(const QString& name) override;
    void playOnce(const QUrl& url) override;

    AudioThread& audioThread() { return m_thread; }

private:
    AudioThread m_thread;
};

} // namespace kairu
