/*
 * Forwards each query to the referenced app state, which must outlive this object.
 */
#include "gui/design/AppStateAnimationSettings.h"

#include "app/settings/appstate/AppState.h"

namespace kairu {

bool AppStateAnimationSettings::disableAnimation() const
{
    return m_appState.disableAnimation();
}

} // namespace kairu
