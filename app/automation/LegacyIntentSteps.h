#pragma once

#include "app/automation/LegacyIntentServices.h"
#include "app/automation/types/LegacyIntent.h"
#include "app/automation/types/LegacyIntentHandling.h"
#include "app/automation/types/LegacyIntentResponse.h"

#include <QFuture>
#include <QVariantList>
#include <memory>
#include <tl/expected.hpp>

// One step of an older intent run through the handler that `IntentHandlerModel` gives for it, as the
// platform runs them for a caller: resolving a parameter, listing its options, handling the request.
// Results come in transport form; a step the request does not have is refused with the reason.

namespace kairu::LegacyIntentSteps {

using HandleAnswer = tl::expected<std::shared_ptr<const LegacyIntentResponse>, QString>;

QFuture<HandleAnswer> handle(const LegacyIntent& intent, const LegacyIntentServices& services);
// The same through a handler already chosen for the request (an extension's principal class gave it).
QFuture<HandleAnswer> handle(const LegacyIntent& intent, LegacyIntentHandler& handler);
// One resolution dictionary per result (several only for a list parameter).
tl::expected<QVariantList, QString> resolve(const LegacyIntent& intent, const QString& parameter,
                                            const LegacyIntentServices& services);
tl::expected<QVariantList, QString> resolve(const LegacyIntent& intent, const QString& parameter,
                                            LegacyIntentHandler& handler);
tl::expected<QFuture<QVariantList>, QString> options(const LegacyIntent& intent, const QString& parameter,
                                                     const LegacyIntentServices& services);
tl::expected<QFuture<QVariantList>, QString> options(const LegacyIntent& intent, const QString& parameter,
                                                     LegacyIntentHandler& handler);
tl::expected<QVariantList, QString> resolve(const LegacyIntent& intent, const QString& parameter,
                                            LegacyIntentHandler& handler);

} // namespace kairu::LegacyIntentSteps
