/*
 * Failures become an optional headline and text first, and only then an alert or a toast. Both
 * outlets share that one decision, so a failure that yields no report stays silent in either.
 */
#include "app/design/ErrorReporting.h"

#include "app/account/types/RequestError.h"
#include "app/design/types/AlertSummonable.h"
#include "app/design/types/AlertType.h"
#include "app/design/types/ToastManagable.h"

namespace kairu {

std::optional<ErrorReport> errorReport(const RequestError& error)
{
    // Lists the kinds without a default, so a compiler that checks enum switches can point out a
    // newly added one.
    switch (error.kind()) {
    case RequestError::Kind::not200:
        // The message becomes the headline; a missing detail leaves the text empty.
        if (const auto& payload = error.serverErrorPayload())
            return ErrorReport{DisplayText::verbatim(payload->message),
                               DisplayText::verbatim(payload->detail.value_or(QString()))};
        return std::nullopt;
    case RequestError::Kind::networkRequestAvoided:
        return std::nullopt;
    case RequestError::Kind::unauthorized:
    case RequestError::Kind::duplicateRequest:
    case RequestError::Kind::unknown:
    case RequestError::Kind::transport:
    case RequestError::Kind::decoding:
    case RequestError::Kind::refusedURL:
        break;
    }
    // Passes a QString, so this picks the overload below and does not recurse.
    return errorReport(error.localizedDescription());
}

ErrorReport errorReport(const QString& localizedDescription)
{
    return ErrorReport{QStringLiteral("Something went wrong"), DisplayText::verbatim(localizedDescription)};
}

void handleErrorToAlert(const std::optional<ErrorReport>& report, AlertSummonable& alertSummoner)
{
    if (report)
        alertSummoner.displayAlert(AlertType::genericError(report->headline, report->text));
}

void handleErrorToToast(const std::optional<ErrorReport>& report, ToastManagable& toastManager)
{
    // The toast's last field stays empty.
    if (report)
        toastManager.add(ToastMessage{report->headline, report->text, {}});
}

} // namespace kairu
