#pragma once

namespace kairu {

class SoundSystem;

// The one function a sound module exports: a new sound system, owned by the caller, made on the caller's
// thread.
using SoundModuleEntry = SoundSystem* (*)();
inline constexpr char soundModuleEntryName[] = "kairuMakeSoundSystem";

} // namespace kairu
