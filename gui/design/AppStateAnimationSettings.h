#pragma once

#include "platform/ui/AnimationSettings.h"

namespace kairu {

class AppState;

// The interface's animation switch: the app state's `disableAnimation`, read at each call.
class AppStateAnimationSettings final : public ui::AnimationSettings
{
public:
    explicit AppStateAnimationSettings(const AppState& appState) : m_appState(appState) {}
    bool disableAnimation() const override;

private:
    const AppState& m_appState;
};

} // namespace kairu
