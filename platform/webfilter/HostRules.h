#pragma once

#include <QList>
#include <optional>
#include <QString>

namespace kairu {

// Which hosts a blocking phase refuses, from the site list the user typed (one entry per line). An entry
// without a scheme ("example.com") stands for its host and every sub-domain; one with a scheme
// ("https://example.com") for that host only. Paths are ignored: a proxy sees no more than the host of an https
// address. An entry that does not parse, or whose host (IDNA-encoded) is not made of letters, digits, "-" and
// ".", adds nothing, so every host kept is safe to write into a script as it stands.
class HostRules
{
public:
    enum class Mode {
        deny, // the listed hosts are refused
        allow // every host but the listed ones and this machine's is refused
    };

    struct Entry
    {
        QString host; // lower case, IDNA-encoded
        bool withSubdomains = false;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    HostRules() = default;
    HostRules(Mode mode, QList<Entry> entries) : m_mode(mode), m_entries(std::move(entries)) {}
    static HostRules fromList(Mode mode, const QString& list);
    // The entry one line stands for; none when it adds nothing.
    static std::optional<Entry> parseEntry(const QString& line);
    // `host` lower-cased and IDNA-encoded, without a trailing dot or IPv6 brackets; empty when it is no host.
    static QString normalisedHost(const QString& host);
    static bool isLoopback(const QString& normalisedHost);

    Mode mode() const { return m_mode; }
    const QList<Entry>& entries() const { return m_entries; }
    // Whether a phase with these rules refuses anything at all (a deny list without entries refuses nothing).
    bool refusesAnything() const { return m_mode == Mode::allow || !m_entries.isEmpty(); }
    bool isListed(const QString& normalisedHost) const;
    bool refuses(const QString& host) const;

    friend bool operator==(const HostRules&, const HostRules&) = default;

private:
    Mode m_mode = Mode::deny;
    QList<Entry> m_entries;
};

} // namespace kairu
