#pragma once

#include "app/calendar/types/UserCalendar.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <utility>

class QVBoxLayout;

namespace kairu {

class AppTheme;
class CalendarSettingsModel;
class DSPicker;
class DSToggle;
class GroupedCalendarItems;
class PreferenceLabel;
class SettingAnyItem;
class SettingButton;
class SettingGroup;
class SettingShell;
class SettingToggle;

namespace ui {
class Animator;
}

// The Calendar settings page. Without access to the calendars: one row that asks for it. With access: the
// switch that writes sessions into the app's own calendar; the switch that shows the user's events beside
// sessions and, while it is on, the default calendar, the default block length, whether a session started
// from a block takes its length, a button that hides every calendar and the calendars by account, each with
// its own switch. The page follows the access status and the switches as they change.
class SettingCalendarView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int pickerWidth = 400;
    static constexpr int pickerHeight = 550;
    static constexpr qreal sourceHeaderSize = 11; // CONSTANT.FONT_SIZE.SM

    // The animator, theme and model outlive the page.
    SettingCalendarView(ui::Animator& animator, const AppTheme& appTheme, CalendarSettingsModel& model,
                        QWidget* parent = nullptr);
    ~SettingCalendarView() override;

    // Without access.
    SettingAnyItem* accessRow() const { return m_accessRow; }
    // With access; the dependent rows only while the display switch is on, else null.
    SettingToggle* sessionToggle() const { return m_sessionToggle; }
    SettingToggle* displayToggle() const { return m_displayToggle; }
    SettingAnyItem* defaultCalendarRow() const { return m_defaultCalendarRow; }
    PreferenceLabel* defaultCalendarLabel() const { return m_defaultCalendarLabel; }
    DSPicker* durationPicker() const { return m_durationPicker; }
    SettingToggle* durationToggle() const { return m_durationToggle; }
    SettingButton* hideAllButton() const { return m_hideAll; }
    SettingGroup* shownGroup() const { return m_shownGroup; }
    // The account headers of the list, in order.
    const QList<SettingShell*>& sourceHeaders() const { return m_sourceHeaders; }
    // The calendar rows of the list in order, with the calendar each stands for and its switch.
    struct CalendarRow
    {
        SettingAnyItem* row = nullptr;
        DSToggle* toggle = nullptr;
        UserCalendar calendar;
    };
    const QList<CalendarRow>& calendarRows() const { return m_calendarRows; }
    // The default-calendar sheet while it is open.
    QDialog* pickerSheet() const { return m_pickerSheet; }
    GroupedCalendarItems* picker() const;

    // Whether the list follows the store now.
    bool followsStore() const { return bool(m_storeFollower); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Builds what the page shows for the access and the display switch now, in place of what it showed.
    void rebuild();
    QWidget* buildAccessContent();
    QWidget* buildFullContent();
    SettingGroup* buildShownGroup();
    // Lists the calendars again after a change of the store.
    void refreshShownGroup();
    void openPicker();
    void closePicker();
    void clearRows();

    ui::Animator& m_animator;
    const AppTheme& m_appTheme;
    CalendarSettingsModel& m_model;
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
    // What the content was built for.
    bool m_builtWithAccess = false;
    bool m_builtWithDisplay = false;

    SettingAnyItem* m_accessRow = nullptr;
    SettingToggle* m_sessionToggle = nullptr;
    SettingToggle* m_displayToggle = nullptr;
    SettingAnyItem* m_defaultCalendarRow = nullptr;
    PreferenceLabel* m_defaultCalendarLabel = nullptr;
    DSPicker* m_durationPicker = nullptr;
    SettingToggle* m_durationToggle = nullptr;
    SettingButton* m_hideAll = nullptr;
    SettingGroup* m_shownGroup = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QList<SettingShell*> m_sourceHeaders;
    QList<CalendarRow> m_calendarRows;
    QPointer<QDialog> m_pickerSheet;
    // The list's subscription to the store's changes, while the list is on screen.
    std::unique_ptr<QObject> m_storeFollower;
};

} // namespace kairu
