#pragma once

#include "platform/ui/KeyChord.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kairu::ui {

// The in-app keyboard shortcuts. Qt's own shortcut map cannot carry them: two enabled equal shortcuts cancel
// each other there, while the screens bind Escape or Return in several places at once and decide at key time
// which one is on. One application event filter matches every key press against the bindings instead.
//
// A binding counts while its owner exists, is enabled and shown (a shortcut button hidden by opacity counts;
// a widget hidden or on its way out does not), and sits in the window that has the keyboard (a popup's when
// one is open). Its `disabled` condition is asked at key time. Of the bindings that count and match, the one
// in the top-most overlay layer runs, then the one inside the most presentations (see markPresentedContent),
// then the one registered last; with none the key goes on as usual. A matching binding also wins over the
// dialogs' own Escape and Return and over QAction shortcuts.
//
// While a text input has the keyboard, the keys it edits with go to it and never to a binding (see
// inputKeepsKey); only what it hands on, such as Escape and Ctrl+Return, is matched.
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

    // The user's keyboard layout, which tells the keys printed on the keyboard from the characters typed;
    // the running application's from the start. None: only the characters typed count.
    void setKeyboardLayout(std::shared_ptr<const KeyboardLayout> layout);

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
    const Entry* winner(const KeyPress& press) const;

    std::vector<Entry> m_entries; // in order of registration
    Id m_nextId = 1;
    std::shared_ptr<const KeyboardLayout> m_layout;
};

// Whether `widget` is a text input with the keyboard's typing going into it. Qt's inputs turn input methods
// on exactly while they take typing (line edits, editable text areas, spin boxes, editable combo boxes), as
// any other text input must; so one rule covers every input.
bool isTextInput(const QWidget* widget);

// Whether a text input keeps the key for its own editing: typed characters and Space, the arrows, Home, End,
// the page keys, Backspace, Delete, Tab and Return, also with Shift; with Ctrl the word-wise moves and
// deletions and the standard editing commands (copy, paste, undo ...). Escape, Ctrl+Return and the other
// combinations are handed on.
bool inputKeepsKey(int key, Qt::KeyboardModifiers modifiers);

// `content` is what a presentation (a modal, a sheet, a form) shows: a binding inside it comes before the
// presentation's own bindings outside it (its Escape that closes it), whatever the order they were made in.
void markPresentedContent(QWidget* content);
// How many presented contents `widget` lies in.
int presentationDepth(const QWidget* widget);

// With `show` false, a widget kept in the layout and in the shown tree (its key equivalents still work) but
// hidden from the user: no focus, no clicks, fully transparent. With `show` true, the widget as it is.
void showOnViewHierarchy(QWidget* widget, bool show);

// What a key equivalent does to a widget: clicks a button, runs a pressable's action.
void activate(QWidget* widget);

} // namespace kairu::ui
