#pragma once

#include <QString>

namespace kairu {

// The design system's short sounds, by the bundled file each one plays (through `SoundPlayable::playOnce`).
namespace DSSound {

inline QString achievement()
{
    return QStringLiteral("achievement.wav");
}
inline QString stop()
{
    return QStringLiteral("stop.wav");
}

} // namespace DSSound

} // namespace kairu
