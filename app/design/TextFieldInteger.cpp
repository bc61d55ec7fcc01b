#include "app/design/TextFieldInteger.h"

#include "app/model/Localization.h"

#include <limits>

namespace kairu {

std::optional<qint64> parseWholeNumber(const QString& text)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text.front() == u'-';
    if (!text.isEmpty() && (text.front() == u'+' || negative))
        ++i;
    if (i == text.size())
        return std::nullopt;
    // Accumulated as a negative number, whose range is one larger, so the lowest value parses too.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    if (value == lowest)
        return std::nullopt;
    return -value;
}

IntegerTextJudgement judgeIntegerText(const QString& text, const TextFieldIntegerParams& params)
{
    const IntegerRange& range = params.rangeBetween;
    if (const std::optional<qint64> number = parseWholeNumber(text))
        return {!range.contains(*number), range.clamped(*number)};
    return {true, range.clamped(params.defaultValue)};
}

ToastMessage rangeViolationToast(const IntegerRange& range)
{
    // The queue tells toasts apart by their message, so the text is filled in here: the same range gives the
    // same toast.
    return ToastMessage{std::nullopt,
                        localized(QStringLiteral("$acceptable_range_is_between %lld %lld"),
                                  QString::number(range.lower), QString::number(range.upper)),
                        {}};
}

} // namespace kairu
