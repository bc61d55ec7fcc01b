#include "Environment/AppConstant.h"

#include "Environment/ProcessEnvironment.h"

namespace kairu {

QString AppConstant::bundleIdentifier()
{
    static const QString value =
        ProcessEnv::infoValue(QStringLiteral("CFBundleIdentifier")).value_or(QStringLiteral("Unknown"));
    return value;
}

QString AppConstant::buildNumber()
{
    static const QString value =
        ProcessEnv::infoValue(QStringLiteral("CFBundleVersion")).value_or(QStringLiteral("Unknown"));
    return value;
}

} // namespace kairu
