/*
 * Turns a key press into an editing command and asks the owner's matching callback whether it
 * handled it. keyCommandFor supplies the command that handle dispatches on, and backspaceArgument
 * supplies the character passed along with deleteBackward. Both give an empty result rather than
 * an error when nothing fits.
 */
#include "app/design/types/KeydownHandler.h"

#include <QTextBoundaryFinder>
#include <array>
#include <utility>

namespace kairu {

namespace {

struct CommandKey
{
    KeyCommand command;
    int key;
};

// In the order a command is looked for.
constexpr std::array<CommandKey, 7> commandKeys{{
    {KeyCommand::insertNewline, Qt::Key_Return},
    {KeyCommand::insertNewline, Qt::Key_Enter},
    {KeyCommand::moveUp, Qt::Key_Up},
    {KeyCommand::moveDown, Qt::Key_Down},
    {KeyCommand::cancelOperation, Qt::Key_Escape},
    {KeyCommand::insertTab, Qt::Key_Tab},
    {KeyCommand::deleteBackward, Qt::Key_Backspace},
}};

// Calling an empty std::function throws, so the callback is tested first and an unset one answers
// false.
template <typename Callback, typename... Args> bool ask(const Callback& callback, Args&&... args)
{
    return callback && callback(std::forward<Args>(args)...);
}

} // namespace

std::optional<KeyCommand> keyCommandFor(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is masked out so that keypad Enter still matches; Shift+Return keeps a
    // modifier and gives no command.
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return std::nullopt;
    for (const CommandKey& entry : commandKeys) {
        if (entry.key == key)
            return entry.command;
    }
    return std::nullopt;
}

QString backspaceArgument(const QString& text, qsizetype position)
{
    // With "abc" and position 3 the candidate is 2, giving "c"; position 0 gives -1 and an empty
    // result.
    const qsizetype candidate = position - 1;
    if (candidate < 0 || candidate >= text.size())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(candidate);
    // After an emoji of two UTF-16 units the candidate is its second half, which is no boundary,
    // so the result is empty.
    if (!finder.isAtBoundary())
        return {};
    const qsizetype end = finder.toNextBoundary();
    return text.mid(candidate, (end < 0 ? text.size() : end) - candidate);
}

KeydownHandler::KeydownHandler(TextAction onEnter, Action onTab, Action onUp, Action onDown, Action onEscape,
                               TextAction onBackspace)
    : onEnter(std::move(onEnter)), onTab(std::move(onTab)), onUp(std::move(onUp)), onDown(std::move(onDown)),
      onEscape(std::move(onEscape)), onBackspace(std::move(onBackspace))
{
}

bool KeydownHandler::handle(KeyCommand command, const QString& text, const QString& backspaced) const
{
    switch (command) {
    case KeyCommand::insertNewline:
        return ask(onEnter, text);
    case KeyCommand::moveUp:
        return ask(onUp);
    case KeyCommand::moveDown:
        return ask(onDown);
    case KeyCommand::cancelOperation:
        return ask(onEscape);
    case KeyCommand::insertTab:
        return ask(onTab);
    case KeyCommand::deleteBackward:
        return ask(onBackspace, backspaced);
    }
    return false;
}

} // namespace kairu
