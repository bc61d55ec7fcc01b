#pragma once

#include <QUrl>
#include <chrono>

namespace kairu {

// One sound that loops without end, like a background sound, or plays once through, like a preview. Every
// command returns at once; a real player carries it out on the audio thread, in the order given. A player
// without a sound does nothing.
class LoopPlayable
{
public:
    using Duration = std::chrono::milliseconds;
    virtual ~LoopPlayable() = default;

    // Opens `url` in place of the current sound, stopped at its start. False, and silent until another file
    // opens, when there is no readable file there. A file that turns out not to decode also leaves it silent.
    virtual bool setSource(const QUrl& url) = 0;
    // Gets the sound ready so that a following play starts without delay.
    virtual void prepareToPlay() = 0;
    // The level from now on, 0 to 1; one that is not a finite number is silence.
    virtual void setVolume(float volume) = 0;
    // Moves the level to `volume` in even steps over `duration`.
    virtual void fadeVolume(float volume, Duration duration) = 0;
    // Plays the sound over and over from where it stands; playing on while it plays.
    virtual void play() = 0;
    // Plays the sound once from its beginning to its end, then stops as `stop` does: a preview. Level and
    // stop work as for the loop.
    virtual void playOnce() = 0;
    // Stops the sound and rewinds it, so the next play starts from its beginning. A stopped player holds no
    // audio stream.
    virtual void stop() = 0;
};

} // namespace kairu
