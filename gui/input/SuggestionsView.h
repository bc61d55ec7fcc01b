#pragma once

#include "app/input/types/SuggestionBoxModel.h"

#include <QList>
#include <QRectF>
#include <QWidget>
#include <functional>

class QScrollArea;

namespace kairu {

class SuggestionRow;

// Where the rows of a suggestion list of `count` rows go in a list `width` wide: 34-point rows stacked from
// the top, inside a scroll area two rows taller than the list and clipped to it, so every row shows without
// scrolling; a list with no rows is 0 high and drawn at 0.1 opacity. Every suggestion list lays its rows out
// by it (the typeahead's too).
struct SuggestionsListGeometry
{
    qreal height = 0;       // of the list: the rows
    qreal scrollHeight = 0; // of the scroll area, aligned to the list's top
    double opacity = 1;
    QList<QRectF> rows;
};
SuggestionsListGeometry suggestionsListGeometry(int count, qreal width);

// The list of a suggestion box: one row per item, in the box's order, drawn by the host's renderer from the
// item, its index and whether it is the selected one. The list keeps no state: new items build new rows,
// and a new selection moves the highlight of the rows in place (inside the change that made it, so a hover's
// animation reaches the highlight). It takes the whole width it is given.
class SuggestionsView final : public QWidget
{
    Q_OBJECT

public:
    using RowRenderer = std::function<SuggestionRow*(int index, bool selected)>;

    explicit SuggestionsView(RowRenderer renderer, QWidget* parent = nullptr);

    // The list of `model`, whose rows `itemRenderer` draws; the model outlives the list.
    template <typename T, typename Signals>
    static SuggestionsView*
    of(SuggestionBoxModel<T, Signals>& model,
       std::function<SuggestionRow*(const T& item, int index, bool selected)> itemRenderer,
       QWidget* parent = nullptr)
    {
        auto* view = new SuggestionsView(
            [&model, itemRenderer = std::move(itemRenderer)](int index, bool selected) {
                return itemRenderer(model.items().at(index), index, selected);
            },
            parent);
        const auto reload = [view, &model] {
            view->setRows(int(model.items().size()), model.selectedIndex());
        };
        connect(&model, &SuggestionBoxModelSignals::itemsChanged, view, reload);
        connect(&model, &SuggestionBoxModelSignals::selectedIndexChanged, view,
                [view](int index) { view->setSelectedIndex(index); });
        reload();
        return view;
    }

    // Builds the rows anew for `count` items with `selectedIndex` (-1 or any index outside them: none).
    void setRows(int count, int selectedIndex);
    void setSelectedIndex(int index);

    const QList<SuggestionRow*>& rows() const { return m_rows; }
    int selectedIndex() const { return m_selectedIndex; }
    double listOpacity() const { return m_opacity; }
    QScrollArea* scrollArea() const { return m_scroll; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    RowRenderer m_renderer;
    QScrollArea* m_scroll;
    QWidget* m_column;
    QList<SuggestionRow*> m_rows;
    int m_selectedIndex = -1;
    double m_opacity = 1;
};

} // namespace kairu
