#pragma once

#include "app/model/session/SessionTaskType.h"
#include "platform/defaults/Repository.h"

#include <memory>

namespace kairu {

// The stored background-sound settings of the standard domain, shared by the preferences and the sound
// controller. Each is made on first use and can be replaced. Sound files are stored by file name.
class BackgroundNoiseRepositories
{
public:
    template <typename T> using Shared = std::shared_ptr<Repository<T>>;

    static Shared<bool> playBackgroundNoiseOnSessionRepository();       // true
    static Shared<QString> sessionWhiteNoiseRepository();               // "Clock Ticking.wav"
    static Shared<float> sessionWhiteNoiseVolumeRepository();           // 0.3
    static Shared<QString> sessionEndWhiteNoiseRepository();            // "Kitchen Timer.wav"
    static Shared<float> sessionEndWhiteNoiseVolumeRepository();        // 0.5
    static Shared<QString> breakWhiteNoiseRepository();                 // "restWhiteNoise": "Ocean Waves.mp3"
    static Shared<float> breakWhiteNoiseVolumeRepository();             // 0.5
    static Shared<QString> breakEndWhiteNoiseRepository();              // "restEndWhiteNoise": "Gong.mp3"
    static Shared<float> breakEndWhiteNoiseVolumeRepository();          // 0.5
    static Shared<SessionTaskType> userSelectedDefaultMoodRepository(); // partialFocus

    static void setPlayBackgroundNoiseOnSessionRepository(Shared<bool> repository);
    static void setSessionWhiteNoiseRepository(Shared<QString> repository);
    static void setSessionWhiteNoiseVolumeRepository(Shared<float> repository);
    static void setSessionEndWhiteNoiseRepository(Shared<QString> repository);
    static void setSessionEndWhiteNoiseVolumeRepository(Shared<float> repository);
    static void setBreakWhiteNoiseRepository(Shared<QString> repository);
    static void setBreakWhiteNoiseVolumeRepository(Shared<float> repository);
    static void setBreakEndWhiteNoiseRepository(Shared<QString> repository);
    static void setBreakEndWhiteNoiseVolumeRepository(Shared<float> repository);
    static void setUserSelectedDefaultMoodRepository(Shared<SessionTaskType> repository);
};

} // namespace kairu
