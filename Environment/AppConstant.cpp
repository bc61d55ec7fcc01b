/*
 * Turns the build's information settings into the texts the app shows and sends: identifier,
 * version, build number and edition names. The three getters read ProcessEnv once and keep the
 * result in a function-local static. The functions ending in For work on their argument alone, so
 * the rules can be tried with identifiers other than the running one.
 */
#include "Environment/AppConstant.h"

#include "Environment/ProcessEnvironment.h"

namespace kairu {

namespace {

const QString& unknown()
{
    static const QString text = QStringLiteral("Unknown");
    return text;
}

} // namespace

QString AppConstant::bundleIdentifier()
{
    static const QString value =
        ProcessEnv::infoValue(QStringLiteral("CFBundleIdentifier")).value_or(unknown());
    return value;
}

QString AppConstant::versionNumber()
{
    // The fallback is applied before the prefix, so a setting of 1.2 gives "v1.2" and a missing
    // one gives "vUnknown".
    static const QString value =
        u'v' + ProcessEnv::infoValue(QStringLiteral("CFBundleShortVersionString")).value_or(unknown());
    return value;
}

QString AppConstant::buildNumber()
{
    static const QString value = ProcessEnv::infoValue(QStringLiteral("CFBundleVersion")).value_or(unknown());
    return value;
}

AppConstant::Variant AppConstant::sourceFor(const QString& bundleIdentifier)
{
    if (bundleIdentifier.contains(KAIRU_DIRECT_BUNDLE_ID))
        return Variant::Direct;
    if (bundleIdentifier.contains(KAIRU_APPSTORE_BUNDLE_ID))
        return Variant::AppStore;
    return Variant::Unknown;
}

QString AppConstant::instrumentationSourceFor(Variant variant)
{
    switch (variant) {
    case Variant::AppStore:
        return QStringLiteral("AppStore");
    case Variant::Direct:
        return QStringLiteral("Direct");
    case Variant::Unknown:
        break;
    }
    return unknown();
}

// An identifier that merely contains a known one is "Unknown" here: "com.quorvel.kairu-beta" gets
// no server name, although sourceFor counts it as AppStore.
QString AppConstant::networkSourceFor(const QString& bundleIdentifier)
{
    if (bundleIdentifier == KAIRU_APPSTORE_BUNDLE_ID)
        return QStringLiteral("app_store");
    if (bundleIdentifier == KAIRU_DIRECT_BUNDLE_ID)
        return QStringLiteral("direct");
    if (bundleIdentifier == KAIRU_DEBUG_BUNDLE_ID)
        return QStringLiteral("debug");
    return unknown();
}

} // namespace kairu
