#pragma once

#include <QWidget>
#include <functional>

namespace kairu {

class SuggestionRow;
class SuggestionsView;

// The list under a typeahead: one row per item, drawn by the typeahead's renderer from the item's index and
// whether it is the selected row, laid out as every suggestion list is. It keeps no state: a click on a row
// reports its index once, and the pointer entering or leaving a row reports that row's index.
class TypeaheadSuggestionsView final : public QWidget
{
    Q_OBJECT

public:
    using ItemRenderer = std::function<SuggestionRow*(int index, bool selected, std::function<void()> onHover,
                                                      std::function<void()> onClick)>;

    TypeaheadSuggestionsView(ItemRenderer itemRenderer, std::function<void(int)> onItemHover,
                             std::function<void(int)> onItemClick, QWidget* parent = nullptr);

    // Rows anew for `count` items; -1 or any index outside them selects none.
    void setItems(int count, int selectedIndex);
    void setSelectedIndex(int index);

    const QList<SuggestionRow*>& rows() const;
    int selectedIndex() const;
    double listOpacity() const;

private:
    SuggestionsView* m_list;
};

} // namespace kairu
