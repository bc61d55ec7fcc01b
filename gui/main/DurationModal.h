#pragma once

#include "app/main/types/MainModalParams.h"

#include <QWidget>

namespace kairu {

class DSButton;
class HourMinutePicker;
class ViewContext;

// The modal that edits a length: a title, the hour and minute pop-ups and Save and Cancel. It starts from the
// parameters' initial length, keeps its seconds part (no seconds column), and hands the edited length to the
// parameters' submit action on Save. It never closes itself.
class DurationModal : public QWidget
{
    Q_OBJECT

public:
    static constexpr int padding = 24;
    static constexpr int rowSpacing = 12;
    static constexpr int maxWidth = 380;
    static constexpr int buttonsTop = 40;
    static constexpr int buttonSpacing = 6;

    // The context outlives the view. `duration` is what shows until the view is first shown, when the
    // initial length replaces it.
    DurationModal(const ViewContext& context, const EditDurationiOSParams& params,
                  HourMinuteSecond duration = {}, QWidget* parent = nullptr);

    HourMinuteSecond duration() const { return m_duration; }
    HourMinutePicker* picker() const { return m_picker; }
    DSButton* saveButton() const { return m_save; }
    DSButton* cancelButton() const { return m_cancel; }

    void save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    HourMinuteSecond m_duration;
    EditDurationiOSParams m_params;
    bool m_appeared = false;
    HourMinutePicker* m_picker;
    DSButton* m_save;
    DSButton* m_cancel;
};

// What the modal presenter shows for a date request: nothing. It keeps its parameters and never calls their
// actions.
class DatePickerModal : public QWidget
{
    Q_OBJECT

public:
    explicit DatePickerModal(EditDateiOSParams params, QWidget* parent = nullptr);

    const EditDateiOSParams& params() const { return m_params; }

    QSize sizeHint() const override { return {0, 0}; }

private:
    EditDateiOSParams m_params;
};

} // namespace kairu
