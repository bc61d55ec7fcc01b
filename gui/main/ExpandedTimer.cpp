/*
 * A mouse press that reaches this fill hides the timer view through the app state and is accepted,
 * so it goes no further to the parent.
 */
#include "gui/main/ExpandedTimer.h"

#include "app/design/Palette.h"
#include "app/settings/appstate/AppState.h"

#include <QMouseEvent>

namespace kairu {

ExpandedTimer::ExpandedTimer(AppState& appState) : ColorFill(DSBackground()), m_appState(appState)
{
    setObjectName(QStringLiteral("ExpandedTimer"));
}

void ExpandedTimer::mousePressEvent(QMouseEvent* event)
{
    m_appState.hideTimerView();
    event->accept();
}

} // namespace kairu
