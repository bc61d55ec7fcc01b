#pragma once

#include "app/design/types/KeydownHandler.h"
#include "gui/design/EditingFocus.h"

#include <QLineEdit>
#include <functional>
#include <optional>

namespace kairu {

// The line edit under every keyboard-driven entry. It tells when it is given keyboard focus (before it
// starts editing), and offers the editing commands (Return, Up, Down, Escape, Tab, Backspace) to its owner
// before anything else hears the key: a command the owner handles is consumed, so neither the field nor
// the app's shortcuts act on it; an unhandled one goes on as usual.
class FocusAwareTextField : public QLineEdit
{
    Q_OBJECT

public:
    // Answers whether the owner handled `command`; `backspaced` is what Backspace would remove.
    using CommandHandler = std::function<bool(KeyCommand command, const QString& backspaced)>;

    explicit FocusAwareTextField(QWidget* parent = nullptr);

    std::function<void()> onFocus;
    CommandHandler onCommand;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Asks the owner about a key press; true when it handled the command.
    bool offer(int key, Qt::KeyboardModifiers modifiers);

    // The answer given at the shortcut check that comes ahead of the key press it belongs to.
    struct Answer
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool handled;
    };
    std::optional<Answer> m_answer;
    EditingFocus m_editing;
};

} // namespace kairu
