#include "app/input/DurationSuggestionBoxVariant.h"

#include "app/model/Localization.h"

#include <QLocale>
#include <bit>
#include <cmath>

namespace kairu {

QString durationAmountText(double amount)
{
    // 2^63 is exact as a double; the range test also turns away infinity and NaN.
    constexpr double int64Bound = 9223372036854775808.0;
    const bool integral = std::trunc(amount) == amount; // false for NaN
    if (integral && amount >= -int64Bound && amount < int64Bound)
        return QString::number(qint64(amount));
    // A whole number past 64 bits in exponent form, so no digits show that the double does not hold.
    return QString::number(amount, integral ? 'e' : 'g', QLocale::FloatingPointShortest);
}

QString DurationSuggestionBoxVariant::displayedString() const
{
    return durationAmountText(m_amount) + (isHour() ? u'h' : u'm') + u' ' +
           localizedString(isSession() ? QStringLiteral("$session") : QStringLiteral("$break"));
}

size_t DurationSuggestionBoxVariant::hash(size_t seed) const
{
    const double amount = m_amount == 0.0 ? 0.0 : m_amount;
    return qHashMulti(seed, int(m_case), std::bit_cast<quint64>(amount));
}

} // namespace kairu
