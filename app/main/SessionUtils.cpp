#include "app/main/SessionUtils.h"

#include "app/engine/CountdownTimer.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/main/DatePickerModel.h"
#include "app/settings/appstate/AppState.h"

#include <QPointer>
#include <cmath>

namespace kairu {

namespace {

// The planned length in whole seconds, truncated toward zero; a length that is not finite or has no 64-bit
// form reads as none.
qint64 plannedWholeSeconds(double totalSecond)
{
    // 2^63 is exactly representable; every double below it truncates into range.
    constexpr double bound = 9223372036854775808.0;
    if (!std::isfinite(totalSecond) || totalSecond >= bound || totalSecond < -bound)
        return 0;
    return qint64(std::trunc(totalSecond));
}

} // namespace

MainModalType SessionUtils::getStartDatePopUpType(SessionState variant, SessionMachineService& sessionMachine,
                                                  AppState& appState)
{
    const CountdownTimer& countdown = sessionMachine.countdownTimer();
    const QPointer<SessionMachineService> machine(&sessionMachine);
    const QPointer<AppState> state(&appState);
    const auto close = [state] {
        if (state)
            state->clearMainPopUp();
    };
    ShowStartDatePickerParams params;
    params.startDate = countdown.startDate();
    params.duration = DatePickerModel::totalSecondToTimeTuple(plannedWholeSeconds(countdown.totalSecond()));
    params.onSubmit = [variant, machine, close](const QDateTime& startDate, qint64 totalSecond) {
        if (machine) {
            machine->event(toString(variant) == QLatin1String("session")
                               ? SessionEvent::overrideSession(startDate, totalSecond)
                               : SessionEvent::overrideRest(startDate, totalSecond));
        }
        // A refused correction closes the modal too.
        close();
    };
    params.onCancel = close;
    return MainModalType::ShowWorkingDatePicker(std::move(params));
}

} // namespace kairu
