#pragma once

#include "gui/preferences/SettingPageColumn.h"

#include <optional>

namespace kairu {

class AppState;
class MainWindowObserver;

// The frame of a settings page: its groups in one centred column (see SettingPageColumn), 48 points from the
// top and bottom unless told otherwise (0 included). It lays itself out again whenever the app state or the
// main window's observer announces a change, such as the window's layout mode.
class SettingPage : public SettingPageColumn
{
    Q_OBJECT

public:
    static constexpr int defaultVerticalPadding = 48;

    // Both observed objects outlive the page. Takes ownership of the content's views.
    SettingPage(const AppState& appState, const MainWindowObserver& mainWindowObserver,
                const QList<QWidget*>& content, std::optional<int> verticalPadding = std::nullopt,
                QWidget* parent = nullptr);
};

} // namespace kairu
