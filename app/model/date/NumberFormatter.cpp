/*
 * Turns a double into percent text through one ICU formatter, built on first use and then shared
 * by its callers. If ICU fails to build it, the object still exists with a null formatter, and
 * string() then gives an empty text.
 */
#include "app/model/date/NumberFormatter.h"

#include "app/model/date/IcuSupport.h"

#include <unicode/numfmt.h>

namespace kairu {

NumberFormatter::NumberFormatter(std::unique_ptr<icu::NumberFormat> format) : m_format(std::move(format)) {}

NumberFormatter::~NumberFormatter() = default;

QString NumberFormatter::string(double value) const
{
    if (!m_format)
        return {};
    icu::UnicodeString out;
    // Calls on the shared formatter run one at a time. The null test above needs no lock because
    // m_format is set only in the constructor.
    QMutexLocker lock(&m_mutex);
    m_format->format(value, out);
    return icu_support::toQString(out);
}

NumberFormatter& NumberFormatter::toPercentage()
{
    static const std::unique_ptr<NumberFormatter> formatter = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberFormat> format(
            icu::NumberFormat::createPercentInstance(icu_support::locale(), status));
        if (U_FAILURE(status))
            format.reset();
        if (format) {
            // Every integer digit is kept: a limit of four drops the leading ones, so a rise of 99,990 %
            // would read 9,990 %.
            format->setMinimumIntegerDigits(1);
            // The percent style multiplies by 100 first, so 0.256 reads as 26 % in an English
            // locale.
            format->setMinimumFractionDigits(0);
            format->setMaximumFractionDigits(0);
        }
        return std::unique_ptr<NumberFormatter>(new NumberFormatter(std::move(format)));
    }();
    return *formatter;
}

} // namespace kairu
