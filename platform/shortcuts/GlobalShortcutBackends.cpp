/*
 * Picks the shortcut backend in two asynchronous steps: a D-Bus property read yields the portal's
 * version, then a continuation turns that version and the X11 check into one backend object. Each
 * failure on the way becomes an empty version rather than an error, so the returned future still
 * ends with a backend, if only the null one.
 */
#include "platform/shortcuts/GlobalShortcutBackends.h"

#include "platform/shortcuts/PortalShortcutBackend.h"
#include "platform/shortcuts/X11ShortcutBackend.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPromise>

namespace kairu {

namespace {
// A portal started by the bus may take a moment; a desktop without one answers at once.
constexpr int portalVersionTimeoutMs = 5000;
} // namespace

GlobalShortcutBackendKind chooseGlobalShortcutBackend(std::optional<uint> portalVersion, bool onX11)
{
    // The portal wins over X11: version 1 gives portal even when onX11 is true, while no version,
    // or version 0, leaves the decision to onX11.
    if (portalVersion && *portalVersion >= minimumGlobalShortcutsPortalVersion)
        return GlobalShortcutBackendKind::portal;
    return onX11 ? GlobalShortcutBackendKind::x11 : GlobalShortcutBackendKind::none;
}

QFuture<std::optional<uint>> globalShortcutsPortalVersion(QDBusConnection bus)
{
    // QPromise can only be moved, so a shared pointer lets the copyable answer lambda hold it and
    // keeps it alive until the D-Bus reply arrives.
    auto promise = std::make_shared<QPromise<std::optional<uint>>>();
    promise->start();
    const auto answer = [promise](std::optional<uint> version) {
        promise->addResult(version);
        promise->finish();
    };
    // Without a connection there is nothing to wait for; the future returned here is already
    // finished.
    if (!bus.isConnected()) {
        answer(std::nullopt);
        return promise->future();
    }
    QDBusMessage get = QDBusMessage::createMethodCall(
        PortalShortcutBackend::service, PortalShortcutBackend::objectPath,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << PortalShortcutBackend::interface << QStringLiteral("version");
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(get, portalVersionTimeoutMs));
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, watcher, [answer](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            // A reply that does not carry a single variant also counts as an error here, just like
            // a timeout or an absent service.
            const QDBusPendingReply<QDBusVariant> reply = *call;
            if (reply.isError()) {
                qCInfo(lcGlobalShortcuts) << "No global shortcuts portal:" << reply.error().message();
                answer(std::nullopt);
                return;
            }
            const QVariant version = reply.value().variant();
            // Only an unsigned 32-bit value is taken as a version; another type is treated as no
            // portal instead of being converted.
            answer(version.typeId() == QMetaType::UInt ? std::optional(version.toUInt()) : std::nullopt);
        });
    return promise->future();
}

QFuture<std::shared_ptr<GlobalShortcutBackend>> makeGlobalShortcutBackend(QDBusConnection bus, QString appId)
{
    // Naming the application object as context runs the continuation in its thread, where the
    // backends, being QObjects, are then created.
    return globalShortcutsPortalVersion(bus).then(
        QCoreApplication::instance(),
        [bus, appId](std::optional<uint> version) -> std::shared_ptr<GlobalShortcutBackend> {
            switch (chooseGlobalShortcutBackend(version, X11ShortcutBackend::runsOnX11())) {
            case GlobalShortcutBackendKind::portal:
                // Dereferencing is valid here because chooseGlobalShortcutBackend returns portal
                // only when the version holds a value.
                return std::make_shared<PortalShortcutBackend>(bus, appId, nullptr, *version);
            case GlobalShortcutBackendKind::x11:
                return X11ShortcutBackend::forApplication();
            case GlobalShortcutBackendKind::none:
                break;
            }
            return std::make_shared<NullGlobalShortcutBackend>();
        });
}

} // namespace kairu
