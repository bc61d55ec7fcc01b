#pragma once

#include "app/automation/AppIntentError.h"
#include "app/engine/SessionTransitionError.h"
#include "app/model/LocalizedKey.h"

#include <QVariant>
#include <tl/expected.hpp>
#include <variant>

namespace kairu {

// What an intent answers: the dialog spoken or shown, and for the intents that read state, a value.
struct IntentResult
{
    LocalizedKey dialog;
    QVariant value;

    friend bool operator==(const IntentResult&, const IntentResult&) = default;
};

// An intent fails with the error of the command it ran, passed on unchanged, or with the layer's own.
using IntentError = std::variant<SessionTransitionError, AppIntentError>;
using IntentOutcome = tl::expected<IntentResult, IntentError>;

inline QString errorDescription(const IntentError& error)
{
    return std::visit([](const auto& e) { return e.errorDescription(); }, error);
}

} // namespace kairu
