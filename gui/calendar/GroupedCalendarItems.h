#pragma once

#include "app/calendar/CalendarSourceGroups.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace kairu {

class AppTheme;
class CalendarManager;
class SecondaryButton;
class SettingAnyItem;

namespace ui {
class Animator;
}

// The list the user picks one of their calendars from: every calendar that takes new events, under the name
// of its account, the given one checked, and a cancel button under it. It only reports: a click gives the
// calendar, the button the cancel; what follows is the presenter's. The list is read from the gateway again
// whenever the gateway announces its status (every change of the store).
class GroupedCalendarItems : public QWidget
{
    Q_OBJECT

public:
    static constexpr int verticalInset = 24;
    static constexpr int groupInset = 24;
    static constexpr qreal headerSize = 11; // CONSTANT.FONT_SIZE.SM
    // The width it asks for; its presenters give it at most this much or a little more.
    static constexpr int preferredWidth = 380;

    struct Params
    {
        std::optional<UserCalendar> selectedCalendar{};
        std::function<void()> onCancel{};
        std::function<void(const UserCalendar&)> onCalendarClick{};
    };

    // The animator, theme and gateway outlive the list.
    GroupedCalendarItems(ui::Animator& animator, const AppTheme& appTheme, CalendarManager& calendarManager,
                         Params params, QWidget* parent = nullptr);

    // The group headers as shown, in order.
    const QStringList& headers() const { return m_headers; }
    // The calendar rows in order, with the calendar each stands for.
    const QList<std::pair<SettingAnyItem*, UserCalendar>>& rows() const { return m_rows; }
    SecondaryButton* cancelButton() const { return m_cancel; }

    QSize sizeHint() const override;

private:
    void rebuild();

    ui::Animator& m_animator;
    const AppTheme& m_appTheme;
    CalendarManager& m_calendarManager;
    Params m_params;
    QWidget* m_groupHolder;
    QVBoxLayout* m_groupLayout;
    QWidget* m_group = nullptr;
    QList<std::pair<SettingAnyItem*, UserCalendar>> m_rows;
    QStringList m_headers;
    SecondaryButton* m_cancel;
};

} // namespace kairu
