/*
 * Turns a bundle identifier into session bus names: each part between dots is cleaned, then the
 * same parts are joined with dots for the service and with slashes for the object path.
 */
#include "app/automation/types/IntentsBusNames.h"

#include "Environment/AppConstant.h"

#include <QStringList>

namespace kairu {

namespace {

QString busElement(QStringView element)
{
    QString cleaned;
    cleaned.reserve(element.size() + 1);
    for (const QChar c : element) {
        const bool allowed =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
        cleaned += allowed ? c : QChar(u'_');
    }
    // Runs after the replacement, so "3d-app" is first "3d_app" and then "_3d_app"; an empty
    // element becomes "_".
    if (cleaned.isEmpty() || cleaned.front().isDigit())
        cleaned.prepend(u'_');
    return cleaned;
}

} // namespace

IntentsBusNames IntentsBusNames::forBundleIdentifier(const QString& bundleIdentifier)
{
    QStringList elements;
    // Empty parts are dropped, so "a..b" gives "a.b".
    for (const QStringView element : QStringView(bundleIdentifier).split(u'.', Qt::SkipEmptyParts))
        elements.append(busElement(element));
    // A well-known name needs two elements at least.
    while (elements.size() < 2)
        elements.append(QStringLiteral("_"));
    const QString serviceName = elements.join(u'.');
    return {serviceName, u'/' + elements.join(u'/'), serviceName + QStringLiteral(".Intents1")};
}

IntentsBusNames IntentsBusNames::ofRunningBundle()
{
    return forBundleIdentifier(AppConstant::bundleIdentifier());
}

} // namespace kairu
