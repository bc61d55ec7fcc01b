#include "app/analytics/types/AnalyticsDateRange.h"

namespace kairu {

namespace {

const QString kCustomPrefix = QStringLiteral("Custom:");

} // namespace

std::optional<AnalyticsDateRange> AnalyticsDateRange::fromRawValue(const QString& text)
{
    if (text == QLatin1StringView("Day"))
        return daily();
    if (text == QLatin1StringView("Week"))
        return weekly();
    if (text == QLatin1StringView("Month"))
        return monthly();
    if (text.startsWith(kCustomPrefix)) {
        bool ok = false;
        const int days = QStringView(text).mid(kCustomPrefix.size()).toInt(&ok);
        if (ok)
            return custom(days);
    }
    return std::nullopt;
}

QString AnalyticsDateRange::rawValue() const
{
    switch (m_kind) {
    case Kind::daily:
        return QStringLiteral("Day");
    case Kind::weekly:
        return QStringLiteral("Week");
    case Kind::monthly:
        return QStringLiteral("Month");
    case Kind::custom:
        break;
    }
    return kCustomPrefix + QString::number(m_days);
}

} // namespace kairu
