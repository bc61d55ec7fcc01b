/*
 * Changes case, pads and encodes short strings. Case changes and padding measure text in grapheme
 * clusters found by QTextBoundaryFinder, not in UTF-16 units, and the copying variants delegate to
 * the in-place ones.
 */
#include "app/model/StringHelpers.h"

#include <QTextBoundaryFinder>
#include <QUuid>

namespace kairu {

namespace {

qsizetype firstCharacterLength(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    // Empty text has no next boundary, so the length is 0 and the callers replace nothing.
    return end < 0 ? text.size() : end;
}

qsizetype characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // The boundary at position 0 is not reported, so each result closes exactly one cluster.
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

} // namespace

void uppercaseFirstLetter(QString& text)
{
    const qsizetype length = firstCharacterLength(text);
    // Replaced rather than overwritten, since upper-casing can lengthen the text: "ß" becomes
    // "SS".
    text.replace(0, length, text.first(length).toUpper());
}

void lowercaseFirstLetter(QString& text)
{
    const qsizetype length = firstCharacterLength(text);
    text.replace(0, length, text.first(length).toLower());
}

QString uppercasingFirstLatter(const QString& text)
{
    QString copy = text;
    uppercaseFirstLetter(copy);
    return copy;
}

QString lowercasingFirstLatter(const QString& text)
{
    QString copy = text;
    lowercaseFirstLetter(copy);
    return copy;
}

QString leftPad(const QString& text, qsizetype toWidth, const QString& withString)
{
    // "7" padded to width 3 misses 2 characters and becomes "007".
    const qsizetype missing = toWidth - characterCount(text);
    if (missing <= 0)
        return text;
    return withString.repeated(missing) + text;
}

QString toHexadecimalString(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

QString uuidString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace kairu
