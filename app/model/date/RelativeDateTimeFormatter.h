#pragma once

#include <QDateTime>
#include <QMutex>
#include <memory>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RelativeDateTimeFormatter;
U_NAMESPACE_END

namespace kairu {

// Texts such as "2 hours ago" or "in 3 days" in the current locale, in the largest unit that fits.
class RelativeDateTimeFormatter
{
public:
    ~RelativeDateTimeFormatter();
    QString localizedString(const QDateTime& date, const QDateTime& relativeTo) const;

    static RelativeDateTimeFormatter& shared();

private:
    RelativeDateTimeFormatter();
    mutable QMutex m_mutex;
    std::unique_ptr<icu::RelativeDateTimeFormatter> m_format;
};

} // namespace kairu
