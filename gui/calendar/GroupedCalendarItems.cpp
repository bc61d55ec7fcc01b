/*
 * Lists the user's calendars under their accounts, with a checkmark on the selected one and a
 * cancel button below. The constructor sets up the lasting frame: a scroll area around a holder,
 * and the button. rebuild() fills the holder, discarding the whole group and making it anew from
 * the calendar manager each time the authorization status signal arrives. Clicks are only reported
 * through the callbacks in the parameters; the panel does not change the selection or close
 * itself.
 */
#include "gui/calendar/GroupedCalendarItems.h"

#include "app/calendar/types/CalendarManager.h"
#include "app/design/AppTheme.h"
#include "app/design/Palette.h"
#include "gui/calendar/CalendarDot.h"
#include "gui/design/KairuCheckmarkView.h"
#include "gui/design/SecondaryButton.h"
#include "gui/design/Tappable.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingShell.h"
#include "platform/ui/Text.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kairu {

GroupedCalendarItems::GroupedCalendarItems(ui::Animator& animator, const AppTheme& appTheme,
                                           CalendarManager& calendarManager, Params params, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_appTheme(appTheme), m_calendarManager(calendarManager),
      m_params(std::move(params)), m_groupHolder(new QWidget), m_groupLayout(new QVBoxLayout(m_groupHolder))
{
    setObjectName(QStringLiteral("GroupedCalendarItems"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, verticalInset, 0, verticalInset);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The holder follows the viewport's width, so the rows fill the panel and no sideways
    // scrolling is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    m_groupHolder->setAutoFillBackground(false);
    m_groupLayout->setContentsMargins(groupInset, groupInset, groupInset, groupInset);
    m_groupLayout->setSpacing(0);
    // Takes up the spare height below the group, which keeps a short list at the top; rebuild()
    // relies on it staying last.
    m_groupLayout->addStretch(1);
    // The holder was created without a parent; from here the scroll area owns it.
    scroll->setWidget(m_groupHolder);
    column->addWidget(scroll, 1);

    m_cancel = new SecondaryButton(animator, appTheme,
                                   {QStringLiteral("$cancel"),
                                    [this] {
                                        if (m_params.onCancel)
                                            m_params.onCancel();
                                    },
                                    true},
                                   this);
    // Under the card, as wide as it.
    auto* cancel = new QHBoxLayout;
    cancel->setContentsMargins(groupInset, 0, groupInset, 0);
    cancel->addWidget(m_cancel);
    column->addLayout(cancel);

    rebuild();
    // The gateway announces its status on every change of the store.
    connect(&calendarManager, &CalendarManager::authorizationStatusChanged, this, [this] { rebuild(); });
}

void GroupedCalendarItems::rebuild()
{
    // Both lists describe the old group's contents, and the rows are pointers into it, so they are
    // emptied before the group is deleted.
    m_rows.clear();
    m_headers.clear();
    delete m_group;
    QList<QWidget*> rows;
    for (const CalendarSourceGroup& group :
         calendarSourceGroups(m_calendarManager.getAllCalendarsGroupedBySource(true))) {
        ui::TextStyle headerStyle;
        headerStyle.size = headerSize;
        headerStyle.weight = ui::FontWeight::bold;
        headerStyle.color = DSGray();
        headerStyle.lineLimit = 1;
        // The account's name as the store has it, never looked up.
        auto* title = new ui::Text(group.title, headerStyle);
        m_headers.append(group.title);
        // An account's header is an ordinary entry of the same list as its calendars, so m_rows
        // and m_headers keep the two kinds apart.
        rows.append(new SettingShell(ui::NamedColor::fixed(Qt::transparent), false, title));
        for (const UserCalendar& calendar : group.calendars) {
            // The checkmark is decided here from the selected calendar in the parameters and holds
            // until the next rebuild.
            auto* row = new SettingAnyItem(
                m_animator,
                {.title = DisplayText::verbatim(calendar.title),
                 .iconView = new CalendarDot(calendar),
                 .withHover = false,
                 .content = new KairuCheckmarkView(m_animator, m_appTheme,
                                                   isSelectedCalendar(m_params.selectedCalendar, calendar))});
            // The calendar is captured by value, since the grouped list being walked is a
            // temporary that is gone after the loop.
            tappable(row, [this, calendar] {
                if (m_params.onCalendarClick)
                    m_params.onCalendarClick(calendar);
            });
            // Keyboard focus does not stop on the rows.
            row->setFocusPolicy(Qt::NoFocus);
            // The search goes through all levels below the row, so the dot, the checkmark and
            // anything nested in them are skipped as well.
            for (QWidget* child : row->findChildren<QWidget*>())
                child->setFocusPolicy(Qt::NoFocus);
            rows.append(row);
            m_rows.append({row, calendar});
        }
    }
    m_group = new SettingGroup(std::nullopt, std::nullopt, rows, m_groupHolder);
    // Index 0 puts the new group ahead of the stretch; appended, it would be pushed to the bottom.
    m_groupLayout->insertWidget(0, m_group);
    // Without any account there is nothing to frame, so the empty card is hidden.
    m_group->setVisible(!rows.isEmpty());
    // The size hint depends on the list, so the surrounding layout is told to ask again.
    updateGeometry();
}

QSize GroupedCalendarItems::sizeHint() const
{
    // As tall as the list wants, so a short list gives a short panel; the overlay limits the rest.
    const QSize list = m_groupHolder->sizeHint();
    // The button's side margins count towards the width, and the height adds the insets above and
    // below plus the one gap between list and button. For a list 200 high, a button of 40, insets
    // of 10 and a spacing of 6, that makes 266.
    const QSize button = m_cancel->sizeHint();
    return {qMax(preferredWidth, qMax(list.width(), button.width() + 2 * groupInset)),
            list.height() + button.height() + 2 * verticalInset + layout()->spacing()};
}

} // namespace kairu
