/*
 * Shows the weeks of a day generator as pages of day buttons. Each page is keyed by the first day
 * of its week, and the pager calls back with that key to have the page built. Clicks and page
 * turns are passed to the generator, and its signals come back to renew the keys or restyle the
 * buttons already built. The selection is read from the generator each time and not stored here.
 */
#include "gui/analytics/DayWeekSelector.h"

#include "app/analytics/AnalyticsMenu.h"
#include "app/analytics/TimeSlideShowGenerator.h"
#include "app/store/ProjectService.h"
#include "gui/analytics/DayItem.h"
#include "gui/design/PagedView.h"
#include "platform/time/Clock.h"

#include <QHBoxLayout>

namespace kairu {

// The pager's callback reads the other members through `this`, so the pager is declared, and
// therefore created, after them. The objects passed by reference are not owned and must outlive
// the strip.
DayWeekSelector::DayWeekSelector(ui::Animator& animator, const Clock& clock,
                                 const ProjectService& projectService, TimeSlideShowGenerator& daySlideShow,
                                 QWidget* parent)
    : QWidget(parent), m_animator(animator), m_clock(clock), m_projectService(projectService),
      m_daySlideShow(daySlideShow),
      m_pager(new PagedView(
          animator, daySlideShow.conveniencePage(),
          [this](const QVariant& key) { return renderPage(key.toDateTime()); }, this))
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&m_daySlideShow, &TimeSlideShowGenerator::convenienceItemsChanged, this,
            &DayWeekSelector::pagesChanged);
    connect(&m_daySlideShow, &TimeSlideShowGenerator::selectedDateChanged, this,
            &DayWeekSelector::refreshItems);
    connect(&m_projectService, &ProjectService::activeProjectChanged, this, &DayWeekSelector::refreshItems);
    // The user's turn selects a day of the new week; the generator's own turns are only shown.
    connect(m_pager, &PagedView::pageChanged, this,
            [this](int index) { m_daySlideShow.onConvenienceItemPageChange(index, true); });
    // The signals report only later changes, so the first set of keys is passed on by hand.
    pagesChanged();
}

DayWeekSelector::DayWeekSelector(ui::Animator& animator, const Clock& clock,
                                 const ProjectService& projectService, AnalyticsMenu& menu, QWidget* parent)
    : DayWeekSelector(animator, clock, projectService, menu.DaySlideShow(), parent)
{
}

QSize DayWeekSelector::sizeHint() const
{
    // Seven buttons of 40 and six gaps of 4 make 304, by 54 high.
    return {7 * DayItem::side + 6 * itemSpacing, stripHeight};
}

void DayWeekSelector::resizeEvent(QResizeEvent*)
{
    // No layout manages the pager, so it has to follow the strip's size here.
    m_pager->setGeometry(rect());
}

void DayWeekSelector::pagesChanged()
{
    // An empty week still gets a key, an invalid one. That keeps the pager's index equal to the
    // week's index in the generator, which page turns rely on.
    QVariantList keys;
    for (const QList<QDateTime>& week : m_daySlideShow.convenienceItems())
        keys.append(week.isEmpty() ? QVariant() : QVariant(week.first()));
    m_pager->setKeys(keys);
}

// The key is matched against the generator's current weeks. If none starts on that day, or the key
// came from an empty week, the page holds just its two stretches.
QWidget* DayWeekSelector::renderPage(const QDateTime& firstDay)
{
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(itemSpacing);
    row->addStretch();
    for (const QList<QDateTime>& week : m_daySlideShow.convenienceItems()) {
        if (week.isEmpty() || week.first() != firstDay)
            continue;
        for (const QDateTime& day : week)
            row->addWidget(renderDayItem(day), 0, Qt::AlignVCenter);
        break;
    }
    row->addStretch();
    return page;
}

DayItem* DayWeekSelector::renderDayItem(const QDateTime& day)
{
    // The item is made without a parent; the row layout of its page adopts it. The click handler
    // keeps its own copy of the day.
    auto* item = new DayItem(m_animator, day, [this, day] { m_daySlideShow.setDate(day, true); });
    refresh(item);
    return item;
}

QList<DayItem*> DayWeekSelector::dayItems() const
{
    QList<DayItem*> items;
    // Searching direct children is enough because the row layout makes each button a child of the
    // page itself.
    for (QWidget* page : m_pager->pageWidgets())
        items += page->findChildren<DayItem*>(QString(), Qt::FindDirectChildrenOnly);
    return items;
}

// Only pages built at the moment are searched, so a day of any other week gives null and callers
// must check for it.
DayItem* DayWeekSelector::dayItem(const QDateTime& day) const
{
    for (DayItem* item : dayItems())
        if (item->day() == day)
            return item;
    return nullptr;
}

void DayWeekSelector::refreshItems()
{
    // Read once: each reading of the local date looks the time zone up.
    const QDate today = m_clock.now().toLocalTime().date();
    for (DayItem* item : dayItems())
        refresh(item, today);
}

void DayWeekSelector::refresh(DayItem* item) const
{
    refresh(item, m_clock.now().toLocalTime().date());
}

void DayWeekSelector::refresh(DayItem* item, const QDate& today) const
{
    // Today is matched by local calendar date, so a day that begins at 00:00 still matches a clock
    // at 15:30. The selection below compares full date-times instead: another hour of the same day
    // does not count as selected.
    const bool isToday = item->day().toLocalTime().date() == today;
    item->setState(m_daySlideShow.selectedDate() == item->day(), isToday,
                   m_projectService.mutedPrimaryColor());
}

} // namespace kairu
