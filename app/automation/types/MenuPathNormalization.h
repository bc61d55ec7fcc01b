#pragma once

#include <QString>

namespace kairu {

// "slack-blocker" → "SlackBlocker": each piece between hyphens with its first letter upper case and the rest
// lower case; empty pieces are dropped.
QString kebabCaseToCamelCase(const QString& value);

// "/settings/slack-blocker/" → "Settings:SlackBlocker": the path's non-empty segments, each camel-cased,
// joined by ":" — the raw value form of a main-window destination.
QString normalizedPathToMenuRawValue(const QString& path);

// The inverse for names written in camel case: "SlackBlocker" → "slack-blocker", "iOSDistractionBlocker" →
// "i-os-distraction-blocker" (a run of capitals stays one piece).
QString camelCaseToKebabCase(const QString& value);

} // namespace kairu
