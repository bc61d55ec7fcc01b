/*
 * Places the sidebar and the detail pane side by side and ties the window's frame to the time the
 * screen is shown. The constructor builds the panes and two hidden key targets; inserted() and
 * removed() are the hooks that later change and restore the frame through the shared AppState.
 * Painting only fills the background behind the children.
 */
#include "gui/settings/SettingView.h"

#include "app/design/Palette.h"
#include "app/preferences/SettingScreenRules.h"
#include "app/settings/appstate/AppState.h"
#include "app/shell/types/UpdateManagable.h"
#include "gui/design/Divider.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/settings/SettingDetailPane.h"
#include "gui/settings/SettingSidebar.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPaintEvent>
#include <QPainter>

namespace kairu {

namespace {
Q_LOGGING_CATEGORY(lcSettingView, "kairu.settings")
}

// The context is kept as a reference and used again by both hooks, so it must outlive the view.
SettingView::SettingView(const ViewContext& context, const MainWindowObserver& mainWindowObserver,
                         QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("SettingView"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new SettingSidebar(context, this);
    row->addWidget(m_sidebar);
    row->addWidget(new Divider(DSLineSeparator(), Qt::Vertical, this));
    m_detail = new SettingDetailPane(context, mainWindowObserver, this);
    // The only stretch in the row: extra width goes to the pane. At 1000 wide, the sidebar keeps
    // its 260 and the pane gets the other 740 less the divider.
    row->addWidget(m_detail, 1);
    buildStepping();
}

void SettingView::buildStepping()
{
    AppState& appState = m_context.services().appState;
    // Invisible: they exist for their keys, which the shortcut table switches off while an input has focus.
    for (const auto& [modifier, down] :
         {std::pair(KSModifier::KSCmdCtrlOptDown, true), std::pair(KSModifier::KSCmdCtrlOptUp, false)}) {
        auto* button = new QWidget(this);
        button->setObjectName(down ? QStringLiteral("NextSidebarItem") : QStringLiteral("PrevSidebarItem"));
        // Left out of the row layout, so it takes no space from the panes.
        button->setFixedSize(1, 1);
        button->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The lambda refers to the AppState object itself, not to the local reference, so it stays
        // valid after this method returns.
        applyKS(modifier, button, appState, std::nullopt,
                [&appState, down = down] { navigateToNextMenu(appState, down); });
    }
}

void SettingView::inserted()
{
    AppState& appState = m_context.services().appState;
    appState.setWindowFrameToSetting();
    // Only a failure is handled here, and it is just logged.
    m_context.services().updateManager.checkForNewUpdate().then(this, [](const UpdateCheckResult& result) {
        // The notice keeps what it showed.
        if (!result)
            qCWarning(lcSettingView) << result.error().localizedDescription();
    });
}

void SettingView::removed()
{
    AppState& appState = m_context.services().appState;
    // The state is read on leaving, so a switch to minimized made while the screen was open
    // counts.
    if (appState.getSessionWindowState() != SessionWindowState::minimized)
        appState.setWindowFrameFromSetting();
}

void SettingView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), ui::color(DSBackground(), this));
}

} // namespace kairu
