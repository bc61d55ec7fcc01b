/*
 * Builds the app's links by joining a process-wide root, a slash and a route. The analytics link
 * and its plain text share one route builder, so the two cannot drift apart. Replacing the root
 * affects links built afterwards, not those already handed out.
 */
#include "app/automation/types/URLSchemeGenerator.h"

#include "Environment/ProcessEnvironment.h"

namespace kairu {

namespace {

QString& rootUrl()
{
    static QString root = ProcessEnv::URL_SCHEME() + QStringLiteral("://");
    return root;
}

QString analyticsRoute(const URLSchemeGenerator::URLSchemeAnalyticsVariant& variant)
{
    using Kind = URLSchemeGenerator::URLSchemeAnalyticsVariant::Kind;
    switch (variant.kind) {
    case Kind::custom:
        return QStringLiteral("analytics/custom/") + QString::number(variant.days);
    case Kind::week:
        return QStringLiteral("analytics/week");
    case Kind::month:
        return QStringLiteral("analytics/month");
    }
    // Each kind returns above. A new kind needs its own case, since reaching this point is
    // undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace

QString URLSchemeGenerator::ROOT_URL()
{
    return rootUrl();
}

void URLSchemeGenerator::setROOT_URL(QString root)
{
    rootUrl() = std::move(root);
}

QUrl URLSchemeGenerator::toMainScreen()
{
    return link(QStringLiteral("main"));
}

QUrl URLSchemeGenerator::toAnalyticsScreen(const URLSchemeAnalyticsVariant& variant)
{
    return link(analyticsRoute(variant));
}

QString URLSchemeGenerator::analyticsScreenText(const URLSchemeAnalyticsVariant& variant)
{
    return ROOT_URL() + u'/' + analyticsRoute(variant);
}

QUrl URLSchemeGenerator::link(const QString& routePath)
{
    const QUrl url(ROOT_URL() + u'/' + routePath, QUrl::StrictMode);
    // The scheme is a build setting: a link that cannot be formed is a broken build, not a user's mistake.
    if (!url.isValid())
        qFatal("The URL scheme of this build forms no valid link");
    return url;
}

} // namespace kairu
