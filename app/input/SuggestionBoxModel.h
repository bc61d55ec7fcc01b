#pragma once

#include "app/input/SuggestionBoxModelSignals.h"
#include "app/shell/types/CursorManagable.h"

#include <QList>
#include <memory>
#include <optional>

namespace kairu {

// A list of suggestions with the one the keyboard selects (-1 for none). `Signals` lets a subclass add
// signals of its own to the ones every suggestion list has. The typeahead inputs build on it; the sortable
// list too.
template <typename T, typename Signals = SuggestionBoxModelSignals> class SuggestionBoxModel : public Signals
{
public:
    struct SuggestionBoxModelParams
    {
        QList<T> items;
        // Whether the first item starts selected; not when absent.
        std::optional<bool> firstItemAsDefaultIndex;
        // A null cursor manager when none is given.
        std::shared_ptr<CursorManagable> cursorManager;
    };

    explicit SuggestionBoxModel(SuggestionBoxModelParams params, QObject* parent = nullptr)
        : Signals(parent), m_items(std::move(params.items)),
          m_firstItemAsDefaultIndex(params.firstItemAsDefaultIndex.value_or(false)),
          m_selectedIndex(m_firstItemAsDefaultIndex ? 0 : -1),
          m_cursorManager(params.cursorManager ? std::move(params.cursorManager)
                                               : std::make_shared<NullCursorManager>())
    {
    }
    ~SuggestionBoxModel() override = default;

    int selectedIndex() const { return m_selectedIndex; }
    const QList<T>& items() const { return m_items; }
    void setItems(QList<T> items)
    {
        m_items = std::move(items);
        Q_EMIT this->itemsChanged();
    }
    bool firstItemAsDefaultIndex() const { return m_firstItemAsDefaultIndex; }
    CursorManagable& cursorManager() const { return *m_cursorManager; }

    // Selects `idx` when it is -1 or an index of the list; ignores anything else.
    void setIndex(int idx)
    {
        if (idx >= -1 && idx <= int(m_items.size()) - 1)
            setSelectedIndex(idx);
    }

    // Nothing selected and no items.
    virtual void reset()
    {
        setSelectedIndex(-1);
        setItems({});
    }

protected:
    void setSelectedIndex(int index)
    {
        m_selectedIndex = index;
        Q_EMIT this->selectedIndexChanged(index);
    }

private:
    QList<T> m_items;
    bool m_firstItemAsDefaultIndex;
    int m_selectedIndex;
    std::shared_ptr<CursorManagable> m_cursorManager;
};

} // namespace kairu
