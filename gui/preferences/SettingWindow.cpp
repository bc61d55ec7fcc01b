/*
 * Builds the window settings as toggles bound to AppState and stacks them in groups. Each toggle
 * gets a getter, a setter and the change signal of one setting. One toggle also depends on
 * another's setting: the on-break toggle can be used only while the general keep-on-top setting is
 * off.
 */
#include "gui/preferences/SettingWindow.h"

#include "app/preferences/SettingPageBindings.h"
#include "app/settings/appstate/AppState.h"
#include "gui/preferences/AppStateToggle.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingPageColumn.h"
#include "gui/preferences/SettingToggle.h"

#include <QVBoxLayout>

namespace kairu {

SettingWindow::SettingWindow(ui::Animator& animator, const AppTheme& appTheme, AppState& appState,
                             Instrumentable& instr, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SettingWindow"));
    // Captures by reference because it runs only inside this constructor. The setters passed to it
    // are kept for later clicks and refer to `appState`, and one also to `instr`, so both must
    // outlive the page.
    const auto toggle = [&](const char* title, bool (AppState::*get)() const, std::function<void(bool)> set,
                            void (AppState::*changed)(bool)) {
        return appStateToggle(animator, appTheme, appState, QString::fromLatin1(title), get, std::move(set),
                              changed);
    };
    m_keepOnTop = toggle(
        "$keep_kairu_window_on_top", &AppState::keepWindowFloating,
        [&appState](bool on) { appState.setKeepWindowFloating(on); }, &AppState::keepWindowFloatingChanged);
    // This setter goes through a helper that also takes `instr`, where the other toggles call
    // AppState directly.
    m_minimizeOnStart = toggle(
        "$minimize_window_when_session_starts", &AppState::minimizeWindowWhenSessionStarts,
        [&appState, &instr](bool on) { setMinimizeWindowFromSettings(appState, instr, on); },
        &AppState::minimizeWindowWhenSessionStartsChanged);
    m_showOnTop = toggle(
        "$show_kairu_on_top_when_timer_ends", &AppState::showWindowOnTopWhenTimerEnds,
        [&appState](bool on) { appState.setShowWindowOnTopWhenTimerEnds(on); },
        &AppState::showWindowOnTopWhenTimerEndsChanged);
    m_keepOnTopOnBreak = toggle(
        "$keep_kairu_window_on_top_on_break", &AppState::keepWindowFloatingOnRest,
        [&appState](bool on) { appState.setKeepWindowFloatingOnRest(on); },
        &AppState::keepWindowFloatingOnRestChanged);
    // With keepWindowFloating on, the on-break toggle starts disabled; its own stored setting is
    // left untouched. The connection below keeps this in step when the setting changes, from this
    // page or elsewhere.
    m_keepOnTopOnBreak->setEnabled(!appState.keepWindowFloating());
    connect(&appState, &AppState::keepWindowFloatingChanged, m_keepOnTopOnBreak,
            [this](bool floating) { m_keepOnTopOnBreak->setEnabled(!floating); });
    m_askTwice = toggle(
        "$ask_twice_before_closing_app", &AppState::askTwiceBeforeClosingApp,
        [&appState](bool on) { appState.setAskTwiceBeforeClosingApp(on); },
        &AppState::askTwiceBeforeClosingAppChanged);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(SettingPageColumn::spacing);
    // Each inner list becomes one group without title or subtitle. The two on-top toggles in the
    // third list share a group, so five toggles make four groups.
    for (const QList<QWidget*>& rows :
         {QList<QWidget*>{m_keepOnTop}, QList<QWidget*>{m_minimizeOnStart},
          QList<QWidget*>{m_showOnTop, m_keepOnTopOnBreak}, QList<QWidget*>{m_askTwice}})
        column->addWidget(new SettingGroup(std::nullopt, std::nullopt, rows, this));
}

} // namespace kairu
