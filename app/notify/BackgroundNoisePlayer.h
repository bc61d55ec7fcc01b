#pragma once

#include <QObject>
#include <QUrl>
#include <chrono>
#include <memory>

namespace kairu {

class BackgroundNoiseProvider;
class LoopPlayable;

// Plays one background-sound slot's loop. Every command returns at once: the platform player carries it out
// on the audio thread, in the order given. The sound and its level come from the slot's provider; a slot
// whose file cannot be opened stays silent and never fails.
class BackgroundNoisePlayer final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds fadeInDuration{5000};

    // Opens the provider's file in `player` and follows the provider's volume from now on (its current value
    // first): each value reaches the playing sound at once, as it is.
    BackgroundNoisePlayer(std::shared_ptr<BackgroundNoiseProvider> provider,
                          std::unique_ptr<LoopPlayable> player, QObject* parent = nullptr);
    ~BackgroundNoisePlayer() override;

    BackgroundNoiseProvider& backgroundNoiseProvider() const { return *m_provider; }
    // Whether a file is open.
    bool hasSound() const { return m_hasSound; }

    // Starts the endless loop at `normalizeVolume(volume)`; on a sound already playing only the level
    // changes.
    void play(float volume = 1.0f);
    // Fades the running sound to the slot's level over five seconds.
    void increaseVolumeSlowly();
    // Stops the sound and rewinds it: the next play starts from the beginning.
    void stop();
    // The smaller of the slot's level and `volume`, never below 0; silence when either is not a finite
    // number. So 1.0 stands for the slot's level.
    float normalizeVolume(float volume = 1.0f) const;

    // Opens another file in place of the current one, even while it plays; silent until the next play.
    void replaceSound(const QUrl& url);

private:
    std::shared_ptr<BackgroundNoiseProvider> m_provider;
    std::unique_ptr<LoopPlayable> m_player;
    bool m_hasSound = false;
};

} // namespace kairu
