/*
 * Lets the owner's command handler answer editing keys ahead of the line edit itself. The field
 * filters events application-wide, acts on those addressed to it, and turns a key into a command
 * in offer(). One press can arrive twice, as ShortcutOverride and then as KeyPress, so m_answer
 * carries the first result over to the second. Focus events pass through m_editing, whose answer
 * decides whether onFocus runs.
 */
#include "gui/design/FocusAwareTextField.h"

#include "platform/ui/ShortcutRouter.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace kairu {

FocusAwareTextField::FocusAwareTextField(QWidget* parent) : QLineEdit(parent)
{
    // The application's filters run newest first: installed after the shortcut router, the field hears its
    // keys before the router does.
    ui::ShortcutRouter::shared();
    qApp->installEventFilter(this);
}

bool FocusAwareTextField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != this)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool handled = offer(key->key(), key->modifiers());
        m_answer = Answer{key->key(), key->modifiers(), handled};
        if (handled)
            event->accept();
        return handled;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Taking the answer also clears it, so it serves one press at most. A press with another
        // key or other modifiers, or with no override before it, is offered afresh.
        const std::optional<Answer> answer = std::exchange(m_answer, std::nullopt);
        if (answer && answer->key == key->key() && answer->modifiers == key->modifiers())
            return answer->handled;
        return offer(key->key(), key->modifiers());
    }
    return false;
}

bool FocusAwareTextField::offer(int key, Qt::KeyboardModifiers modifiers)
{
    const std::optional<KeyCommand> command = keyCommandFor(key, modifiers);
    if (!command || !onCommand)
        return false;
    // With "bc" selected in "abcd" the position passed is 1; without a selection it is the
    // caret's.
    const QString backspaced =
        *command == KeyCommand::deleteBackward
            ? backspaceArgument(text(), hasSelectedText() ? selectionStart() : cursorPosition())
            : QString();
    return onCommand(*command, backspaced);
}

void FocusAwareTextField::focusInEvent(QFocusEvent* event)
{
    if (m_editing.see(*event) == true && onFocus)
        onFocus();
    QLineEdit::focusInEvent(event);
}

void FocusAwareTextField::focusOutEvent(QFocusEvent* event)
{
    m_editing.see(*event);
    QLineEdit::focusOutEvent(event);
}

} // namespace kairu
