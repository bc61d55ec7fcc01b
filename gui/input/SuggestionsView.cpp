/*
 * Stacks suggestion rows in a column inside a scroll area and sizes itself to them. setRows()
 * throws the old rows away and asks the renderer for new ones, while setSelectedIndex() only moves
 * the highlight among the rows present. Heights come from suggestionsListGeometry(), which
 * setRows(), place() and sizeHint() share so that they agree.
 */
#include "gui/input/SuggestionsView.h"

#include "app/automation/types/ScaleFactor.h"
#include "gui/design/SuggestionItemStyle.h"
#include "gui/input/SuggestionRow.h"
#include "platform/ui/Layer.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace kairu {

namespace {

constexpr qreal listRowHeight = SuggestionItemStyle::height * SCALE_FACTOR;
constexpr double emptyListOpacity = 0.1;

} // namespace

SuggestionsListGeometry suggestionsListGeometry(int count, qreal width)
{
    SuggestionsListGeometry g;
    // A negative count is treated as an empty list.
    const int n = std::max(0, count);
    g.height = n * listRowHeight;
    // Three rows make a list three row heights high in a scroll area of five.
    g.scrollHeight = (n + 2) * listRowHeight;
    g.opacity = n == 0 ? emptyListOpacity : 1;
    for (int i = 0; i < n; ++i)
        g.rows << QRectF(0, i * listRowHeight, std::max<qreal>(0, width), listRowHeight);
    return g;
}

SuggestionsView::SuggestionsView(RowRenderer renderer, QWidget* parent)
    : QWidget(parent), m_renderer(std::move(renderer)), m_scroll(new QScrollArea(this)), m_column(new QWidget)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    // The column follows the viewport's width, so rows stretch with the list.
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignTop);
    m_scroll->setWidget(m_column);
    // The list lies on its host's background; setting the page turns its fill back on.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_column->setAutoFillBackground(false);
}

void SuggestionsView::setRows(int count, int selectedIndex)
{
    auto* column = static_cast<QVBoxLayout*>(m_column->layout());
    for (SuggestionRow* row : std::as_const(m_rows)) {
        // A row may be running its own click that led here: it goes once that has returned.
        row->retire();
        column->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    // Stored unchecked: an index outside the rows simply matches none in the loop below.
    m_selectedIndex = selectedIndex;
    for (int index = 0; index < count; ++index) {
        SuggestionRow* row = m_renderer(index, index == selectedIndex);
        row->setFixedHeight(int(std::ceil(listRowHeight)));
        column->addWidget(row);
        m_rows << row;
    }
    const SuggestionsListGeometry g = suggestionsListGeometry(count, width());
    setFixedHeight(int(std::ceil(g.height)));
    // The layer is touched only when the list turns from empty to filled or back.
    if (g.opacity != m_opacity) {
        ui::layer(this)->setOpacity(g.opacity);
        m_opacity = g.opacity;
    }
    // Needed besides resizeEvent(), which Qt does not send when the size stays the same and delays
    // while the widget is hidden.
    place();
}

void SuggestionsView::setSelectedIndex(int index)
{
    m_selectedIndex = index;
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setRowActive(i == index);
}

void SuggestionsView::place()
{
    const SuggestionsListGeometry g = suggestionsListGeometry(int(m_rows.size()), width());
    m_scroll->setGeometry(0, 0, width(), int(std::ceil(g.scrollHeight)));
}

QSize SuggestionsView::sizeHint() const
{
    // No width is asked for; the Expanding policy takes what the host gives.
    return {0, int(std::ceil(suggestionsListGeometry(int(m_rows.size()), 0).height))};
}

QSize SuggestionsView::minimumSizeHint() const
{
    return sizeHint();
}

void SuggestionsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

} // namespace kairu
