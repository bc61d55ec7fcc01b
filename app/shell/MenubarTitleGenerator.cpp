/*
 * Builds the menu bar text in layers. generateMenubarTitleByState maps the session state to a
 * prefix key and two flags, generateMenubarTitle joins the text from taskAndCategory with a clock
 * and wraps the prefix around them, and the settings decide which parts appear. A part that is
 * switched off also loses its separator, so the result may be an empty string.
 */
#include "app/shell/MenubarTitleGenerator.h"

#include "app/engine/CountdownTimer.h"
#include "app/engine/SessionState.h"
#include "app/model/Localization.h"
#include "app/model/date/ConvertSecondToHHMM.h"
#include "app/model/date/DurationText.h"
#include "app/shell/types/HasMenubarSettings.h"
#include "app/store/GetTodayTotalFocusSecond.h"
#include "app/store/LegacyHasActiveProject.h"

namespace kairu {

namespace {
const QString emDash = QStringLiteral("\u2014");
} // namespace

MenubarTitleGenerator::MenubarTitleGenerator(const HasMenubarSettings& appState,
                                             const LegacyHasActiveProject& projectService,
                                             const CountdownTimer& countdownTimer,
                                             GetTodayTotalFocusSecond& dataController)
    : m_appState(appState), m_projectService(projectService), m_countdownTimer(countdownTimer),
      m_dataController(dataController)
{
}

QString MenubarTitleGenerator::generateTotalFocusTime() const
{
    // A total that is no number reads as none (convertSecondToHHMM's rule).
    return convertSecondToHHMM(m_dataController.getTodayTotalFocusSecond(), true, false, true) + u' ' +
           localizedString(QStringLiteral("$focus"));
}

// Ended states count the time since the start, the others the time left. Both rest states leave
// out task and category. The switch has no default; the onboarding states and a value outside the
// enum end in the empty text below.
QString MenubarTitleGenerator::generateMenubarTitleByState(const QString& title, SessionState state) const
{
    using S = SessionState;
    switch (state) {
    case S::idle:
        return m_appState.showTotalFocusTimeTodayOnMenubar() ? generateTotalFocusTime() : QString();
    case S::breathe:
    case S::session:
        return generateMenubarTitle(title, std::nullopt, false, true);
    case S::session_paused:
        return generateMenubarTitle(title, QStringLiteral("$pause"), false, true);
    case S::session_end:
    case S::session_reflect:
        return generateMenubarTitle(title, QStringLiteral("$session_ended"), true, true);
    case S::rest:
        return generateMenubarTitle(title, QStringLiteral("$break"), false, false);
    case S::rest_end:
        return generateMenubarTitle(title, QStringLiteral("$break_ended"), true, false);
    case S::onboarding:
    case S::onboarding_notification:
    case S::onboarding_reminder:
        break;
    }
    return {};
}

// With category "Work", task "Draft" and the clock on, the body is "Work: Draft - " and the clock.
// A prefix puts its localized text first and the body in parentheses.
QString MenubarTitleGenerator::generateMenubarTitle(const QString& title,
                                                    const std::optional<QString>& prefix,
                                                    bool showAbsoluteTime, bool showProjectAndTaskTitle) const
{
    QString body = showProjectAndTaskTitle ? taskAndCategory(title) : QString();
    if (m_appState.showDurationOnMenuBar()) {
        // A clock that is no number, or too large for one, shows as 0 (clockString's rule).
        const double seconds =
            showAbsoluteTime ? m_countdownTimer.relativeSecondElapsed() : m_countdownTimer.secondRemaining();
        const QString clock = clockString(seconds);
        // The separator is added only after existing text, so a break shows the bare clock.
        body = body.isEmpty() ? clock : body + QStringLiteral(" - ") + clock;
    }
    if (!prefix)
        return body;
    const QString text = localizedString(*prefix);
    // With task, category and clock all off, the prefix stands alone instead of being followed by
    // empty parentheses.
    return body.isEmpty() ? text : text + QStringLiteral(" (") + body + u')';
}

// With both settings on, "Work" and "Draft" give "Work: Draft", while an empty title gives just
// "Work". With the category off, an empty title gives the dash, so the task's place is still
// marked.
QString MenubarTitleGenerator::taskAndCategory(const QString& title) const
{
    // An empty optional means the category is switched off, which the steps below tell apart from
    // a category that is shown.
    const std::optional<QString> category = m_appState.showCategoryOnMenuBar()
                                                ? std::optional(m_projectService.activeProject().title)
                                                : std::nullopt;
    if (!m_appState.showTaskOnMenuBar())
        return category.value_or(QString());
    // Trimmed only after the empty test: an intention of spaces leaves nothing after the category.
    const QString task = (title.isEmpty() ? emDash : title).trimmed();
    if (!category)
        return task;
    // The dash stands for a missing task and adds nothing beside a category. A title that is
    // itself a single em dash is treated the same way.
    if (task == emDash)
        return *category;
    return *category + QStringLiteral(": ") + task;
}

} // namespace kairu
