#pragma once

#include "platform/ui/KeyChord.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

namespace kairu::ui {

// The in-app keyboard shortcuts. Qt's own shortcut map cannot carry them: two enabled equal shortcuts cancel
// each other there, while the screens bind Escape or Return in several places at once and decide at key time
// which one is on. One application event filter matches every key press against the bindings instead.
//
// A binding counts while its owner exists, is enabled and shown (a shortcut button hidden by opacity counts;
// a widget hidden or on its way out does not), and sits in the window that has the keyboard (a popup's when
// one is open). Its `disabled` condition is asked at key time. Of the bindings that count and match, the one
// in the top-most overlay layer runs, then the one registered last; with none the key goes on as usual. A
// matching binding also wins over the dialogs' own Escape and Return and over QAction shortcuts.
class ShortcutRouter final : public QObject
{
    Q_OBJECT

public:
    using Id = std::uint64_t;

    struct Binding
    {
        QWidget* owner = nullptr;
        KeyChord chord = {};
        std::function<void()> action = {};
        // Asked at key time; none means never off.
        std::function<bool()> disabled = {};
        // False: the owner is kept in place but cannot be seen, clicked or focused (see showOnViewHierarchy).
        bool shown = true;
    };

    // The router of this process, installed on the application when first asked for.
    static ShortcutRouter& shared();

    // Registers `binding`; it is dropped with its owner or by `remove`.
    Id add(Binding binding);
    void remove(Id id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ShortcutRouter(QObject* parent);

    struct Entry
    {
        Id id;
        QPointer<QWidget> owner;
        KeyChord chord;
        std::function<void()> action;
        std::function<bool()> disabled;
    };
    const Entry* winner(int key, Qt::KeyboardModifiers modifiers) const;

    std::vector<Entry> m_entries; // in order of registration
    Id m_nextId = 1;
};

// With `show` false, a widget kept in the layout and in the shown tree (its key equivalents still work) but
// hidden from the user: no focus, no clicks, fully transparent. With `show` true, the widget as it is.
void showOnViewHierarchy(QWidget* widget, bool show);

// What a key equivalent does to a widget: clicks a button, runs a pressable's action.
void activate(QWidget* widget);

} // namespace kairu::ui
