#pragma once

#include "app/model/LocalizedKey.h"
#include "platform/codable/EnumText.h"

namespace kairu {

// The background sounds, one per timer situation, in the order the settings list them.
enum class BackgroundNoise { session, session_end, rest, rest_end };

KAIRU_ENUM_TEXT(BackgroundNoise, {BackgroundNoise::session, "session"},
                {BackgroundNoise::session_end, "session_end"}, {BackgroundNoise::rest, "rest"},
                {BackgroundNoise::rest_end, "rest_end"})

// The slot's name in the sound settings ("$session_sound", ...).
LocalizedKey stringTitle(BackgroundNoise noise);

} // namespace kairu
