#pragma once

#include "app/main/StartDatePickerModel.h"
#include "app/main/types/MainModalParams.h"
#include "gui/main/MainModalView.h"

#include <QWidget>

class QDateTimeEdit;

namespace kairu {

class DSButton;
class HourMinutePicker;
class ViewContext;

// The modal that corrects the running session's or break's start time and planned length. It edits a copy
// and hands it back through the parameters' actions: Save (also Ctrl+Return, always) gives the edited start
// and the length in whole seconds, Cancel (also Escape, unless an input has focus or an overlay shows) runs
// the cancel action. It never closes itself; whoever supplied the actions does.
class StartDatePicker : public QWidget
{
    Q_OBJECT

public:
    static constexpr int padding = 24;
    static constexpr int rowSpacing = 32;
    static constexpr int labelWidth = 70;
    static constexpr int buttonSpacing = 6;

    // The context outlives the view. The start cannot be set past the moment the view is made (the start is
    // limited to now in every case, `limitToNow` or not). `modalType` is carried for the presenter.
    StartDatePicker(const ViewContext& context, const ShowStartDatePickerParams& params,
                    MainModalBinding modalType, bool limitToNow = true, QWidget* parent = nullptr);

    const StartDatePickerModel& model() const { return m_model; }
    QDateTimeEdit* timeEditor() const { return m_time; }
    HourMinutePicker* durationPicker() const { return m_duration; }
    DSButton* saveButton() const { return m_save; }
    DSButton* cancelButton() const { return m_cancel; }

    void save();

private:
    StartDatePickerModel m_model;
    std::function<void(const QDateTime&, qint64)> m_onSubmit;
    std::function<void()> m_onCancel;
    MainModalBinding m_modalType;
    QDateTimeEdit* m_time;
    HourMinutePicker* m_duration;
    DSButton* m_save;
    DSButton* m_cancel;
};

} // namespace kairu
