#include "platform/sound/SoundSystem.h"

namespace kairu {

namespace {

class NullLoopPlayer final : public LoopPlayable
{
public:
    // Answers as for a file that cannot be read.
    bool setSource(const QUrl&) override { return false; }
    void prepareToPlay() override {}
    void setVolume(float) override {}
    void fadeVolume(float, Duration) override {}
    void play() override {}
    void playOnce() override {}
    void stop() override {}
};

// Appends to the log of the system that made it, so that system must outlive the player.
class RecordingLoopPlayer final : public LoopPlayable
{
public:
    RecordingLoopPlayer(QString name, RecordingSoundSystem& system)
        : m_name(std::move(name)), m_system(system)
    {
    }

    bool setSource(const QUrl& url) override
    {
        // Only the last part of the path is compared, so an entry in missingFiles refuses that
        // name in every folder. A refused or empty URL is still logged, as "source (none)".
        const QString file = url.fileName();
        const bool opened = !file.isEmpty() && !m_system.missingFiles.contains(file);
        note(QStringLiteral("source ") + (opened ? file : QStringLiteral("(none)")));
        return opened;
    }
    void prepareToPlay() override { note(QStringLiteral("prepare")); }
    void setVolume(float volume) override { note(QStringLiteral("volume ") + QString::number(volume)); }
    void fadeVolume(float volume, Duration duration) override
    {
        // A level of 0.5 over a duration counting 200 logs "fade 0.5 200ms".
        note(QStringLiteral("fade %1 %2ms").arg(QString::number(volume)).arg(duration.count()));
    }
    void play() override { note(QStringLiteral("play")); }
    void playOnce() override { note(QStringLiteral("play once")); }
    void stop() override { note(QStringLiteral("stop")); }

private:
    void note(const QString& command) { m_system.log << m_name + QStringLiteral(": ") + command; }

    QString m_name;
    RecordingSoundSystem& m_system;
};

} // namespace

std::unique_ptr<LoopPlayable> NullSoundSystem::makeLoopPlayer(const QString&)
{
    return std::make_unique<NullLoopPlayer>();
}

std::unique_ptr<LoopPlayable> RecordingSoundSystem::makeLoopPlayer(const QString& name)
{
    return std::make_unique<RecordingLoopPlayer>(name, *this);
}

void RecordingSoundSystem::playOnce(const QUrl& url)
{
    log << QStringLiteral("once: ") + url.fileName();
}

} // namespace kairu
