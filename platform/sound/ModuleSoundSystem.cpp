#include "platform/sound/ModuleSoundSystem.h"

#include "platform/time/BackgroundPool.h"
#include "platform/time/WhenFinished.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>
#include <optional>

namespace kairu {

namespace {

Q_LOGGING_CATEGORY(soundLog, "kairu.sound")

// What setSource answers before the real player exists: whether there is a file there that can be read.
bool isReadableFile(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    const QFileInfo file(url.toLocalFile());
    return file.isFile() && file.isReadable();
}

} // namespace

// Holds the sound and the level until its sound is first played or readied; from then on the commands go to
// a real player, those given while the module loads once it is there, in the order given.
class ModuleSoundSystem::Player final : public LoopPlayable
{
public:
    Player(ModuleSoundSystem& system, QString name) : m_system(system), m_state(std::make_shared<State>())
    {
        m_state->name = std::move(name);
    }

    bool setSource(const QUrl& url) override
    {
        const bool readable = isReadableFile(url);
        const QUrl source = readable ? url : QUrl();
        if (!m_state->real && !m_state->waiting)
            m_state->source = source;
        else
            command([source](LoopPlayable& player) { player.setSource(source); });
        return readable;
    }
    void prepareToPlay() override
    {
        command([](LoopPlayable& player) { player.prepareToPlay(); }, true);
    }
    void setVolume(float volume) override
    {
        if (!m_state->real && !m_state->waiting)
            m_state->volume = volume;
        else
            command([volume](LoopPlayable& player) { player.setVolume(volume); });
    }
    void fadeVolume(float volume, Duration duration) override
    {
        command([volume, duration](LoopPlayable& player) { player.fadeVolume(volume, duration); }, true);
    }
    void play() override
    {
        command([](LoopPlayable& player) { player.play(); }, true);
    }
    void playOnce() override
    {
        command([](LoopPlayable& player) { player.playOnce(); }, true);
    }
    void stop() override
    {
        // A player that never played has nothing to stop.
        if (m_state->real || m_state->waiting)
            command([](LoopPlayable& player) { player.stop(); });
    }

private:
    using Command = std::function<void(LoopPlayable&)>;
    struct State
    {
        QString name;
        QUrl source;
        std::optional<float> volume;
        std::unique_ptr<LoopPlayable> real;
        bool waiting = false;
        std::vector<Command> pending;
    };

    // Carries `run` out on the real player; `needsSound` makes that player when there is none yet.
    void command(Command run, bool needsSound = false)
    {
        if (m_system.m_failed) {
            m_state->pending.clear();
            return;
        }
        if (m_state->real) {
            run(*m_state->real);
            return;
        }
        if (!m_state->waiting && !needsSound)
            return;
        m_state->pending.push_back(std::move(run));
        if (m_state->waiting)
            return;
        m_state->waiting = true;
        m_system.whenLoaded([weak = std::weak_ptr<State>(m_state)](SoundSystem& system) {
            const auto state = weak.lock();
            if (!state)
                return; // the player went while the module loaded
            state->real = system.makeLoopPlayer(state->name);
            state->waiting = false;
            if (!state->source.isEmpty())
                state->real->setSource(state->source);
            if (state->volume)
                state->real->setVolume(*state->volume);
            for (const Command& run : std::exchange(state->pending, {}))
                run(*state->real);
        });
    }

    ModuleSoundSystem& m_system;
    // Shared with the task that waits for the module, which must not outlive the player's state.
    std::shared_ptr<State> m_state;
};

ModuleSoundSystem::ModuleSoundSystem(Loader load) : m_load(std::move(load)) {}

ModuleSoundSystem::~ModuleSoundSystem() = default;

std::unique_ptr<LoopPlayable> ModuleSoundSystem::makeLoopPlayer(const QString& name)
{
    return std::make_unique<Player>(*this, name);
}

void ModuleSoundSystem::playOnce(const QUrl& url)
{
    whenLoaded([url](SoundSystem& system) { system.playOnce(url); });
}

void ModuleSoundSystem::whenLoaded(Task task)
{
    if (m_system) {
        task(*m_system);
        return;
    }
    if (m_failed)
        return;
    m_waiting.push_back(std::move(task));
    if (m_loading)
        return;
    m_loading = true;
    whenFinished(QtConcurrent::run(BackgroundPool::shared(), m_load), &m_context,
                 [this](const QFuture<Factory>& done) { loaded(done.result()); });
}

void ModuleSoundSystem::loaded(const Factory& factory)
{
    m_loading = false;
    m_system = factory ? factory() : nullptr;
    if (!m_system) {
        m_failed = true;
        m_waiting.clear();
        qCWarning(soundLog) << "No sound output: sounds stay silent";
        return;
    }
    for (const Task& task : std::exchange(m_waiting, {}))
        task(*m_system);
}

} // namespace kairu
