/*
 * Asks the desktop's portal over D-Bus for a place to save, and turns its reply into the answer
 * the caller's completion receives. A request goes to the fallback panel in two cases: at once
 * when the bus is not connected, or later when the call itself fails. A reply that did arrive is
 * final, even when it is a cancellation or names no usable file, so the user is not asked twice.
 */
#include "gui/preferences/PortalSavePanel.h"

#include "platform/shortcuts/PortalRequest.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>
#include <QWidget>

namespace kairu {

namespace {
Q_LOGGING_CATEGORY(lcSavePanel, "kairu.preferences.savepanel")

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// The value may still be a raw D-Bus argument or already a string list. The signature is checked
// before the cast because another process chose the type; anything but an array of strings gives
// an empty list, which the caller reports as no file named.
QStringList uriList(const QVariant& value)
{
    if (value.canConvert<QDBusArgument>()) {
        const auto argument = value.value<QDBusArgument>();
        return argument.currentSignature() == QLatin1String("as") ? qdbus_cast<QStringList>(argument)
                                                                  : QStringList();
    }
    return value.typeId() == QMetaType::QStringList ? value.toStringList() : QStringList();
}
} // namespace

const QString PortalSavePanel::interface = QStringLiteral("org.freedesktop.portal.FileChooser");

PortalSavePanel::PortalSavePanel(QDBusConnection bus, std::shared_ptr<SavePanelPresentable> fallback,
                                 std::function<QWidget*()> window)
    : m_bus(std::move(bus)), m_fallback(std::move(fallback)), m_window(std::move(window))
{
}

PortalSavePanel::~PortalSavePanel() = default;

QString PortalSavePanel::parentWindow() const
{
    // The portal places its dialog over an X11 window it is named; other desktops get none, and the dialog
    // opens on its own.
    QWidget* window = m_window ? m_window() : nullptr;
    if (!window || QGuiApplication::platformName() != u"xcb")
        return {};
    // The portal expects the id in hexadecimal without a prefix of its own: an id of 31 becomes
    // "x11:1f". The id is taken from the top-level window, since the widget handed in may be a
    // child.
    return QStringLiteral("x11:") + QString::number(window->window()->winId(), 16);
}

void PortalSavePanel::present(const SavePanelRequest& request, Completion completion)
{
    // Without a session bus no call would ever be answered.
    if (!m_bus.isConnected()) {
        m_fallback->present(request, std::move(completion));
        return;
    }
    QDBusMessage message =
        QDBusMessage::createMethodCall(portalService, portalPath, interface, QStringLiteral("SaveFile"));
    // Sent as bytes in the file system's encoding, not as a string, because a path need not be
    // valid UTF-8.
    QByteArray folder =
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    folder.append('\0'); // the portal takes the folder as a C string
    const QVariantMap options{{QStringLiteral("accept_label"), request.prompt},
                              {QStringLiteral("modal"), false},
                              {QStringLiteral("current_name"), request.proposedName},
                              {QStringLiteral("current_folder"), folder}};
    message << parentWindow() << request.title << options;
    // The counter gives each request of this panel its own token: kairusave1, then kairusave2. The
    // request and the completion are captured by value, as the reply comes after this method has
    // returned and the fallback may still need both.
    PortalRequest::call(m_bus, message, QStringLiteral("kairusave%1").arg(++m_tokens), m_requests.get(),
                        [this, request, completion](const PortalResponse& response) {
                            if (response.callError.isEmpty()) {
                                completion(answerFor(response));
                                return;
                            }
                            // No portal here, or one without a file chooser: the toolkit's own dialog asks
                            // instead.
                            qCInfo(lcSavePanel) << "No file chooser portal:" << response.callError;
                            m_fallback->present(request, completion);
                        });
}

SavePanelAnswer PortalSavePanel::answerFor(const PortalResponse& response)
{
    // Cancelled, or the dialog closed some other way: nothing chosen, nothing written.
    if (response.code != PortalResponse::success)
        return std::optional<QString>();
    const QStringList uris = uriList(response.results.value(QStringLiteral("uris")));
    // Neither an empty list nor two files can be answered with one location, so both are an error
    // and not a cancellation.
    if (uris.size() != 1)
        return tl::make_unexpected(
            QStringLiteral("The desktop's file chooser did not name one file, so nothing was written."));
    // Strict parsing leaves a malformed URI invalid, where Qt's default mode would try to correct
    // it.
    return chosenSaveLocation(QUrl(uris.first(), QUrl::StrictMode));
}

} // namespace kairu
