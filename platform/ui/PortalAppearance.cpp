/*
 * Decides between light and dark from two sources: a palette judged once at construction, and the
 * portal's value, which wins while there is one. The constructor subscribes to changes and then
 * asks for the current value without blocking. The reply and the later signals both pass through
 * fromColorScheme into setPortalValue, which emits only when the resulting appearance differs.
 */
#include "platform/ui/PortalAppearance.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QLoggingCategory>

namespace kairu::ui {

namespace {
Q_LOGGING_CATEGORY(lcPortal, "kairu.ui.portal")

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// Read() wraps the value in one variant more than the signal does; unwrap however many there are.
QVariant unwrapped(QVariant value)
{
    // The bound stops the loop on odd nesting; a value still wrapped after four rounds then fails
    // the type check in fromColorScheme.
    for (int depth = 0; depth < 4 && value.canConvert<QDBusVariant>(); ++depth)
        value = value.value<QDBusVariant>().variant();
    return value;
}
} // namespace

PortalAppearance::PortalAppearance(QDBusConnection bus, const QPalette& desktopPalette, QObject* parent)
    : SystemAppearance(parent), m_bus(std::move(bus)), m_paletteAppearance(fromPalette(desktopPalette))
{
    if (!m_bus.isConnected()) {
        qCInfo(lcPortal) << "No session bus; the desktop palette decides the appearance";
        return;
    }
    // The slot's argument types are looked up by name, and Qt registers QDBusVariant's name only on first
    // use: without this the first connection made in the process fails.
    qRegisterMetaType<QDBusVariant>();
    // Subscribed before the read is sent, so a change made while the reply is on its way still
    // arrives. A failure is only logged, and the read goes ahead.
    if (!m_bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                       SLOT(onSettingChanged(QString, QString, QDBusVariant))))
        qCWarning(lcPortal) << "Cannot follow the desktop's colour scheme:" << m_bus.lastError().message();
    // Asked without waiting, so a slow or missing portal never holds up the first window.
    QDBusMessage read =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    read << appearanceGroup << colorSchemeKey;
    // As a child of this object the watcher goes with it, so a late reply never reaches a
    // destroyed receiver.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (reply.isError()) {
            qCInfo(lcPortal) << "No colour scheme from the settings portal:" << reply.error().message();
            return;
        }
        setPortalValue(fromColorScheme(reply.value().variant()));
    });
}

Appearance PortalAppearance::appearance() const
{
    return m_portalAppearance.value_or(m_paletteAppearance);
}

std::optional<Appearance> PortalAppearance::fromColorScheme(const QVariant& value)
{
    const QVariant scheme = unwrapped(value);
    // The type has to be exact, because toUInt() gives 0 for an invalid variant, and 0 would pass
    // for light.
    if (scheme.typeId() != QMetaType::UInt)
        return std::nullopt;
    switch (scheme.toUInt()) {
    case 0:
    case 2:
        return Appearance::light;
    case 1:
        return Appearance::dark;
    default:
        return std::nullopt;
    }
}

Appearance PortalAppearance::fromPalette(const QPalette& palette)
{
    // Lightness runs from 0 to 255: a window colour of #1e1e1e has 30 and is dark, while exactly
    // 128 is light.
    return palette.color(QPalette::Window).lightness() < 128 ? Appearance::dark : Appearance::light;
}

void PortalAppearance::onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group == appearanceGroup && key == colorSchemeKey)
        setPortalValue(fromColorScheme(value.variant()));
}

void PortalAppearance::setPortalValue(std::optional<Appearance> value)
{
    // Taken before the assignment, for comparison: with a dark palette, a first portal answer of
    // dark changes nothing visible and emits nothing. An empty value brings the palette back.
    const Appearance before = appearance();
    m_portalAppearance = value;
    if (appearance() != before)
        Q_EMIT appearanceChanged();
}

} // namespace kairu::ui
