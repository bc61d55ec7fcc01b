#pragma once

#include "app/notify/types/SoundPlayable.h"

#include <QHash>
#include <QUrl>
#include <memory>

namespace kairu {

class SoundSystem;

// Plays the sounds shipped at the top of the app's data folder ("light.wav", the design system's effects)
// once each time they are asked for. A name that is not shipped plays nothing and is logged once.
class BundledSoundPlayer final : public SoundPlayable
{
public:
    explicit BundledSoundPlayer(std::shared_ptr<SoundSystem> soundSystem);
    void playOnce(const QString& fileName) override;

private:
    std::shared_ptr<SoundSystem> m_soundSystem;
    // Each name's file, found on first use and then kept; an empty address for a name that is not shipped.
    QHash<QString, QUrl> m_files;
};

} // namespace kairu
