/*
 * Maps each background-sound slot to a localization key, leaving the text lookup to the caller.
 * The rest slots use the "break" keys, and a value outside the enumerators gives a
 * default-constructed key.
 */
#include "app/notify/types/BackgroundNoise.h"

namespace kairu {

LocalizedKey stringTitle(BackgroundNoise noise)
{
    switch (noise) {
    case BackgroundNoise::session:
        return {QStringLiteral("$session_sound"), {}};
    case BackgroundNoise::session_end:
        return {QStringLiteral("$session_end_sound"), {}};
    case BackgroundNoise::rest:
        return {QStringLiteral("$break_sound"), {}};
    case BackgroundNoise::rest_end:
        return {QStringLiteral("$break_end_sound"), {}};
    }
    return {};
}

} // namespace kairu
