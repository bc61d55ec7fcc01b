#pragma once

#include "app/preferences/SettingCustomizableParams.h"

#include <QList>

namespace kairu {

// A switch of the Notification page and the duration that belongs to it.
struct PresenceRendererStruct
{
    UserSettingKeyPath<bool> enableKeyPath;
    UserSettingKeyPath<qint64> valueKeyPath;
    QString enableTitle;
    QString valueTitle;
};

// The Notification page of the profile editor: its pairs and which dependent rows show.
namespace SessionNotificationRows {

// The presence reminder's pair.
const QList<PresenceRendererStruct>& presenceRenderers();
// Session end, session pause, break end.
const QList<PresenceRendererStruct>& overflowRenderers();
// The minutes the ending-soon notification may come before the end.
const QList<qint64>& endingSoonChoices();
// A dependent row shows only while the profile itself holds its switch on; an inherited "on" does not count.
bool showsDependentRows(const UserSettingOptional& overrides, UserSettingKeyPath<bool> enableKeyPath);

} // namespace SessionNotificationRows

} // namespace kairu
