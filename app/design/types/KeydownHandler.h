#pragma once

#include <QString>
#include <Qt>
#include <functional>
#include <optional>

namespace kairu {

// The editing commands a single-line field reports to its owner before it acts on them itself.
enum class KeyCommand { insertNewline, moveUp, moveDown, cancelOperation, insertTab, deleteBackward };

// The command a key press stands for: Return or keypad Enter, Up, Down, Escape, Tab and Backspace, each
// without modifiers (the keypad flag aside). Shift-Tab and every other key give none.
std::optional<KeyCommand> keyCommandFor(int key, Qt::KeyboardModifiers modifiers);

// What Backspace is about to remove, for the owner: the whole character (grapheme cluster) that starts one
// UTF-16 unit before `position` (the caret, or the start of the selection). Empty at the start of the text
// and when that unit lies inside a character of several units.
QString backspaceArgument(const QString& text, qsizetype position);

// The six key callbacks of a text field's owner. Each returns true when it handled the command, which the
// field then consumes; false lets the field go on as usual. An owner may keep one handler and change its
// callbacks in place, so fields share it by reference.
class KeydownHandler
{
public:
    using Action = std::function<bool()>;
    using TextAction = std::function<bool(const QString&)>;

    explicit KeydownHandler(TextAction onEnter = {}, Action onTab = {}, Action onUp = {}, Action onDown = {},
                            Action onEscape = {}, TextAction onBackspace = {});

    TextAction onEnter; // the text in the field
    Action onTab;
    Action onUp;
    Action onDown;
    Action onEscape;
    TextAction onBackspace; // the character Backspace removes, or the empty text

    // Asks the callback of `command`, with the field's `text` or the `backspaced` character; an unset
    // callback answers false.
    bool handle(KeyCommand command, const QString& text, const QString& backspaced) const;
};

} // namespace kairu
