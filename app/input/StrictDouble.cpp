#include "app/input/StrictDouble.h"

#include <QByteArray>
#include <cstdlib>
#include <locale.h>

namespace kairu {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Digits with at most one point, at least one digit in all; returns the position after them.
qsizetype skipMantissa(const QByteArray& text, qsizetype at, bool (*digit)(char), bool& anyDigit)
{
    bool point = false;
    for (; at < text.size(); ++at) {
        if (digit(text[at]))
            anyDigit = true;
        else if (text[at] == '.' && !point)
            point = true;
        else
            break;
    }
    return at;
}

// An exponent marker is followed by an optional sign and at least one decimal digit.
bool exponentEndsText(const QByteArray& text, qsizetype at)
{
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    const qsizetype digits = at;
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return at > digits && at == text.size();
}

bool isWellFormed(const QByteArray& text)
{
    qsizetype at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    const QByteArray rest = text.mid(at).toLower();
    if (rest == "inf" || rest == "infinity" || rest == "nan")
        return true;
    const bool hex = rest.startsWith("0x");
    if (hex)
        at += 2;
    bool anyDigit = false;
    at = skipMantissa(text, at, hex ? isHexDigit : isDigit, anyDigit);
    if (!anyDigit)
        return false;
    if (at == text.size())
        return true;
    const char marker = char(text[at] | 0x20);
    return marker == (hex ? 'p' : 'e') && exponentEndsText(text, at + 1);
}

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

} // namespace

std::optional<double> strictDouble(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() > 0x7f)
            return std::nullopt;
    const QByteArray latin = text.toLatin1();
    if (!isWellFormed(latin))
        return std::nullopt;
    // The grammar is checked above, so the C library reads every character, with C's decimal point.
    return strtod_l(latin.constData(), nullptr, cLocale());
}

} // namespace kairu
