/*
 * Shows the slide show's periods as pages of cells. Row changes become page keys, and the pager
 * calls `renderRow` with a key to build that page. Clicks and page turns go to the slide show,
 * whose signals then refresh the keys or the highlight. A change of pane mode updates the built
 * cells in place.
 */
#include "gui/analytics/PeriodStrip.h"

#include "app/analytics/TimeSlideShowGenerator.h"
#include "app/main/MainWindowObserver.h"
#include "gui/analytics/PeriodStripCell.h"
#include "gui/design/PagedView.h"

#include <algorithm>

namespace kairu {

// At width 600 with 7 cells and not compact, 600 - 48 - 48 leaves 504, so each cell is 72 wide,
// the total is 552 and the first starts at 24. Once the minimum of 50 applies, a row can be wider
// than the page: 7 compact cells at width 300 total 374 and start at -37.
QList<QRect> periodStripRowGeometry(int width, int count, bool compact)
{
    if (count <= 0)
        return {};
    const int spacing = PeriodStrip::cellSpacing(compact);
    const int available = width - 2 * PeriodStrip::sidePadding - spacing * (count - 1);
    const int cellWidth =
        std::clamp(available / count, PeriodStripCell::cellMinimumWidth, PeriodStripCell::cellMaximumWidth);
    const int total = cellWidth * count + spacing * (count - 1);
    const int top = (PeriodStrip::stripHeight - PeriodStripCell::cellHeight) / 2;
    int x = (width - total) / 2;
    QList<QRect> cells;
    for (int i = 0; i < count; ++i, x += cellWidth + spacing)
        cells.append(QRect(x, top, cellWidth, PeriodStripCell::cellHeight));
    return cells;
}

// One row: its cells where the row geometry puts them.
class PeriodStrip::Row : public QWidget
{
public:
    using QWidget::QWidget;

    QList<PeriodStripCell*> cells() const
    {
        return findChildren<PeriodStripCell*>(QString(), Qt::FindDirectChildrenOnly);
    }

    void place()
    {
        const QList<PeriodStripCell*> all = cells();
        // Compactness is read from the first cell, so the cells of a row must be switched together
        // before `place()` runs.
        const bool compact = !all.isEmpty() && all.first()->isCompact();
        const QList<QRect> frames = periodStripRowGeometry(width(), int(all.size()), compact);
        for (qsizetype i = 0; i < all.size(); ++i)
            all[i]->setGeometry(frames[i]);
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
};

PeriodStrip::PeriodStrip(ui::Animator& animator, TimeSlideShowGenerator& slideShow,
                         MainWindowObserver& observer, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_slideShow(slideShow), m_observer(observer),
      m_compact(!observer.isDoublePaneMode()),
      m_pager(new PagedView(
          animator, slideShow.conveniencePage(),
          [this](const QVariant& key) { return renderRow(key.toDateTime()); }, this))
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(stripHeight);
    connect(&m_slideShow, &TimeSlideShowGenerator::convenienceItemsChanged, this, &PeriodStrip::rowsChanged);
    connect(&m_slideShow, &TimeSlideShowGenerator::selectedDateChanged, this, &PeriodStrip::refreshSelection);
    connect(&m_observer, &MainWindowObserver::isDoublePaneModeChanged, this, &PeriodStrip::compactChanged);
    // The user's turn selects a period of the new row; the pager's own turns are only shown.
    connect(m_pager, &PagedView::pageChanged, this,
            [this](int index) { m_slideShow.onConvenienceItemPageChange(index, true); });
    // The signals report only later changes, so the rows already there are loaded by hand.
    rowsChanged();
}

QSize PeriodStrip::sizeHint() const
{
    // Room for five cells at full width, without the gaps between them.
    return {2 * sidePadding + 5 * PeriodStripCell::cellMaximumWidth, stripHeight};
}

void PeriodStrip::resizeEvent(QResizeEvent*)
{
    m_pager->setGeometry(rect());
}

void PeriodStrip::rowsChanged()
{
    QVariantList keys;
    // Each page is keyed by its row's first date; an empty row gets an invalid key.
    for (const QList<QDateTime>& row : m_slideShow.convenienceItems())
        keys.append(row.isEmpty() ? QVariant() : QVariant(row.first()));
    m_pager->setKeys(keys);
}

QWidget* PeriodStrip::renderRow(const QDateTime& firstDate)
{
    auto* row = new Row;
    const auto found =
        std::ranges::find_if(m_slideShow.convenienceItems(), [&](const QList<QDateTime>& dates) {
            return !dates.isEmpty() && dates.first() == firstDate;
        });
    // A key that matches no row, such as that of an empty one, gives a blank page.
    if (found == m_slideShow.convenienceItems().end())
        return row;
    for (const QDateTime& date : *found) {
        auto* cell = new PeriodStripCell(
            m_animator, m_slideShow.variant(), date, m_compact,
            [this, date] { m_slideShow.setDate(date, true); }, row);
        cell->setSelected(date == m_slideShow.selectedDate());
    }
    // Adding cells causes no resize event, so they are placed here; `resizeEvent` places them
    // again when the page's size changes.
    row->place();
    return row;
}

QList<PeriodStripCell*> PeriodStrip::cells() const
{
    QList<PeriodStripCell*> all;
    // The cast holds because `renderRow`, the pager's builder, returns nothing but `Row` widgets.
    for (QWidget* page : m_pager->pageWidgets())
        all += static_cast<Row*>(page)->cells();
    return all;
}

QList<PeriodStripCell*> PeriodStrip::rowOnShow() const
{
    const QVariantList keys = m_pager->keys();
    const int index = m_pager->currentIndex();
    if (index < 0 || index >= keys.size())
        return {};
    QWidget* page = m_pager->pageWidget(keys[index]);
    return page ? static_cast<Row*>(page)->cells() : QList<PeriodStripCell*>();
}

PeriodStripCell* PeriodStrip::cell(const QDateTime& date) const
{
    for (PeriodStripCell* cell : cells())
        if (cell->date() == date)
            return cell;
    return nullptr;
}

void PeriodStrip::refreshSelection()
{
    const QDateTime selected = m_slideShow.selectedDate();
    // Goes through the built rows, not just the one on show, so a highlight left in another row is
    // cleared too.
    for (PeriodStripCell* cell : cells())
        cell->setSelected(cell->date() == selected);
}

void PeriodStrip::compactChanged()
{
    m_compact = !m_observer.isDoublePaneMode();
    for (QWidget* page : m_pager->pageWidgets()) {
        for (PeriodStripCell* cell : static_cast<Row*>(page)->cells())
            cell->setCompact(m_compact);
        // The gap changes between 8 and 4 without a resize, so the row is placed again once its
        // cells have all been switched.
        static_cast<Row*>(page)->place();
    }
}

} // namespace kairu
