#pragma once

#include <QLoggingCategory>
#include <QVariantMap>

namespace kairu {

// The usage sinks' console lines: debug messages, off unless QT_LOGGING_RULES turns "kairu.usage.debug" on.
Q_DECLARE_LOGGING_CATEGORY(lcUsage)

// A property dictionary as the console lines show it.
QString describeProperties(const QVariantMap& properties);

} // namespace kairu
