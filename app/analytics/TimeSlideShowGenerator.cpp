/*
 * Keeps a selected date, a window of periods and a strip of period groups in step as the user
 * pages or picks a date. A page turn selects a date and, when that date leaves the shown group,
 * turns the strip, which rebuilds the main window around the date. The public steps that change
 * several of these open an `Operation`, so nested calls end in a single `changed()`, while the
 * more specific signals go out at once, midway through the operation.
 */
#include "app/analytics/TimeSlideShowGenerator.h"

#include "app/model/date/DateHelpers.h"
#include "platform/time/Clock.h"

#include <QLoggingCategory>

namespace kairu {

namespace {

Q_LOGGING_CATEGORY(lcSlideShow, "kairu.analytics.slideshow")

constexpr int kCentre = 2;

} // namespace

// Gathers the changes of one public operation, nested ones included, into one announcement at its end.
class TimeSlideShowGenerator::Operation
{
public:
    explicit Operation(TimeSlideShowGenerator& generator) : m_generator(generator)
    {
        // A depth rather than a flag, since `onNextClick` opens one operation and
        // `onItemPageChange` another inside it; the outermost alone brings the count back to 0.
        ++m_generator.m_operationDepth;
    }
    ~Operation()
    {
        if (--m_generator.m_operationDepth == 0 && m_generator.m_changedInOperation) {
            // Cleared before the signal, so a slot that starts another operation has its own
            // changes counted afresh.
            m_generator.m_changedInOperation = false;
            Q_EMIT m_generator.changed();
        }
    }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

private:
    TimeSlideShowGenerator& m_generator;
};

TimeSlideShowGenerator::TimeSlideShowGenerator(AnalyticsDateRange variant, const Clock& clock,
                                               QObject* parent)
    : QObject(parent), m_clock(clock), m_variant(std::move(variant))
{
    const QDateTime d = normalizeDate(m_variant, m_clock.now());
    setItems(windowOf(d));
    setConvenienceItems(m_variant.convenienceItemsInit(d, m_clock));
    setSelectedDate(d);
    // A move the view makes between operations is announced at once; one made inside an operation with it.
    connect(&m_page, &PagePosition::changed, this, &TimeSlideShowGenerator::markChanged);
    connect(&m_conveniencePage, &PagePosition::changed, this, &TimeSlideShowGenerator::markChanged);
}

QDateTime TimeSlideShowGenerator::normalizeDate(const AnalyticsDateRange& variant, const QDateTime& date)
{
    // The day is taken in local time, so an instant given in UTC falls in the period the local
    // calendar shows.
    const QDate day = date.toLocalTime().date();
    switch (variant.kind()) {
    case AnalyticsDateRange::Kind::daily:
    case AnalyticsDateRange::Kind::custom:
        return day.startOfDay();
    case AnalyticsDateRange::Kind::weekly: {
        if (!day.isValid())
            return date;
        // A 1 January that falls on a Friday belongs to the last week of the previous year, so the
        // week's own year has to go with its number; the day's year would lead to a week almost a
        // year off.
        int weekYear = 0;
        const int week = day.weekNumber(&weekYear);
        return getFirstDateOfWeek(weekYear, week);
    }
    case AnalyticsDateRange::Kind::monthly:
        break;
    }
    return startOfMonth(date);
}

QDateTime TimeSlideShowGenerator::selectedEndDate() const
{
    return m_variant.iterator(m_selectedDate, 1, m_clock);
}

QList<QDateTime> TimeSlideShowGenerator::windowOf(const QDateTime& date) const
{
    return m_variant.itemsInit(date, m_clock);
}

void TimeSlideShowGenerator::prependItems()
{
    if (m_items.isEmpty())
        return;
    Operation operation(*this);
    const QDateTime first = m_items.first();
    // Two periods put in front turn page 1 into page 3, so the position moves by the same two.
    m_page.shift(2);
    setItems(m_variant.prependItems(first, m_clock) + m_items);
}

void TimeSlideShowGenerator::appendItems()
{
    if (m_items.isEmpty())
        return;
    Operation operation(*this);
    setItems(m_items + m_variant.appendItems(m_items.last(), m_clock));
}

void TimeSlideShowGenerator::prependConvenienceItems()
{
    if (m_convenienceItems.isEmpty())
        return;
    Operation operation(*this);
    const QList<QDateTime>& firstGroup = m_convenienceItems.first();
    // An empty edge group has no date to continue from, so the current time is used instead.
    const QDateTime first = firstGroup.isEmpty() ? m_clock.now() : firstGroup.first();
    m_conveniencePage.shift(2);
    setConvenienceItems(m_variant.prependConvenienceItems(first, m_clock) + m_convenienceItems);
}

void TimeSlideShowGenerator::appendConvenienceItems()
{
    if (m_convenienceItems.isEmpty())
        return;
    Operation operation(*this);
    const QList<QDateTime>& lastGroup = m_convenienceItems.last();
    const QDateTime last = lastGroup.isEmpty() ? m_clock.now() : lastGroup.last();
    setConvenienceItems(m_convenienceItems + m_variant.appendConvenienceItems(last, m_clock));
}

void TimeSlideShowGenerator::onItemPageChange(int index)
{
    if (index < 0 || index >= m_items.size()) {
        qCWarning(lcSlideShow) << "page" << index << "outside the" << m_items.size() << "periods; ignored";
        return;
    }
    // Checked before the date is touched, so an ignored page change leaves the selection and both
    // windows as they were.
    const int groupIndex = m_conveniencePage.index();
    if (groupIndex < 0 || groupIndex >= m_convenienceItems.size() ||
        m_convenienceItems[groupIndex].isEmpty()) {
        qCWarning(lcSlideShow) << "the strip shows no group at" << groupIndex << "; page change ignored";
        return;
    }
    Operation operation(*this);
    setSelectedDate(m_items[index]);
    const QList<QDateTime> group = m_convenienceItems[groupIndex];
    // The strip turns by one group at most. Passing false keeps the date just selected, where true
    // would replace it with the group's first or last period.
    if (m_selectedDate > group.last()) {
        m_conveniencePage.next();
        onConvenienceItemPageChange(m_conveniencePage.index(), false);
    } else if (m_selectedDate < group.first()) {
        m_conveniencePage.previous();
        onConvenienceItemPageChange(m_conveniencePage.index(), false);
    }
    // The window grows one page before its edge, at pages 1 and 3 of a five-period window, so
    // there is still a neighbour to turn to.
    if (index == 1)
        prependItems();
    if (index == m_items.size() - 2)
        appendItems();
}

void TimeSlideShowGenerator::onConvenienceItemPageChange(int index, bool overrideDate)
{
    if (index < 0 || index >= m_convenienceItems.size() ||
        (overrideDate && m_convenienceItems[index].isEmpty())) {
        qCWarning(lcSlideShow) << "group" << index << "outside the" << m_convenienceItems.size()
                               << "groups or empty; ignored";
        return;
    }
    Operation operation(*this);
    if (overrideDate) {
        const QList<QDateTime>& group = m_convenienceItems[index];
        // The direction is read from the dates, not from the index: a selection later than the
        // whole group means the strip went back.
        setSelectedDate(m_selectedDate > group.last() ? group.last() : group.first());
    }
    // The new window sets the page count first, and the position then returns to the centre. With
    // `overrideDate` false this is reached even for an empty group, as the group is not read.
    setItems(windowOf(m_selectedDate));
    m_page.jump(kCentre);
    // End first, then start: a prepend shifts the position, which the end check must not see.
    if (m_convenienceItems.size() == index + 2)
        appendConvenienceItems();
    if (index == 1)
        prependConvenienceItems();
}

void TimeSlideShowGenerator::onPrevClick()
{
    Operation operation(*this);
    m_page.previous();
    onItemPageChange(m_page.index());
}

void TimeSlideShowGenerator::onNextClick()
{
    Operation operation(*this);
    m_page.next();
    onItemPageChange(m_page.index());
}

void TimeSlideShowGenerator::setDate(const QDateTime& date, bool skipRerender)
{
    Operation operation(*this);
    const QDateTime d = normalizeDate(m_variant, date);
    // `selectedDateChanged()` goes out here while `items()` still returns the old window; a
    // listener that needs both in agreement should wait for `changed()`.
    setSelectedDate(d);
    setItems(windowOf(d));
    m_page.jump(kCentre);
    if (!skipRerender)
        recentreStrip(d);
}

void TimeSlideShowGenerator::recentreStrip(const QDateTime& date)
{
    setConvenienceItems(m_variant.convenienceItemsInit(date, m_clock));
    m_conveniencePage.jump(kCentre);
}

void TimeSlideShowGenerator::setSelectedDate(const QDateTime& date)
{
    m_selectedDate = date;
    markChanged();
    Q_EMIT selectedDateChanged();
}

void TimeSlideShowGenerator::setItems(QList<QDateTime> items)
{
    m_items = std::move(items);
    // The page count is set before `itemsChanged()`, so its listeners find the count already given
    // for the new list.
    m_page.setPageCount(int(m_items.size()));
    markChanged();
    Q_EMIT itemsChanged();
}

void TimeSlideShowGenerator::setConvenienceItems(QList<QList<QDateTime>> items)
{
    m_convenienceItems = std::move(items);
    m_conveniencePage.setPageCount(int(m_convenienceItems.size()));
    markChanged();
    Q_EMIT convenienceItemsChanged();
}

void TimeSlideShowGenerator::markChanged()
{
    // With no operation open, as in the constructor, each setter's call signals directly.
    if (m_operationDepth > 0)
        m_changedInOperation = true;
    else
        Q_EMIT changed();
}

} // namespace kairu
