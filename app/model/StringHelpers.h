#pragma once

#include <QByteArray>
#include <QString>

namespace kairu {

// A "character" here is what the user sees as one: a grapheme cluster, so a letter outside the Basic
// Multilingual Plane or with a combining accent counts once.

// A copy with the first character upper-cased (lower-cased) and the rest unchanged; empty stays empty.
QString uppercasingFirstLatter(const QString& text);
QString lowercasingFirstLatter(const QString& text);

// The same changes, made in place.
void uppercaseFirstLetter(QString& text);
void lowercaseFirstLetter(QString& text);

// `withString` repeated once per character missing up to `toWidth`, then the text. A pad of several
// characters is still repeated once per missing character.
QString leftPad(const QString& text, qsizetype toWidth, const QString& withString = QStringLiteral("0"));

// Every byte as two lower-case hexadecimal digits, without separators.
QString toHexadecimalString(const QByteArray& bytes);

// A new random UUID in its standard text form, upper-case: the form of every id this app makes.
QString uuidString();

} // namespace kairu
