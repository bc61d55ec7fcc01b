#pragma once

#include <QString>

namespace kairu {

// Why an update check failed.
class VersionError
{
public:
    enum class Kind {
        // The feed answered with something other than a successful HTTP reply; carries who said so.
        invalidResponse,
        invalidBundleInfo,
        parsingFailed,
        // The request itself failed (no network, time-out, an address refused, a feed too large); carries the
        // failure's own text.
        requestFailed,
    };

    static VersionError invalidResponse(QString inner) { return {Kind::invalidResponse, std::move(inner)}; }
    static VersionError invalidBundleInfo() { return {Kind::invalidBundleInfo, {}}; }
    static VersionError parsingFailed() { return {Kind::parsingFailed, {}}; }
    static VersionError requestFailed(QString description)
    {
        return {Kind::requestFailed, std::move(description)};
    }

    Kind kind() const { return m_kind; }
    // "Invalid response for " and the inner error's text; "Invalid bundle identifier. Make sure it exists";
    // "parsing failed"; or the request's own failure.
    QString localizedDescription() const;

    friend bool operator==(const VersionError&, const VersionError&) = default;

private:
    VersionError(Kind kind, QString detail) : m_kind(kind), m_detail(std::move(detail)) {}

    Kind m_kind;
    QString m_detail;
};

} // namespace kairu
