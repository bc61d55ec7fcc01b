#pragma once

namespace kairu {

// The background sounds, one per timer situation.
enum class BackgroundNoise { session, session_end, rest, rest_end };

} // namespace kairu
