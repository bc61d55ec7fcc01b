#pragma once

#include <QMutex>
#include <QString>
#include <memory>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class NumberFormat;
U_NAMESPACE_END

namespace kairu {

// A shared number formatter of the current locale, made once.
class NumberFormatter
{
public:
    ~NumberFormatter();
    QString string(double value) const;

    // Percent style, at least one integer digit and every one the figure has, no fraction digits.
    static NumberFormatter& toPercentage();

private:
    explicit NumberFormatter(std::unique_ptr<icu::NumberFormat> format);
    mutable QMutex m_mutex;
    std::unique_ptr<icu::NumberFormat> m_format;
};

} // namespace kairu
