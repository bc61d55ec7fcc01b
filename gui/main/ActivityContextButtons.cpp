/*
 * Keeps two corner buttons in step with the session machine's state. Every state change runs
 * rebuild, which replaces both buttons instead of restyling them, lays them out at once and then
 * cuts the widget's mask to their places. A resize only cuts the mask again. The actions reach the
 * app state directly and hold no pointer to this widget.
 */
#include "gui/main/ActivityContextButtons.h"

#include "app/engine/machine/SessionMachineService.h"
#include "app/growth/types/FeatureFlagManagable.h"
#include "app/main/types/MainModalType.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/AnalyticsIconButton.h"
#include "gui/main/MinimizeMacOSButton.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>

namespace kairu {

ActivityContextButtons::ActivityContextButtons(const ViewContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    connect(&context.services().sessionMachine, &SessionMachineObservable::stateChanged, this,
            &ActivityContextButtons::rebuild);
    rebuild();
}

bool ActivityContextButtons::isWhite(SessionState state)
{
    return state == SessionState::session_end;
}

bool ActivityContextButtons::forcesDarkScheme(SessionState state)
{
    return state != SessionState::session && state != SessionState::session_paused &&
           state != SessionState::idle;
}

void ActivityContextButtons::rebuild()
{
    const ViewServices& services = m_context.services();
    const SessionState state = services.sessionMachine.state();
    const bool white = isWhite(state);
    // In idle or a session nullopt is passed, so no appearance is forced on the buttons.
    ui::Theme::forceAppearance(this,
                               forcesDarkScheme(state) ? std::optional(ui::Appearance::dark) : std::nullopt);

    // The buttons' look is fixed when they are made; the old ones go later, as a click in one of them may
    // have changed the state.
    for (QWidget* old : {m_left, m_right}) {
        // Both are null on the first call, from the constructor.
        if (old) {
            old->hide();
            old->deleteLater();
        }
    }
    auto* row = static_cast<QHBoxLayout*>(layout());
    // A layout item does not own its widget: this drops the old places and the stretch, while the
    // hidden buttons live until their deferred deletion.
    while (QLayoutItem* item = row->takeAt(0))
        delete item;

    AppState& appState = services.appState;
    if (services.featureFlagManager.isTodoEnabled()) {
        m_left = new AnalyticsIconButton(m_context.animator(),
                                         {.variant = AnalyticsIconButton::Variant::ChevronDown,
                                          .isWhite = white,
                                          .action = [&appState] { appState.hideTimerView(); }},
                                         this);
    } else {
        m_left = new MinimizeMacOSButton(m_context.animator(), services.miniPlayerViewModel, white, this);
    }
    m_right = new AnalyticsIconButton(
        m_context.animator(),
        {.variant = AnalyticsIconButton::Variant::Slider,
         .isWhite = white,
         .action = [&appState] { appState.setMainPopUp(MainModalType::ShowWorkingViewQuickSetting()); }},
        this);
    row->addWidget(m_left, 0, Qt::AlignTop);
    row->addStretch();
    row->addWidget(m_right, 0, Qt::AlignTop);
    // A new child starts hidden and a layout skips hidden widgets, so both are shown before the
    // row is activated. Activating places them now, not on a later turn, and updateMask needs
    // those places.
    m_left->show();
    m_right->show();
    row->activate();
    updateMask();
}

void ActivityContextButtons::resizeEvent(QResizeEvent*)
{
    updateMask();
}

void ActivityContextButtons::updateMask()
{
    if (!m_left || !m_right)
        return;
    // With two 30-pixel buttons in a 400-pixel row, the mask covers columns 0 to 29 and 370 to
    // 399.
    setMask(QRegion(m_left->geometry()) + QRegion(m_right->geometry()));
}

} // namespace kairu
