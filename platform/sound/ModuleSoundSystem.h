#pragma once

#include "platform/sound/SoundSystem.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace kairu {

// A sound system whose real output is made at the first sound, not at start: the real one (Qt Multimedia, the
// sound server's client, the decoders) lives in a module that costs memory and start-up time to a program
// that may never play a sound. Its loader runs once on a worker thread, at the first command that plays or
// readies a sound; commands given meanwhile wait and are carried out in order once it is there. When it
// cannot be loaded, sounds stay silent, as without a sound server. Used on one thread, where it was made.
class ModuleSoundSystem final : public SoundSystem
{
public:
    // Makes the real sound system, on the thread of this one.
    using Factory = std::function<std::unique_ptr<SoundSystem>()>;
    // Loads the module on a worker thread; no factory when it cannot.
    using Loader = std::function<Factory()>;

    explicit ModuleSoundSystem(Loader load);
    // Players made here must be gone first, as for the real system.
    ~ModuleSoundSystem() override;

    // A player that holds its sound and level until it first plays or readies its sound.
    std::unique_ptr<LoopPlayable> makeLoopPlayer(const QString& name) override;
    void playOnce(const QUrl& url) override;

    // Whether the real system is made; for tests and the memory benchmark.
    bool isLoaded() const { return m_system != nullptr; }

private:
    class Player;
    using Task = std::function<void(SoundSystem&)>;

    // Runs `task` with the real system: now when it is there, else once it is, loading it first.
    void whenLoaded(Task task);
    void loaded(const Factory& factory);

    Loader m_load;
    std::unique_ptr<SoundSystem> m_system;
    bool m_loading = false;
    bool m_failed = false;
    std::vector<Task> m_waiting;
    // Receives the loader's result; gone with this system, so a late result reaches nothing.
    QObject m_context;
};

} // namespace kairu
