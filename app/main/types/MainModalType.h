#pragma once

#include "app/main/types/HasOnCancel.h"
#include "app/main/types/MainModalParams.h"
#include "app/notify/types/BackgroundNoise.h"

#include <QString>
#include <functional>
#include <optional>
#include <variant>

namespace kairu {

// The small modals of the main window, shown over it (`AppState.mainModalType`) or as a sheet
// (`AppState.setMainPopUp`).
class MainModalType
{
public:
    enum class Kind {
        ShowWorkingDatePicker,
        ShowDatePicker,
        ShowDurationiOS,
        ChangeBackgroundSoundSource,
        AnalyticsFilter,
        ShowWorkingViewQuickSetting
    };

    static MainModalType ShowWorkingDatePicker(ShowStartDatePickerParams params)
    {
        return MainModalType(std::move(params));
    }
    static MainModalType ShowDatePicker(EditDateiOSParams params) { return MainModalType(std::move(params)); }
    static MainModalType ShowDurationiOS(EditDurationiOSParams params)
    {
        return MainModalType(std::move(params));
    }
    // The background-sound list for the timer situation `type`.
    static MainModalType ChangeBackgroundSoundSource(BackgroundNoise type) { return MainModalType(type); }
    static MainModalType AnalyticsFilter() { return MainModalType(AnalyticsFilterCase{}); }
    static MainModalType ShowWorkingViewQuickSetting() { return MainModalType(QuickSettingCase{}); }

    Kind kind() const { return Kind(m_payload.index()); }
    // The payload of the case, or null for another case.
    const ShowStartDatePickerParams* startDatePickerParams() const { return std::get_if<0>(&m_payload); }
    const EditDateiOSParams* datePickerParams() const { return std::get_if<1>(&m_payload); }
    const EditDurationiOSParams* durationParams() const { return std::get_if<2>(&m_payload); }
    std::optional<BackgroundNoise> backgroundNoise() const;

    // Fixed per case; a payload never enters it.
    QString id() const;
    // The pickers' cancel callback; none for the other cases.
    std::optional<std::function<void()>> onCancel() const;

    // Callbacks cannot be compared: two requests are the same modal when their ids are.
    friend bool operator==(const MainModalType& a, const MainModalType& b) { return a.id() == b.id(); }

private:
    struct AnalyticsFilterCase
    {
    };
    struct QuickSettingCase
    {
    };
    // In the order of `Kind`.
    using Payload = std::variant<ShowStartDatePickerParams, EditDateiOSParams, EditDurationiOSParams,
                                 BackgroundNoise, AnalyticsFilterCase, QuickSettingCase>;

    explicit MainModalType(Payload payload) : m_payload(std::move(payload)) {}

    Payload m_payload;
};

static_assert(HasOptionalOnCancel<MainModalType>);

} // namespace kairu
