/*
 * A press that reaches the page closes the open suggestion input and goes no further; with none
 * open it gets QWidget's default handling.
 */
#include "gui/main/MainPage.h"

#include "app/settings/appstate/AppState.h"

#include <QMouseEvent>

namespace kairu {

MainPage::MainPage(AppState& appState, QWidget* parent) : QWidget(parent), m_appState(appState) {}

void MainPage::mousePressEvent(QMouseEvent* event)
{
    if (m_appState.showTaskSuggestionInput()) {
        m_appState.setShowTaskSuggestionInput(false);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

} // namespace kairu
