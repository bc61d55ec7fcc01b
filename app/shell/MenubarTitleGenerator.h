#pragma once

#include <QString>
#include <optional>

namespace kairu {

class CountdownTimer;
class GetTodayTotalFocusSecond;
class HasMenubarSettings;
class LegacyHasActiveProject;
enum class SessionState;

// The text beside the tray's pie and of the status menu's total-focus item. Every call reads the settings and
// services anew; nothing is kept between calls.
class MenubarTitleGenerator
{
public:
    // The four outlive the generator.
    MenubarTitleGenerator(const HasMenubarSettings& appState, const LegacyHasActiveProject& projectService,
                          const CountdownTimer& countdownTimer, GetTodayTotalFocusSecond& dataController);

    // Today's focus time and the "$focus" text: "2h 5min Focus".
    QString generateTotalFocusTime() const;
    // The title for `state`; `title` is the running session's intention.
    QString generateMenubarTitleByState(const QString& title, SessionState state) const;
    // Task and category, then the clock (counting up from the start when `showAbsoluteTime`, else down),
    // each as the settings allow; the prefix key's text goes before it all, with the rest in parentheses.
    QString generateMenubarTitle(const QString& title, const std::optional<QString>& prefix,
                                 bool showAbsoluteTime, bool showProjectAndTaskTitle) const;

private:
    QString taskAndCategory(const QString& title) const;

    const HasMenubarSettings& m_appState;
    const LegacyHasActiveProject& m_projectService;
    const CountdownTimer& m_countdownTimer;
    GetTodayTotalFocusSecond& m_dataController;
};

} // namespace kairu
