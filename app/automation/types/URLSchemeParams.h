#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

// The query of a URL-scheme call after every parameter has passed its check. Names the routes do not use
// are not kept.
struct URLSchemeParams
{
    std::optional<QString> intent;
    // Seconds, from whole minutes.
    std::optional<qint64> durationSecond;
    std::optional<QString> categoryId;
    std::optional<QString> categoryName;
    std::optional<QString> notes;
    std::optional<QString> password;

    // The query as decoded by `urlParams`; the error names the parameter and what is wrong with it, never
    // its value.
    static tl::expected<URLSchemeParams, QString> check(const QHash<QString, QString>& params);

    friend bool operator==(const URLSchemeParams&, const URLSchemeParams&) = default;
};

// A session length in whole minutes as outside callers write it: digits with an optional leading "+",
// 1 to 10,080 (a week). Absent or empty reads as no length (the timer's own); anything else is an error
// that says why.
tl::expected<std::optional<qint64>, QString> checkedDurationSecond(const std::optional<QString>& minutes);
// The same bounds for a count of minutes that arrived as a number under `name`.
tl::expected<qint64, QString> checkedMinutesInSeconds(qint64 minutes, const QString& name);

} // namespace kairu
