#pragma once

#include "app/input/types/SuggestionBoxModelSignals.h"
#include "app/shell/types/CursorManagable.h"

#include <QList>
#include <memory>
#include <optional>

namespace kairu {

// A list of suggestions with the one the keyboard selects (-1 for none). The owner computes the items and
// hands them over with `setSuggestions`, forwards Up and Down and the hovered row, and reads the selected
// item when the user confirms. Every rule reads and writes the list through the virtual members, so a
// subclass that overrides one (the sortable list does) changes all rules alike. `Signals` lets a subclass add
// signals of its own to the ones every suggestion list has. GUI thread only.
template <typename T, typename Signals = SuggestionBoxModelSignals> class SuggestionBoxModel : public Signals
{
public:
    struct SuggestionBoxModelParams
    {
        QList<T> items;
        // Whether the first item counts as the default selection; not when absent.
        std::optional<bool> firstItemAsDefaultIndex;
        // A null cursor manager when none is given.
        std::shared_ptr<CursorManagable> cursorManager;
    };

    // The selection starts at `minIndex`, whether or not there is a first item.
    explicit SuggestionBoxModel(SuggestionBoxModelParams params, QObject* parent = nullptr)
        : Signals(parent), m_selectedIndex(params.firstItemAsDefaultIndex.value_or(false) ? 0 : -1),
          m_items(std::move(params.items)), m_cursorManager(orNullManager(std::move(params.cursorManager))),
          m_firstItemAsDefaultIndex(params.firstItemAsDefaultIndex.value_or(false))
    {
    }
    ~SuggestionBoxModel() override = default;

    // Each assignment is announced, also when the value stays the same.
    virtual int selectedIndex() const { return m_selectedIndex; }
    virtual void setSelectedIndex(int index)
    {
        m_selectedIndex = index;
        Q_EMIT this->selectedIndexChanged(index);
    }
    virtual const QList<T>& items() const { return m_items; }
    virtual void setItems(QList<T> items)
    {
        m_items = std::move(items);
        Q_EMIT this->itemsChanged();
    }
    virtual const std::shared_ptr<CursorManagable>& cursorManager() const { return m_cursorManager; }
    virtual void setCursorManager(std::shared_ptr<CursorManagable> cursorManager)
    {
        m_cursorManager = orNullManager(std::move(cursorManager));
    }
    virtual bool firstItemAsDefaultIndex() const { return m_firstItemAsDefaultIndex; }
    virtual void setFirstItemAsDefaultIndex(bool value) { m_firstItemAsDefaultIndex = value; }

    // Where a fresh or replaced list puts the selection.
    virtual int minIndex() const { return firstItemAsDefaultIndex() ? 0 : -1; }
    // The last valid index; -1 for an empty list.
    virtual int maxCount() const { return int(items().size()) - 1; }

    // Nothing selected and no items, also for a list whose first item is the default.
    virtual void reset()
    {
        setSelectedIndex(-1);
        setItems({});
    }

    // The one way owners replace the list. The pointer is hidden first, so a list that appears under a
    // resting pointer does not take its selection from it.
    virtual void setSuggestions(QList<T> items)
    {
        cursorManager()->hideCursor();
        setItems(std::move(items));
        resetIndex();
        recalculateSelectedIndex();
    }

    virtual void recalculateSelectedIndex()
    {
        const int index = selectedIndex();
        if (index < minIndex() || index > maxCount())
            setSelectedIndex(minIndex());
    }

    // Selects `idx` when it is -1 or an index of the list; ignores anything else.
    virtual void setIndex(int idx)
    {
        if (idx >= -1 && idx <= maxCount())
            setSelectedIndex(idx);
    }

    virtual void resetIndex() { setSelectedIndex(minIndex()); }

    virtual std::optional<T> getSelectedItem() const
    {
        const int index = selectedIndex();
        const QList<T>& list = items();
        if (index < 0 || index >= list.size())
            return std::nullopt;
        return list[index];
    }

    // Down past the last item wraps to `minIndex`. The answer is the key's handled flag: a step that does not
    // wrap in a one-item list leaves the key to the text field.
    virtual bool resolveDown()
    {
        const qint64 candidate = qint64(selectedIndex()) + 1;
        if (candidate > maxCount()) {
            setSelectedIndex(minIndex());
            return true;
        }
        setSelectedIndex(int(candidate));
        return maxCount() != 0;
    }

    // Up from the first item goes to no selection, also when the first item is the default; only the next
    // Up jumps to the last item.
    virtual bool resolveUp()
    {
        const qint64 candidate = qint64(selectedIndex()) - 1;
        if (candidate < -1) {
            setSelectedIndex(maxCount());
            return true;
        }
        setSelectedIndex(int(candidate));
        return maxCount() != 0;
    }

    // A hover selects its row only while the pointer shows: after a new list it stays hidden until the
    // mouse moves.
    void onHover(int idx)
    {
        if (!cursorManager()->isCursorHidden())
            setIndex(idx);
    }

private:
    static std::shared_ptr<CursorManagable> orNullManager(std::shared_ptr<CursorManagable> manager)
    {
        return manager ? std::move(manager) : std::make_shared<NullCursorManager>();
    }

    int m_selectedIndex;
    QList<T> m_items;
    std::shared_ptr<CursorManagable> m_cursorManager;
    bool m_firstItemAsDefaultIndex;
};

} // namespace kairu
