#pragma once

#include <QString>

namespace kairu {

// What the running build is. Nothing here is fatal: a missing setting reads as "Unknown".
class AppConstant
{
public:
    // The edition of the build, by its bundle identifier.
    enum class Variant { AppStore, Direct, Unknown };

    static inline const QString KAIRU_APPSTORE_BUNDLE_ID = QStringLiteral("com.quorvel.kairu");
    static inline const QString KAIRU_DIRECT_BUNDLE_ID = QStringLiteral("com.quorvel.kairu-direct");
    static inline const QString KAIRU_DEBUG_BUNDLE_ID = QStringLiteral("com.quorvel.kairu-debug");

    static QString bundleIdentifier();
    // "v" and the marketing version ("CFBundleShortVersionString").
    static QString versionNumber();
    static QString buildNumber();

    // Substring tests: the store identifier is a prefix of the other two, so every edition is also "store".
    static bool isBundleIdKairuAppStore() { return bundleIdentifier().contains(KAIRU_APPSTORE_BUNDLE_ID); }
    static bool isBundleIdKairuDirect() { return bundleIdentifier().contains(KAIRU_DIRECT_BUNDLE_ID); }
    static bool isBundleIdKairuDebug() { return bundleIdentifier().contains(KAIRU_DEBUG_BUNDLE_ID); }

    static Variant source() { return sourceFor(bundleIdentifier()); }
    // The edition's name in usage events: "AppStore", "Direct" or "Unknown".
    static QString instrumentationSource() { return instrumentationSourceFor(source()); }
    // The edition as the server's "source" header names it.
    static QString networkSource() { return networkSourceFor(bundleIdentifier()); }

    // The rules above for a given identifier. The edition is found by substring, the direct one first (it
    // contains the store identifier), so the debug build counts as the store edition; the server's name
    // is found by exact match and tells the debug build apart.
    static Variant sourceFor(const QString& bundleIdentifier);
    static QString instrumentationSourceFor(Variant variant);
    static QString networkSourceFor(const QString& bundleIdentifier);
};

} // namespace kairu
