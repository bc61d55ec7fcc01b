#pragma once

#include <QString>

namespace kairu {

// Where Kairu's processes answer intents on the session bus, all made from the bundle identifier, so that the
// store, direct and debug builds never answer for each other. The app owns `serviceName`; the widget host and
// the intents extension own the same name with a suffix.
struct IntentsBusNames
{
    // "com.quorvel.kairu-debug" → "com.quorvel.kairu_debug".
    QString serviceName;
    // "/com/quorvel/kairu_debug".
    QString objectPath;
    // serviceName + ".Intents1".
    QString interfaceName;

    // The bus allows only letters, digits and "_" in an element, and no element that starts with a digit:
    // anything else becomes "_", and such an element gets a leading "_".
    static IntentsBusNames forBundleIdentifier(const QString& bundleIdentifier);
    // The names of the running bundle.
    static IntentsBusNames ofRunningBundle();

    QString widgetsServiceName() const { return serviceName + QStringLiteral(".Widgets"); }
    // The widget host's reload method lives here, at `objectPath`.
    QString widgetsInterfaceName() const { return serviceName + QStringLiteral(".Widgets1"); }
    QString intentsExtensionServiceName() const { return serviceName + QStringLiteral(".IntentsExtension"); }

    friend bool operator==(const IntentsBusNames&, const IntentsBusNames&) = default;
};

} // namespace kairu
