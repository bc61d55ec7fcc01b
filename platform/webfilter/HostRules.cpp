/*
 * Turns the user's site list into entries and decides for a host whether it is refused. fromList()
 * splits the text and parseEntry() reads each line; refuses() combines the mode with isListed()
 * and isLoopback(). Typed entries and requested hosts both pass through normalisedHost(), which is
 * what lets plain string comparison decide a match.
 */
#include "platform/webfilter/HostRules.h"

#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

namespace kairu {

namespace {

bool isHostCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

} // namespace

QString HostRules::normalisedHost(const QString& host)
{
    QString h = host;
    if (h.startsWith(u'[') && h.endsWith(u']'))
        h = h.mid(1, h.size() - 2);
    if (h.endsWith(u'.'))
        h.chop(1);
    // The IPv6 loopback address is let through before the character check, which would reject its
    // colons. Other IPv6 addresses fail that check and come back empty.
    if (h == u"::1")
        return h;
    const QString ace = QString::fromLatin1(QUrl::toAce(h, QUrl::AceProcessingOption::IgnoreIDNWhitelist)).toLower();
    if (ace.isEmpty() || ace.startsWith(u'.') || ace.endsWith(u'.') || ace.contains(u"..") ||
        !std::all_of(ace.cbegin(), ace.cend(), isHostCharacter))
        return {};
    return ace;
}

bool HostRules::isLoopback(const QString& host)
{
    static const QRegularExpression loopbackAddress(QStringLiteral("^127(\\.[0-9]{1,3}){3}$"));
    // Compares as is, so the host must already be in the form normalisedHost() returns.
    return host == u"localhost" || host.endsWith(u".localhost") || host == u"::1" ||
           loopbackAddress.match(host).hasMatch();
}

std::optional<HostRules::Entry> HostRules::parseEntry(const QString& line)
{
    // A scheme is a letter, then letters, digits, "+", "-" or ".", then "://"; anything else is read as a host
    // with an optional port and path.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    const bool withScheme = scheme.match(line).hasMatch();
    const QUrl url(withScheme ? line : QStringLiteral("http://") + line, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString host = normalisedHost(url.host(QUrl::FullyDecoded));
    if (host.isEmpty() || host == u"::1")
        return std::nullopt;
    return Entry{host, !withScheme};
}

HostRules HostRules::fromList(Mode mode, const QString& list)
{
    static const QRegularExpression lineBreak(QStringLiteral("[\\n\\r\\x{0B}\\x{0C}\\x{85}\\x{2028}\\x{2029}]"));
    QList<Entry> entries;
    for (const QString& line : list.split(lineBreak, Qt::SkipEmptyParts)) {
        if (const auto entry = parseEntry(line); entry && !entries.contains(*entry))
            entries.append(*entry);
    }
    return HostRules(mode, std::move(entries));
}

bool HostRules::isListed(const QString& host) const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [&](const Entry& entry) {
        return host == entry.host ||
               (entry.withSubdomains && host.size() > entry.host.size() && host.endsWith(entry.host) &&
                host.at(host.size() - entry.host.size() - 1) == u'.');
    });
}

bool HostRules::refuses(const QString& host) const
{
    const QString h = normalisedHost(host);
    // A host that cannot be normalised matches no entry, so a deny list lets it pass.
    if (m_mode == Mode::deny)
        return !h.isEmpty() && isListed(h);
    // An address that is no host name is refused in an allow list: it is not one of those allowed.
    return h.isEmpty() || !(isLoopback(h) || isListed(h));
}

} // namespace kairu
