#pragma once

#include "app/design/types/ToastMessage.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

namespace kairu {

// A closed range of whole numbers, both bounds included.
struct IntegerRange
{
    qint64 lower = 0;
    qint64 upper = 0;

    bool contains(qint64 value) const { return value >= lower && value <= upper; }
    qint64 clamped(qint64 value) const { return std::max(lower, std::min(value, upper)); }
    friend bool operator==(const IntegerRange&, const IntegerRange&) = default;
};

// What an integer field accepts and whom it tells.
struct TextFieldIntegerParams
{
    IntegerRange rangeBetween{};
    std::function<void(qint64)> onValueChange{};
    // Stands for an empty text or one that is no number.
    qint64 defaultValue = 0;

    // Whether the default lies in the range; every caller passes one that does.
    bool isValid() const
    {
        return rangeBetween.lower <= rangeBetween.upper && rangeBetween.contains(defaultValue);
    }
};

// The whole text as a base-10 number: an optional "+" or "-" and one or more ASCII digits, nothing else, and
// the value within 64 bits. Leading zeros are fine.
std::optional<qint64> parseWholeNumber(const QString& text);

// What a text in an integer field stands for.
struct IntegerTextJudgement
{
    bool rangeViolated = false; // out of range, empty or no number
    qint64 value = 0;           // clamped into the range; the default when the text is no number

    friend bool operator==(const IntegerTextJudgement&, const IntegerTextJudgement&) = default;
};
// A default outside the range is clamped into it too, so the field never reports or writes a value the
// range forbids.
IntegerTextJudgement judgeIntegerText(const QString& text, const TextFieldIntegerParams& params);

// The toast of a settings row whose integer left `range`.
ToastMessage rangeViolationToast(const IntegerRange& range);

} // namespace kairu
