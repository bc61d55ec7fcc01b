#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace kairu {

// Typed text as the user sees it: a character is a grapheme cluster, so an emoji or a letter with combining
// accents counts once and is never cut.

// The characters of `text`, in order, as views into it.
QList<QStringView> characters(const QString& text);

// The pieces of `text` between the characters that are a lone blank; a blank carrying a combining mark is
// part of a word.
QStringList splitAtBlanks(const QString& text, Qt::SplitBehavior behavior);

// The deciding change of one edit: the removed character at the highest position of the old text when any was
// removed, else the inserted one at the highest position of the new text. The texts are compared as
// sequences of characters with as few removals and insertions as possible.
struct CharacterChange
{
    enum class Kind { removal, insertion };
    Kind kind;
    QString character;
};
std::optional<CharacterChange> decidingCharacterChange(const QString& oldText, const QString& newText);

} // namespace kairu
