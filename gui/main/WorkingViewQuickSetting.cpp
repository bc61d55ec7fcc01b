/*
 * Fills a column with the background-sound switch, an optional sound row and the save button. The
 * switch reads and writes the app state directly, so the save button has nothing to store and only
 * runs the caller's callback. The row between them depends on the session machine: showSoundRow()
 * runs once at the end of construction and again on each state change, and swaps the row when the
 * slot differs from the one shown.
 */
#include "gui/main/WorkingViewQuickSetting.h"

#include "app/engine/SessionState.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/main/RunningTimerScreens.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/DSToggle.h"
#include "gui/design/MainButton.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingToggle.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"

#include <QVBoxLayout>

namespace kairu {

WorkingViewQuickSetting::WorkingViewQuickSetting(const ViewContext& context, std::function<void()> onSubmit,
                                                 QWidget* parent)
    : QWidget(parent), m_context(context)
{
    const ViewServices& services = context.services();
    AppState& appState = services.appState;
    Instrumentable& instr = services.instr;
    const SessionMachineService& machine = services.sessionMachine;
    m_toggle = new SettingToggle(
        context.animator(), services.appTheme, QStringLiteral("$background_sound"), std::nullopt,
        {[&appState] { return appState.playBackgroundNoiseOnSession(); },
         [&appState, &instr, &machine](const bool& value) {
             // The state is read at the moment of the flip, as the machine is held by reference
             // and may have moved on since the panel was built.
             setBackgroundSoundFromQuickSetting(appState, instr, machine.state(), value);
         }});
    connect(&appState, &AppState::playBackgroundNoiseOnSessionChanged, m_toggle->toggle(), &DSToggle::sync);

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(spacing, spacing, spacing, spacing);
    m_column->setSpacing(spacing);
    m_column->addWidget(new SettingGroup(std::nullopt, QString(), {m_toggle}, this));
    m_column->addWidget(new MainButton(context.animator(), services.appTheme,
                                       {.text = QStringLiteral("$save"),
                                        .isLoading = false,
                                        .action = std::move(onSubmit),
                                        .extended = true,
                                        .renderShadow = true},
                                       this),
                        0, Qt::AlignHCenter);
    // Called only once the switch group and the button are in the column, because the row goes in
    // at index 1, between them.
    showSoundRow();
    connect(&machine, &SessionMachineObservable::stateChanged, this, [this] { showSoundRow(); });
}

// A new slot gets a new row; the same slot keeps its row, so a slider being dragged stays put.
void WorkingViewQuickSetting::showSoundRow()
{
    const std::optional<BackgroundNoise> slot = soundSlot();
    // m_shownSlot starts empty, so a first call in a state without a slot also ends here and
    // leaves the column with no row.
    if (slot == m_shownSlot)
        return;
    m_shownSlot = slot;
    if (m_soundRow) {
        // Hidden at once, since deleteLater() waits for the event loop and the layout would
        // otherwise give room to both rows until then.
        m_soundRow->hide();
        m_soundRow->deleteLater();
        m_soundRow = nullptr;
    }
    if (slot) {
        m_soundRow = m_context.builders().backgroundAudioControl.build(m_context, this, *slot);
        m_column->insertWidget(1, m_soundRow);
    }
    updateGeometry();
}

std::optional<BackgroundNoise> WorkingViewQuickSetting::soundSlot() const
{
    // The slot of the state, as the sound settings name it: none while paused, idle or reflecting.
    return toBackgroundNoise(m_context.services().sessionMachine.state());
}

} // namespace kairu
