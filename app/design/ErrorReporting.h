#pragma once

#include "app/design/types/DisplayText.h"

#include <QString>
#include <concepts>
#include <optional>

namespace kairu {

class AlertSummonable;
class RequestError;
class ToastManagable;

// Any error that describes itself to the user.
template <typename E>
concept DescribedError = requires(const E& error)
{
    {
        error.localizedDescription()
        } -> std::convertible_to<QString>;
};

// What the user is told about a failure: a headline and a text.
struct ErrorReport
{
    DisplayText headline;
    DisplayText text;

    friend bool operator==(const ErrorReport&, const ErrorReport&) = default;
};

// A server failure: the server's own explanation when it sent one, shown as written; nothing for a status
// without an explanation and for a call that was never made; otherwise "Something went wrong" with the
// error's description.
std::optional<ErrorReport> errorReport(const RequestError& error);
// Any other failure: "Something went wrong" with its description, shown as written.
ErrorReport errorReport(const QString& localizedDescription);

// Shows a failure as a generic error alert, at most once; GUI thread.
void handleErrorToAlert(const std::optional<ErrorReport>& report, AlertSummonable& alertSummoner);
// Posts a failure as a toast with a title, at most once; GUI thread.
void handleErrorToToast(const std::optional<ErrorReport>& report, ToastManagable& toastManager);

inline void handleErrorToAlert(const RequestError& error, AlertSummonable& alertSummoner)
{
    handleErrorToAlert(errorReport(error), alertSummoner);
}
inline void handleErrorToToast(const RequestError& error, ToastManagable& toastManager)
{
    handleErrorToToast(errorReport(error), toastManager);
}
template <DescribedError E> void handleErrorToAlert(const E& error, AlertSummonable& alertSummoner)
{
    handleErrorToAlert(errorReport(QString(error.localizedDescription())), alertSummoner);
}
template <DescribedError E> void handleErrorToToast(const E& error, ToastManagable& toastManager)
{
    handleErrorToToast(errorReport(QString(error.localizedDescription())), toastManager);
}

} // namespace kairu
