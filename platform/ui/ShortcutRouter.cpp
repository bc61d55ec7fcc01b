/*
 * Routes key presses of the whole application to registered bindings. A key first arrives as a
 * ShortcutOverride, which is only claimed when a binding would take it, and then as a KeyPress,
 * which runs the action; both ask winner() afresh. The free functions at the end supply its rules:
 * which keys a focused text input keeps, and how deep an owner lies in presented content.
 */
#include "platform/ui/ShortcutRouter.h"

#include "platform/ui/Focus.h"
#include "platform/ui/Layer.h"
#include "platform/ui/OverlayHost.h"
#include "platform/ui/Pressable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <algorithm>
#include <initializer_list>
#include <utility>

namespace kairu::ui {

ShortcutRouter::ShortcutRouter(QObject* parent)
    : QObject(parent), m_layout(XkbKeyboardLayout::forApplication())
{
    qApp->installEventFilter(this);
}

void ShortcutRouter::setKeyboardLayout(std::shared_ptr<const KeyboardLayout> layout)
{
    m_layout = std::move(layout);
}

ShortcutRouter& ShortcutRouter::shared()
{
    Q_ASSERT(qApp);
    // Becomes null when the application takes the router down with it, so the next call makes a
    // new one instead of returning a dangling reference.
    static QPointer<ShortcutRouter> router;
    if (!router)
        router = new ShortcutRouter(qApp); // goes with the application
    return *router;
}

ShortcutRouter::Id ShortcutRouter::add(Binding binding)
{
    Q_ASSERT(binding.owner && binding.action);
    const Id id = m_nextId++;
    // Hiding happens once, here; removing the binding does not make the owner visible again.
    if (!binding.shown)
        showOnViewHierarchy(binding.owner, false);
    connect(binding.owner, &QObject::destroyed, this, [this, id] { remove(id); });
    m_entries.push_back(
        {id, binding.owner, binding.chord, std::move(binding.action), std::move(binding.disabled)});
    return id;
}

void ShortcutRouter::remove(Id id)
{
    // An unknown id erases nothing, so the owner may be destroyed after its binding was removed by
    // hand.
    std::erase_if(m_entries, [id](const Entry& entry) { return entry.id == id; });
}

const ShortcutRouter::Entry* ShortcutRouter::winner(const KeyPress& press) const
{
    // An open popup is asked for first, and owners must lie in the chosen window, so the bindings
    // of the window beneath rest while it is open.
    QWidget* window = QApplication::activePopupWidget();
    if (!window)
        window = QApplication::activeWindow();
    if (!window)
        return nullptr;
    if (isTextInput(QApplication::focusWidget()) && inputKeepsKey(press.key, press.modifiers))
        return nullptr;
    const Entry* best = nullptr;
    std::pair<int, int> bestRank;
    // The `disabled` condition comes last, asked only for bindings that otherwise match. One key
    // can ask it twice, for the override and for the press, so it should have no side effects.
    for (const Entry& entry : m_entries) {
        QWidget* owner = entry.owner;
        if (!owner || owner->window() != window || !owner->isVisible() || !owner->isEnabled() ||
            !matches(entry.chord, press) || (entry.disabled && entry.disabled()))
            continue;
        // Later entries were registered later, so an equal rank hands the key to them.
        const std::pair<int, int> rank{OverlayHost::layerOf(owner), presentationDepth(owner)};
        // Pairs compare by their first member, then by the second: {1, 0} beats {0, 3}, and {0, 2}
        // beats {0, 1}.
        if (!best || rank >= bestRank) {
            best = &entry;
            bestRank = rank;
        }
    }
    return best;
}

bool ShortcutRouter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const KeyLevels levels =
        m_layout ? m_layout->levels(key->nativeScanCode(), key->nativeModifiers()) : KeyLevels{};
    const Entry* entry = winner({key->key(), key->modifiers(), levels});
    if (!entry)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override keeps the key from Qt's shortcut map; the press then comes to us.
        event->accept();
        return true;
    }
    // The action may remove bindings (a sheet that closes), so it runs from a copy.
    const std::function<void()> action = entry->action;
    action();
    return true;
}

namespace {

const char* const presentedContentProperty = "kairuPresentedContent";

bool isOneOf(int key, std::initializer_list<int> keys)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The keys that move the caret or remove text, with or without Shift or Ctrl.
bool isCaretOrDeletionKey(int key)
{
    return isOneOf(key, {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End,
                         Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Backspace, Qt::Key_Delete});
}

// The editing commands a text input answers, in this desktop's keys.
bool isStandardEditingKey(int key, Qt::KeyboardModifiers modifiers)
{
    static constexpr QKeySequence::StandardKey commands[] = {
        QKeySequence::Copy, QKeySequence::Cut,       QKeySequence::Paste,   QKeySequence::Undo,
        QKeySequence::Redo, QKeySequence::SelectAll, QKeySequence::Deselect};
    const QKeyCombination pressed(modifiers, Qt::Key(key));
    for (const QKeySequence::StandardKey command : commands) {
        for (const QKeySequence& sequence : QKeySequence::keyBindings(command)) {
            // Whole combinations are compared, so the modifiers must match exactly. The count is
            // checked first because a sequence of several chords cannot be met by one press.
            if (sequence.count() == 1 && sequence[0] == pressed)
                return true;
        }
    }
    return false;
}

} // namespace

bool isTextInput(const QWidget* widget)
{
    return widget && widget->isEnabled() && widget->testAttribute(Qt::WA_InputMethodEnabled);
}

bool inputKeepsKey(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held = shortcutModifiers(modifiers);
    if (key == Qt::Key_Escape)
        return false;
    // Nothing held beyond Shift. A letter such as Qt::Key_A (0x41) lies below Qt::Key_Escape
    // (0x01000000) and is kept; F5 lies above it, is not listed, and goes to the bindings.
    if (!(held & ~Qt::KeyboardModifiers(Qt::ShiftModifier))) {
        // Below Escape lie the keys that type a character, Space among them.
        return key < Qt::Key_Escape || isCaretOrDeletionKey(key) ||
               isOneOf(key, {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Insert});
    }
    // With Ctrl, Ctrl+Left stays with the input, while Ctrl+Return is in neither set and is handed
    // on. Anything held with Alt or Meta falls through to the end.
    if (!(held & ~(Qt::ShiftModifier | Qt::ControlModifier)))
        return isCaretOrDeletionKey(key) || isStandardEditingKey(key, held);
    return false;
}

void markPresentedContent(QWidget* content)
{
    content->setProperty(presentedContentProperty, true);
}

int presentationDepth(const QWidget* widget)
{
    int depth = 0;
    // The walk starts at the widget itself, so marked content counts as inside its own
    // presentation: a button in a marked sheet within a marked modal has depth 2. An unset
    // property reads as false.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property(presentedContentProperty).toBool())
            ++depth;
    }
    return depth;
}

void showOnViewHierarchy(QWidget* widget, bool show)
{
    if (show)
        return; // shown: the widget as it is
    newFocusable(widget, false);
    // The widget is made transparent, not hidden, because winner() skips owners whose isVisible()
    // is false.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    layer(widget)->setOpacity(0);
}

void activate(QWidget* widget)
{
    // A button is tried first, so a pressable attached to one is not triggered; a widget that is
    // neither does nothing.
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->click();
    else if (Pressable* pressable = Pressable::of(widget))
        pressable->trigger();
}

} // namespace kairu::ui
