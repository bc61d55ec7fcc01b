#pragma once

#include "AppFixture.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/ViewFixtures.h"
#include "gui/main/ContentView.h"
#include "platform/ui/Sync.h"

#include <QSize>
#include <QVBoxLayout>
#include <chrono>
#include <memory>

namespace kairu::test {

// Puts `view` edge to edge in a new `window` of `size`, with `below` under it when given, shows the window
// with the keyboard and lets it lay out; false when the window never got the keyboard.
inline bool showInWindow(std::unique_ptr<QWidget>& window, QWidget* view, QSize size,
                         QWidget* below = nullptr)
{
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view, 1);
    if (below)
        layout->addWidget(below);
    window->resize(size);
    if (!showActive(*window))
        return false;
    ui::flush();
    return true;
}

// The app's root view alone in a window `width` wide and 700 high, shown with the keyboard, the phone
// edition's card of the first launch put away; null when the window never got the keyboard.
inline std::unique_ptr<QWidget> showRootView(AppFixture& fixture, int width)
{
    std::unique_ptr<QWidget> window;
    if (!showInWindow(window, fixture.app->getContentView().release(), QSize(width, 700)))
        return nullptr;
    fixture.scheduler->advance(std::chrono::milliseconds(300));
    fixture.app->appState()->setShowiOSDownloadPopup(false);
    return window;
}

} // namespace kairu::test
