#pragma once

#include "app/calendar/AddOrEditCalendarModel.h"

#include <QWidget>
#include <memory>

class QDateTimeEdit;
class QLineEdit;

namespace kairu {

class CalendarDot;
class DSPicker;
class DSToggle;
class GroupedCalendarItems;
class ModalFlagPresenter;
class OverlayView;
class SmallButton;
class TextArea;
class ViewContext;

namespace ui {
class Text;
}

// The sheet that adds an event to one of the user's calendars or edits one: heading, title, calendar (its
// row opens the picker of calendars by account), all-day switch, start and end, two alerts, link and notes,
// then a bar with the delete action of an edit and the submit button; Ctrl+Return submits from anywhere in
// it. The rules are the model's; a refused submit keeps the sheet open with a message by the calendar row.
class AddOrEditCalendar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int headingInset = 32;
    static constexpr int headingBottom = 20;
    static constexpr int barVerticalInset = 16;
    static constexpr int barHorizontalInset = 32;
    static constexpr int notesMinHeight = 180;
    static constexpr int notesMaxHeight = 240;
    static constexpr int pickerMaxWidth = 380;

    // The context outlives the sheet.
    AddOrEditCalendar(const ViewContext& context, AddOrEditCalendarModel::Variant variant,
                      std::optional<CalendarEvent> originalEvent, QWidget* parent = nullptr);
    ~AddOrEditCalendar() override;

    AddOrEditCalendarModel& model() const { return *m_model; }

    // The submit button and Ctrl+Return: closes the sheet unless the model keeps it open.
    void handleSubmit();
    // Shows the model's values again.
    void refresh();

    ui::Text* heading() const { return m_heading; }
    QLineEdit* titleField() const { return m_title; }
    QWidget* calendarRow() const { return m_calendarRow; }
    CalendarDot* calendarDot() const { return m_calendarDot; }
    ui::Text* calendarTitle() const { return m_calendarTitle; }
    // The message by the calendar row; hidden while there is none.
    ui::Text* calendarMessage() const { return m_calendarMessage; }
    DSToggle* allDayToggle() const { return m_allDay; }
    QDateTimeEdit* startEditor() const { return m_start; }
    QDateTimeEdit* endEditor() const { return m_end; }
    DSPicker* firstAlertPicker() const { return m_firstAlert; }
    DSPicker* secondAlertPicker() const { return m_secondAlert; }
    QLineEdit* urlField() const { return m_url; }
    TextArea* notes() const { return m_notes; }
    // Only an edit of an event has one.
    QWidget* deleteAction() const { return m_delete; }
    SmallButton* submitButton() const { return m_submit; }
    // The calendar picker's panel; none while it is closed.
    OverlayView* pickerOverlay() const;

private:
    QWidget* buildRows(QWidget* parent);
    QWidget* buildCalendarRow(QWidget* parent);
    QWidget* buildBar();
    void buildPicker();
    std::unique_ptr<QWidget> makePicker();

    const ViewContext& m_context;
    std::unique_ptr<AddOrEditCalendarModel> m_model;
    ui::Text* m_heading = nullptr;
    QLineEdit* m_title = nullptr;
    QWidget* m_calendarRow = nullptr;
    CalendarDot* m_calendarDot = nullptr;
    ui::Text* m_calendarTitle = nullptr;
    ui::Text* m_calendarMessage = nullptr;
    DSToggle* m_allDay = nullptr;
    QDateTimeEdit* m_start = nullptr;
    QDateTimeEdit* m_end = nullptr;
    DSPicker* m_firstAlert = nullptr;
    DSPicker* m_secondAlert = nullptr;
    QLineEdit* m_url = nullptr;
    TextArea* m_notes = nullptr;
    QWidget* m_delete = nullptr;
    SmallButton* m_submit = nullptr;
    ModalFlagPresenter* m_picker = nullptr;
};

} // namespace kairu
