#pragma once

#include <QString>
#include <QStringList>

namespace kairu {

// Plays a sound file shipped with the app once, without looping and without a completion callback.
class SoundPlayable
{
public:
    virtual ~SoundPlayable() = default;
    // `fileName` names the bundled file with its extension, for example "confident.wav".
    virtual void playOnce(const QString& fileName) = 0;
};

class NullSoundPlayer final : public SoundPlayable
{
public:
    void playOnce(const QString&) override {}
};

class RecordingSoundPlayer final : public SoundPlayable
{
public:
    void playOnce(const QString& fileName) override { played.append(fileName); }
    QStringList played;
};

} // namespace kairu
