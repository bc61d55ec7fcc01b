/*
 * Forwards to a SuggestionsView, which holds the rows and the selection, and gives the renderer of
 * a typeahead the shape that list expects. For a row the list passes index and selection; the
 * renderer also receives hover and click callbacks already bound to that index.
 */
#include "gui/input/TypeaheadSuggestionsView.h"

#include "gui/input/SuggestionRow.h"
#include "gui/input/SuggestionsView.h"

#include <QVBoxLayout>

namespace kairu {

TypeaheadSuggestionsView::TypeaheadSuggestionsView(ItemRenderer itemRenderer,
                                                   std::function<void(int)> onItemHover,
                                                   std::function<void(int)> onItemClick, QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_list = new SuggestionsView(
        [itemRenderer = std::move(itemRenderer), onItemHover = std::move(onItemHover),
         onItemClick = std::move(onItemClick)](int index, bool selected) {
            // Index and handler are captured by value because the row calls them long after this
            // function returns: a click on row 2 runs onItemClick(2).
            return itemRenderer(
                index, selected, [onItemHover, index] { onItemHover(index); },
                [onItemClick, index] { onItemClick(index); });
        },
        this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
}

void TypeaheadSuggestionsView::setItems(int count, int selectedIndex)
{
    // The rows come first, since the height fixed below is read from them.
    m_list->setRows(count, selectedIndex);
    // As high as its rows: none, no height.
    setFixedHeight(m_list->height());
}

void TypeaheadSuggestionsView::setSelectedIndex(int index)
{
    m_list->setSelectedIndex(index);
}

const QList<SuggestionRow*>& TypeaheadSuggestionsView::rows() const
{
    return m_list->rows();
}

int TypeaheadSuggestionsView::selectedIndex() const
{
    return m_list->selectedIndex();
}

double TypeaheadSuggestionsView::listOpacity() const
{
    return m_list->listOpacity();
}

} // namespace kairu
