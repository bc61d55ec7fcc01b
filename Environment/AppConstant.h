#pragma once

#include <QString>

namespace kairu {

// What the running build is. Nothing here is fatal: a missing setting reads as "Unknown".
class AppConstant
{
public:
    static inline const QString KAIRU_APPSTORE_BUNDLE_ID = QStringLiteral("com.quorvel.kairu");
    static inline const QString KAIRU_DIRECT_BUNDLE_ID = QStringLiteral("com.quorvel.kairu-direct");
    static inline const QString KAIRU_DEBUG_BUNDLE_ID = QStringLiteral("com.quorvel.kairu-debug");

    static QString bundleIdentifier();
    static QString buildNumber();
};

} // namespace kairu
