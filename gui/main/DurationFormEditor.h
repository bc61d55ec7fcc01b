#pragma once

#include "app/main/RenderPauses.h"
#include "gui/main/MainModalView.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Binding.h"

#include <QDateTime>
#include <QWidget>

class QDateTimeEdit;

namespace kairu {

class Clock;
class ConvenienceButton;
class DatePickerModel;
class FormItem;
class HourMinutePicker;
class PauseEditor;

namespace ui {
class Animator;
class Text;
} // namespace ui

// "Started 2 hours ago": how long before the moment it keeps the session started. That moment is set once
// and then moved to now every second, but only while the line shows: a start not before it leaves the line
// empty with no timer running.
class StartedLine : public QWidget
{
    Q_OBJECT

public:
    StartedLine(const DatePickerModel& model, const Clock& clock, Scheduler& scheduler, QDateTime currentDate,
                QWidget* parent = nullptr);

    QDateTime currentDate() const { return m_currentDate; }
    QString text() const;
    bool isTicking() const { return m_tick.isActive(); }
    // After the model's start changed.
    void refresh();

private:
    const DatePickerModel& m_model;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    QDateTime m_currentDate;
    ui::Text* m_text;
    Cancellable m_tick;
};

// The block of a session form that says when the session ran: its length, its start and end clock times with
// the day it started, and its pauses. Everything it shows lives in the date model and the caller's pauses;
// every change goes straight to them, and the model's own reactions keep start, end and length in line. The
// small-modal route of the window it is shown in is carried for the form's pickers; the editor itself
// neither reads nor writes it.
class DurationFormEditor : public QWidget
{
    Q_OBJECT

public:
    static constexpr int durationRowHorizontalPadding = 24;
    static constexpr int durationRowVerticalPadding = 12;
    static constexpr int pickerPadding = 8;

    // The animator, clock, scheduler and model outlive the editor.
    DurationFormEditor(ui::Animator& animator, const Clock& clock, Scheduler& scheduler,
                       DatePickerModel& model, MainModalBinding modalType,
                       ui::Binding<QList<RenderPauses::PauseTuple>> pauses, QWidget* parent = nullptr);

    const MainModalBinding& modalType() const { return m_modalType; }

    HourMinutePicker* durationPicker() const { return m_duration; }
    FormItem* timeRow() const { return m_timeRow; }
    QDateTimeEdit* startTimeEditor() const { return m_startTime; }
    QDateTimeEdit* endTimeEditor() const { return m_endTime; }
    ConvenienceButton* nowButton() const { return m_now; }
    StartedLine* startedLine() const { return m_started; }
    QDateTimeEdit* startDayEditor() const { return m_startDay; }
    PauseEditor* pauseEditor() const { return m_pauses; }

    // Shows the model's values again; runs on each of its changes.
    void refresh();

private:
    void placeTimeRow(bool overflowing);

    const Clock& m_clock;
    DatePickerModel& m_model;
    MainModalBinding m_modalType;
    HourMinutePicker* m_duration;
    QWidget* m_timeContent;
    FormItem* m_timeRow = nullptr;
    bool m_overflowing = false;
    QDateTimeEdit* m_startTime;
    QDateTimeEdit* m_endTime;
    ConvenienceButton* m_now;
    StartedLine* m_started;
    QDateTimeEdit* m_startDay;
    PauseEditor* m_pauses;
};

} // namespace kairu
