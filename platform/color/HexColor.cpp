#include "platform/color/HexColor.h"

#include <QTextBoundaryFinder>
#include <limits>

namespace kairu::ui {

namespace {

// Letters, marks and numbers of any script count as alphanumeric, as in the platforms' character sets.
bool isAlphanumeric(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// The code point that ends at `end` (exclusive) and the number of UTF-16 units it takes.
std::pair<char32_t, qsizetype> codePointBefore(QStringView text, qsizetype end)
{
    if (end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate())
        return {QChar::surrogateToUcs4(text[end - 2], text[end - 1]), 2};
    return {text[end - 1].unicode(), 1};
}

std::pair<char32_t, qsizetype> codePointAt(QStringView text, qsizetype begin)
{
    if (begin + 1 < text.size() && text[begin].isHighSurrogate() && text[begin + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(text[begin], text[begin + 1]), 2};
    return {text[begin].unicode(), 1};
}

QStringView trimmedToAlphanumerics(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end) {
        const auto [c, units] = codePointAt(text, begin);
        if (isAlphanumeric(c))
            break;
        begin += units;
    }
    while (end > begin) {
        const auto [c, units] = codePointBefore(text, end);
        if (isAlphanumeric(c))
            break;
        end -= units;
    }
    return text.sliced(begin, end - begin);
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The leading hex digits as one number; 0 when there are none, the largest value when they overflow.
quint64 leadingHexValue(QStringView text)
{
    quint64 value = 0;
    for (const QChar c : text) {
        const int digit = hexDigit(c);
        if (digit < 0)
            break;
        if (value > (std::numeric_limits<quint64>::max() >> 4))
            return std::numeric_limits<quint64>::max();
        value = (value << 4) | quint64(digit);
    }
    return value;
}

// User-perceived characters: a line break written as CR LF is one.
qsizetype characterCount(QStringView text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace

QColor colorFromHex(QStringView text)
{
    const QStringView trimmed = trimmedToAlphanumerics(text);
    const quint64 v = leadingHexValue(trimmed);
    switch (characterCount(trimmed)) {
    case 3:
        return QColor(int(v >> 8) * 17, int((v >> 4) & 0xF) * 17, int(v & 0xF) * 17, 255);
    case 6:
        return QColor(int(v >> 16), int((v >> 8) & 0xFF), int(v & 0xFF), 255);
    case 8:
        return QColor(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF), int(v >> 24));
    default:
        return QColor(1, 1, 0, 1);
    }
}

} // namespace kairu::ui
