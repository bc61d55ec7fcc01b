/*
 * Defines the usage log category and renders property maps as text.
 */
#include "app/growth/UsageLog.h"

#include <QDebug>

namespace kairu {

Q_LOGGING_CATEGORY(lcUsage, "kairu.usage", QtInfoMsg)

QString describeProperties(const QVariantMap& properties)
{
    QString text;
    // The temporary stream ends with this statement, before text is returned.
    QDebug(&text).nospace() << properties;
    return text;
}

} // namespace kairu
