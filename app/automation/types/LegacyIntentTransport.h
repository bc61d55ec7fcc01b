#pragma once

#include "app/automation/types/LegacyIntent.h"
#include "app/automation/types/LegacyIntentResponse.h"
#include "app/automation/types/LegacyResolutionResult.h"
#include "app/automation/types/UserActivity.h"

#include <QVariantMap>
#include <memory>
#include <tl/expected.hpp>

// The older intents as they travel between processes: a class name and a dictionary of its parameters under
// their own names. Decoding is strict: an unknown class or key, a value of the wrong type or a raw value out
// of its range is refused with the reason, so nothing half-read ever runs. Values are plain (texts, numbers,
// lists, dictionaries); a caller unpacks its transport's own wrappers first.

namespace kairu {

using DecodedLegacyIntent = tl::expected<std::shared_ptr<const LegacyIntent>, QString>;

DecodedLegacyIntent legacyIntentFromTransport(const QString& className, const QVariantMap& parameters);
QVariantMap toTransport(const LegacyIntent& intent);

// The response's own properties (the code travels beside them).
QVariantMap toTransport(const LegacyIntentResponse& response);

// "identifier", "displayString", "title", "pronunciationHint"; the absent ones left out.
QVariantMap toTransport(const ProjectWidgetModel& model);
tl::expected<ProjectWidgetModel, QString> projectWidgetModelFromTransport(const QVariant& value);

// {"kind": "success" | "confirmationRequired" | "disambiguation", "value": the value or the list of models}.
QVariantMap toTransport(const StringResolutionResult& result);
QVariantMap toTransport(const DatePeriodResolutionResult& result);
QVariantMap toTransport(const LastPeriodResolutionResult& result);
QVariantMap toTransport(const ProjectWidgetModelResolutionResult& result);

// An activity handed to the app: "userInfo" (a dictionary) and, for an activity that carries an intent,
// "intent" (its parameters; the activity type is then the intent's class name).
tl::expected<UserActivity, QString> userActivityFromTransport(const QString& activityType,
                                                              const QVariantMap& activity);

} // namespace kairu
