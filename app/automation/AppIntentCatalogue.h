#pragma once

#include "app/automation/AppIntent.h"
#include "app/automation/SessionIntentSteps.h"

#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <tl/expected.hpp>

namespace kairu {

// The intents the app runs for callers outside it, by their type names ("StopWorkingAppIntent", ...).
namespace AppIntentCatalogue {

QStringList typeNames();

// The intent with its parameters checked; an unknown type name, or a parameter the intent does not take or
// of another type, is refused with the reason and nothing is made.
tl::expected<std::unique_ptr<AppIntent>, QString> make(const QString& typeName, const QVariantMap& parameters,
                                                       SessionIntentSteps steps);

} // namespace AppIntentCatalogue

} // namespace kairu
