#pragma once

#include "AppFixture.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/ViewFixtures.h"
#include "gui/main/ContentView.h"

#include <QVBoxLayout>
#include <chrono>
#include <memory>

namespace kairu::test {

// The app's root view alone in a window `width` wide and 700 high, shown with the keyboard, the phone
// edition's card of the first launch put away; null when the window never got the keyboard.
inline std::unique_ptr<QWidget> showRootView(AppFixture& fixture, int width)
{
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fixture.app->getContentView().release());
    window->resize(width, 700);
    if (!showActive(*window))
        return nullptr;
    fixture.scheduler->advance(std::chrono::milliseconds(300));
    fixture.app->appState()->setShowiOSDownloadPopup(false);
    return window;
}

} // namespace kairu::test
