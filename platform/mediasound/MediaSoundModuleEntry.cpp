// The module's one entry, which platform/sound's loader looks up by name.
#include "platform/mediasound/MediaSoundSystem.h"
#include "platform/sound/SoundModuleEntry.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT kairu::SoundSystem* kairuMakeSoundSystem()
{
    return new kairu::MediaSoundSystem();
}
