#pragma once

#include "app/settings/types/WebsiteBlockerType.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The synced settings, listed once. `UserSetting`, `UserSettingOptional`, their equality, fallback, JSON form
// and change diffs are all generated from this table, so a field added here reaches every one of them.
//
//   X(field name, stored key, type, built-in default)
//
// Durations are whole minutes. The stored key is written in camel case; the app's coders snake-case it on the
// wire. It equals the field name except for `enableSessionAppBlocker`, whose stored key predates the field's
// name: it keeps being written under that key, and the field's own name is accepted when reading.
#define KAIRU_USER_SETTING_FIELDS(X)                                                                         \
    X(sessionDuration, "sessionDuration", qint64, 25)                                                        \
    X(shortRestDuration, "shortRestDuration", qint64, 5)                                                     \
    X(longRestDuration, "longRestDuration", qint64, 20)                                                      \
    X(longRestIfFocusDurationMoreThan, "longRestIfFocusDurationMoreThan", qint64, 90)                        \
    X(totalBreath, "totalBreath", qint64, 1)                                                                 \
    X(enableEndingSoonNotification, "enableEndingSoonNotification", bool, true)                              \
    X(endingSoonDuration, "endingSoonDuration", qint64, 2)                                                   \
    X(playEndingSoon, "playEndingSoon", bool, true)                                                          \
    X(enableSessionPresence, "enableSessionPresence", bool, false)                                           \
    X(sessionPresenceDuration, "sessionPresenceDuration", qint64, 10)                                        \
    X(enableSessionEndOverflow, "enableSessionEndOverflow", bool, true)                                      \
    X(sessionEndOverflowDuration, "sessionEndOverflowDuration", qint64, 10)                                  \
    X(enableSessionPauseOverflow, "enableSessionPauseOverflow", bool, true)                                  \
    X(sessionPauseOverflowDuration, "sessionPauseOverflowDuration", qint64, 10)                              \
    X(enableBreakEndOverflow, "enableBreakEndOverflow", bool, true)                                          \
    X(breakEndOverflowDuration, "breakEndOverflowDuration", qint64, 10)                                      \
    X(enableSessionWebsiteBlocker, "enableSessionWebsiteBlocker", bool, false)                               \
    X(sessionWebsiteBlockerType, "sessionWebsiteBlockerType", WebsiteBlockerType,                            \
      WebsiteBlockerType::DenyList)                                                                          \
    X(sessionWebsiteToAllow, "sessionWebsiteToAllow", QString, QString())                                    \
    X(sessionWebsiteToDeny, "sessionWebsiteToDeny", QString, QString())                                      \
    X(enableBreakWebsiteBlocker, "enableBreakWebsiteBlocker", bool, false)                                   \
    X(alsoBreakWebsiteBlockerOnSessionEnd, "alsoBreakWebsiteBlockerOnSessionEnd", bool, false)               \
    X(breakWebsiteBlockerType, "breakWebsiteBlockerType", WebsiteBlockerType, WebsiteBlockerType::DenyList)  \
    X(breakWebsiteToAllow, "breakWebsiteToAllow", QString, QString())                                        \
    X(breakWebsiteToDeny, "breakWebsiteToDeny", QString, QString())                                          \
    X(enableSessionAppBlocker, "enableKairuAppBlocker", bool, false)                                         \
    X(sessionBundleIdentifiersToBlock, "sessionBundleIdentifiersToBlock", QStringList, QStringList())        \
    X(enableBreakAppBlocker, "enableBreakAppBlocker", bool, false)                                           \
    X(alsoBreakAppBlockerOnSessionEnd, "alsoBreakAppBlockerOnSessionEnd", bool, false)                       \
    X(breakBundleIdentifiersToBlock, "breakBundleIdentifiersToBlock", QStringList, QStringList())            \
    X(enableSessionIosDistractionBlocker, "enableSessionIosDistractionBlocker", bool, false)                 \
    X(sessionIosDistractionBlocker, "sessionIosDistractionBlocker", QJsonObject,                             \
      ::kairu::defaultIosDistractionBlocker())                                                               \
    X(enableBreakIosDistractionBlocker, "enableBreakIosDistractionBlocker", bool, false)                     \
    X(breakIosDistractionBlocker, "breakIosDistractionBlocker", QJsonObject,                                 \
      ::kairu::defaultIosDistractionBlocker())

namespace kairu {

// The distraction-blocker objects are only carried; their built-in value is the empty key mapped to true.
inline QJsonObject defaultIosDistractionBlocker()
{
    return QJsonObject{{QString(), true}};
}

} // namespace kairu
