#pragma once

#include "platform/sound/ModuleSoundSystem.h"

#include <QStringList>

namespace kairu {

// The real sound output's module (Qt Multimedia players, platform/mediasound) as the program finds it.
namespace MediaSoundModule {

// Its file name.
QString fileName();
// The folders it is looked for in, in order: the installed module folder seen from the program's own folder
// ("../lib/kairu"), then the build tree's and the installed one (fixed when the program is built).
QStringList folders();
// Loads the first module found in `folders()`: the factory of its sound system, or none, logged, when no
// module loads. Callable from any thread.
ModuleSoundSystem::Factory load();

} // namespace MediaSoundModule

} // namespace kairu
