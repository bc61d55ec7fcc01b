#pragma once

#include "platform/codable/EnumText.h"

namespace kairu {

// The file kinds of the app's sound resources.
enum class SoundExtension { wav, mp3 };
KAIRU_ENUM_TEXT(SoundExtension, {SoundExtension::wav, "wav"}, {SoundExtension::mp3, "mp3"})

} // namespace kairu
