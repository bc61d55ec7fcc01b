#pragma once

#include "app/analytics/types/AnalyticsDateRange.h"
#include "app/analytics/types/PagePosition.h"

#include <QDateTime>
#include <QList>
#include <QObject>

namespace kairu {

class Clock;

// Pages through consecutive periods of one kind without end: a main pager of one period per page and a strip
// of groups of periods that follows it. Near either end of a window the window grows by two entries, and the
// position moves with it so the same period stays in view. Main thread only.
class TimeSlideShowGenerator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QDateTime selectedDate READ selectedDate NOTIFY selectedDateChanged)
    Q_PROPERTY(QList<QDateTime> items READ items NOTIFY itemsChanged)

public:
    // Starts at the period that contains now.
    TimeSlideShowGenerator(AnalyticsDateRange variant, const Clock& clock, QObject* parent = nullptr);

    // The start of the period that contains `date`: its day, its ISO week's Monday, or its month's first.
    static QDateTime normalizeDate(const AnalyticsDateRange& variant, const QDateTime& date);

    const AnalyticsDateRange& variant() const { return m_variant; }
    // Changes nothing else; a new date set afterwards rebuilds the windows for the new kind.
    void setVariant(const AnalyticsDateRange& variant) { m_variant = variant; }

    PagePosition& page() { return m_page; }
    PagePosition& conveniencePage() { return m_conveniencePage; }
    const PagePosition& page() const { return m_page; }
    const PagePosition& conveniencePage() const { return m_conveniencePage; }

    QDateTime selectedDate() const { return m_selectedDate; }
    const QList<QDateTime>& items() const { return m_items; }
    const QList<QList<QDateTime>>& convenienceItems() const { return m_convenienceItems; }
    // The start of the next period: exclusive.
    QDateTime selectedEndDate() const;

    void prependItems();
    void appendItems();
    void prependConvenienceItems();
    void appendConvenienceItems();

    // The main pager now shows page `index`.
    void onItemPageChange(int index);
    // The strip now shows group `index`; `overrideDate` when the user turned it, which selects the group's
    // last period going back and its first going forward.
    void onConvenienceItemPageChange(int index, bool overrideDate);
    void onPrevClick();
    void onNextClick();
    // Selects the period containing `date` and re-centres the main window, and the strip unless
    // `skipRerender`.
    void setDate(const QDateTime& date, bool skipRerender);

Q_SIGNALS:
    // Once per operation that changed anything, the moves of either position included.
    void changed();
    void selectedDateChanged();
    void itemsChanged();
    void convenienceItemsChanged();

private:
    class Operation;
    friend class Operation;

    QList<QDateTime> windowOf(const QDateTime& date) const;
    void setSelectedDate(const QDateTime& date);
    void setItems(QList<QDateTime> items);
    void setConvenienceItems(QList<QList<QDateTime>> items);
    void recentreStrip(const QDateTime& date);
    void markChanged();

    const Clock& m_clock;
    AnalyticsDateRange m_variant;
    PagePosition m_page{2};
    PagePosition m_conveniencePage{2};
    QDateTime m_selectedDate;
    QList<QDateTime> m_items;
    QList<QList<QDateTime>> m_convenienceItems;
    int m_operationDepth = 0;
    bool m_changedInOperation = false;
};

} // namespace kairu
