/*
 * Turns a URL into one checked request, or a refusal with a reason. Parsing first settles the
 * callbacks, so that later refusals can still carry them, then the scheme, then the parameters,
 * and only then what the link asks for. The action table is tried before the window destinations.
 * Nothing is run here; the result is plain data for the caller.
 */
#include "app/automation/types/URLSchemeRequest.h"

#include "Environment/ProcessEnvironment.h"
#include "app/automation/types/MenuPathNormalization.h"
#include "app/automation/types/URLParams.h"

#include <QHash>
#include <QRegularExpression>
#include <array>

namespace kairu {

namespace {

using Intent = URLSchemeRequest::Intent;

// Ties a path to its intent. The table is read both ways, from path to intent when parsing and
// from intent to path for log names, so each path and each intent should appear once: the first
// match wins.
struct Route
{
    const char* path;
    Intent intent;
};

constexpr std::array routes{
    Route{"/start", Intent::start},     Route{"/start-previous", Intent::startPrevious},
    Route{"/pause", Intent::pause},     Route{"/abandon", Intent::abandon},
    Route{"/break", Intent::takeBreak}, Route{"/finish", Intent::finish},
    Route{"/login", Intent::login},     Route{"/slack/auth", Intent::slackAuth},
};

const QString successName = QStringLiteral("x-success");
const QString errorName = QStringLiteral("x-error");
const QString callbackHost = QStringLiteral("x-callback-url");
const QString slackHost = QStringLiteral("slack");

// Links that would run code or read local files stay closed even when a build names them.
bool isNeverACallback(const QString& scheme)
{
    static const QStringList never{QStringLiteral("javascript"), QStringLiteral("vbscript"),
                                   QStringLiteral("file"), QStringLiteral("data")};
    return never.contains(scheme, Qt::CaseInsensitive);
}

// An absent or empty callback is no error and gives an empty optional. A present one must pass
// every test, or the whole link is refused.
tl::expected<std::optional<QUrl>, QString> checkedCallback(const QHash<QString, QString>& params,
                                                           const QString& name, const URLSchemeRules& rules)
{
    const auto it = params.constFind(name);
    if (it == params.constEnd() || it->isEmpty())
        return std::nullopt;
    const QUrl url(*it, QUrl::StrictMode);
    const QString scheme = url.scheme();
    // QUrl gives the scheme in lower case, so the exact comparison also matches "HTTPS".
    const bool web = scheme == u"https" || scheme == u"http";
    // The block list and the app's own scheme are tested apart from the build's list, so naming
    // either there does not open it.
    const bool allowed = !scheme.isEmpty() && !isNeverACallback(scheme) &&
                         scheme.compare(rules.scheme, Qt::CaseInsensitive) != 0 &&
                         (web || rules.callbackSchemes.contains(scheme, Qt::CaseInsensitive));
    if (!url.isValid() || !allowed || (web && url.host().isEmpty()))
        return tl::unexpected(QStringLiteral("\"%1\" is not a link this app may open").arg(name));
    return url;
}

// The table is built once by converting each enum name to kebab case. Converting the link's text
// the other way would lose runs of capitals: "os-distraction" would become "OsDistraction", not
// "OSDistraction". The lookup is exact, so capitals in the link find no page.
std::optional<PreferenceMenu> pageOfKebabName(QStringView name)
{
    static const QHash<QString, PreferenceMenu> pages = [] {
        QHash<QString, PreferenceMenu> byName;
        for (const auto page : enumAllCases<PreferenceMenu>())
            byName.insert(camelCaseToKebabCase(toString(page)), page);
        return byName;
    }();
    const auto it = pages.constFind(name.toString());
    return it == pages.constEnd() ? std::nullopt : std::optional(*it);
}

// 1 to 3,650 days, written plainly.
std::optional<qint64> customDays(QStringView text)
{
    // Refusing a leading zero rules out "0" and "007" and also secures the lower bound, so only
    // the upper one is tested at the end.
    if (text.isEmpty() || text.startsWith(u'0'))
        return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 days = text.toLongLong(&ok);
    // A run of digits too long for 64 bits clears the flag and is refused like any number above
    // 3,650.
    return ok && days <= 3650 ? std::optional(days) : std::nullopt;
}

std::optional<MainMenuSelector> analyticsDestination(const QList<QStringView>& rest)
{
    if (rest.isEmpty())
        return MainMenuSelector::Analytics();
    if (rest.size() == 1 && rest.first() == u"day")
        return MainMenuSelector::Analytics(AnalyticsDateRange::daily());
    if (rest.size() == 1 && rest.first() == u"week")
        return MainMenuSelector::Analytics(AnalyticsDateRange::weekly());
    if (rest.size() == 1 && rest.first() == u"month")
        return MainMenuSelector::Analytics(AnalyticsDateRange::monthly());
    // "custom/30" gives a range of 30 days. "custom" alone, "custom/0" or a further segment falls
    // through to no destination.
    if (rest.size() == 2 && rest.first() == u"custom")
        if (const auto days = customDays(rest.at(1)))
            return MainMenuSelector::Analytics(AnalyticsDateRange::custom(*days));
    return std::nullopt;
}

// Only the exact forms the app's own links and its documentation use; anything else is no destination.
std::optional<MainMenuSelector> destinationOfPath(const QString& path)
{
    // An empty path means the main screen. A lone "/" does not get this far from parse, which has
    // already taken it as a request to activate the window.
    if (path.isEmpty())
        return MainMenuSelector::Main();
    if (!path.startsWith(u'/') || path.endsWith(u'/'))
        return std::nullopt;
    // Empty pieces are kept on purpose of strictness: "/settings//general" yields two segments
    // after the head and is refused rather than tidied up.
    const QList<QStringView> segments = QStringView(path).mid(1).split(u'/');
    const QStringView head = segments.first();
    const QList<QStringView> rest = segments.mid(1);
    if (head == u"settings") {
        if (rest.isEmpty())
            return MainMenuSelector::Settings(PreferenceMenu::General);
        if (rest.size() == 1)
            if (const auto page = pageOfKebabName(rest.first()))
                return MainMenuSelector::Settings(*page);
        return std::nullopt;
    }
    if (head == u"analytics")
        return analyticsDestination(rest);
    // The remaining screens take no further segment, so "/calendar/today" is refused.
    if (!rest.isEmpty())
        return std::nullopt;
    static const std::array<std::pair<const char16_t*, MainMenuSelector>, 6> plain{{
        {u"main", MainMenuSelector::Main()},
        {u"calendar", MainMenuSelector::Calendar()},
        {u"scratchpad", MainMenuSelector::Scratchpad()},
        {u"account", MainMenuSelector::Account()},
        {u"more", MainMenuSelector::More()},
        {u"tutorial", MainMenuSelector::Tutorial()},
    }};
    for (const auto& [name, destination] : plain)
        if (head == QStringView(name))
            return destination;
    return std::nullopt;
}

// The Slack authorisation only ever returns as <scheme>://slack/auth (or the same path without the host).
std::optional<Intent> intentOfHostAndPath(const QString& host, const QString& path)
{
    // This host is settled here and does not fall through, so "start" under it cannot reach the
    // action routes.
    if (host == slackHost)
        return path == u"/auth" ? std::optional(Intent::slackAuth) : std::nullopt;
    if (!host.isEmpty() && host != callbackHost)
        return std::nullopt;
    for (const auto& route : routes)
        if (path == QLatin1StringView(route.path))
            return route.intent;
    if (path == u"/")
        return Intent::activateWindow;
    return std::nullopt;
}

// The query as it came, less the two callbacks: the server that redeems the code has no business with them.
QString queryWithoutCallbacks(const QUrl& url)
{
    // Items stay encoded, so a "%26" inside a value is not taken for a separator and the kept
    // items can be joined again unchanged.
    const QString query = url.query(QUrl::FullyEncoded);
    QStringList kept;
    for (const QStringView item : QStringView(query).split(u'&', Qt::SkipEmptyParts)) {
        // Names are compared decoded, so a callback written as "x%2Dsuccess" is dropped too.
        const QString name = queryItemName(item);
        if (name != successName && name != errorName)
            kept.append(item.toString());
    }
    return kept.join(u'&');
}

} // namespace

URLSchemeRules URLSchemeRules::fromBuildSettings()
{
    // An unset value gives an empty list, which leaves only web callbacks. Commas, semicolons and
    // blanks all separate, so "foo, bar;baz" gives three schemes.
    const QString schemes = ProcessEnv::infoValue(QStringLiteral("URL_CALLBACK_SCHEMES")).value_or(QString());
    return {ProcessEnv::URL_SCHEME(),
            schemes.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts)};
}

tl::expected<URLSchemeRequest, URLSchemeRefusal> URLSchemeRequest::parse(const QUrl& url,
                                                                         const URLSchemeRules& rules)
{
    const auto params = urlParams(url);
    URLSchemeRefusal refusal;
    const auto success = checkedCallback(params, successName, rules);
    const auto error = checkedCallback(params, errorName, rules);
    // A callback that failed its check becomes an empty optional, while the other one is kept.
    // This is filled in before the first return, so each refusal below can report through whatever
    // passed.
    refusal.callbacks = {success.value_or(std::nullopt), error.value_or(std::nullopt)};
    if (!success || !error) {
        // When both callbacks fail, the reason given is that of the success link.
        refusal.reason = success ? error.error() : success.error();
        return tl::unexpected(refusal);
    }
    if (!url.isValid() || url.scheme().compare(rules.scheme, Qt::CaseInsensitive) != 0) {
        refusal.reason = QStringLiteral("The link is not one of this app's");
        return tl::unexpected(refusal);
    }
    // Parameters are checked before the route is known, so a bad duration refuses even a link
    // whose action has no use for one.
    auto checked = URLSchemeParams::check(params);
    if (!checked) {
        refusal.reason = checked.error();
        return tl::unexpected(refusal);
    }

    URLSchemeRequest request;
    request.params = std::move(*checked);
    request.callbacks = refusal.callbacks;
    // The host is compared in lower case, but the path keeps its case: "/Start" matches no route.
    const QString host = url.host(QUrl::FullyDecoded).toLower();
    const QString path = url.path(QUrl::FullyDecoded);
    if (const auto intent = intentOfHostAndPath(host, path)) {
        request.intent = *intent;
        // Taken from the URL itself, because the parameter map is already decoded and has merged
        // repeated names.
        if (request.intent == Intent::slackAuth)
            request.slackQuery = queryWithoutCallbacks(url);
        return request;
    }
    const auto destination = host.isEmpty() || host == callbackHost ? destinationOfPath(path) : std::nullopt;
    if (!destination) {
        refusal.reason = QStringLiteral("The link asks for nothing this app knows");
        return tl::unexpected(refusal);
    }
    request.intent = Intent::navigate;
    request.destination = destination;
    return request;
}

QString routeName(URLSchemeRequest::Intent intent)
{
    // The two intents without a table entry get their names below: the window's is its real path,
    // a destination's only a placeholder.
    for (const auto& route : routes)
        if (route.intent == intent)
            return QString::fromLatin1(route.path);
    return intent == Intent::activateWindow ? QStringLiteral("/") : QStringLiteral("(destination)");
}

} // namespace kairu
