#pragma once

#include "platform/sound/LoopPlayable.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

namespace kairu {

// The app's sound output: looping players and one-shot sounds. Nothing here blocks the caller or reports an
// error to it: without a sound server, or with a file that does not decode, the sound stays silent.
class SoundSystem
{
public:
    virtual ~SoundSystem() = default;
    // A new player with no sound yet; `name` tells players apart in logs.
    virtual std::unique_ptr<LoopPlayable> makeLoopPlayer(const QString& name) = 0;
    // Plays the file once, without looping and without a completion callback.
    virtual void playOnce(const QUrl& url) = 0;
};

// Plays nothing and holds nothing: for headless runs and as the composition root's default.
class NullSoundSystem final : public SoundSystem
{
public:
    std::unique_ptr<LoopPlayable> makeLoopPlayer(const QString& name) override;
    void playOnce(const QUrl&) override {}
};

// Writes every command to one shared log, one line each ("<name>: <command>"), in the order given: the
// recording fake for tests of what is played when.
class RecordingSoundSystem final : public SoundSystem
{
public:
    std::unique_ptr<LoopPlayable> makeLoopPlayer(const QString& name) override;
    // Logs "once: <file name>".
    void playOnce(const QUrl& url) override;

    QStringList log;
    // Files that setSource refuses, as if they were missing.
    QStringList missingFiles;
};

} // namespace kairu
