#include "app/automation/types/URLSchemeGenerator.h"

#include "Environment/ProcessEnvironment.h"

namespace kairu {

namespace {

QString& rootUrl()
{
    static QString root = ProcessEnv::URL_SCHEME() + QStringLiteral("://");
    return root;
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
    switch (variant.kind) {
    case URLSchemeAnalyticsVariant::Kind::custom:
        return link(QStringLiteral("analytics/custom/") + QString::number(variant.days));
    case URLSchemeAnalyticsVariant::Kind::week:
        return link(QStringLiteral("analytics/week"));
    case URLSchemeAnalyticsVariant::Kind::month:
        return link(QStringLiteral("analytics/month"));
    }
    Q_UNREACHABLE();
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
