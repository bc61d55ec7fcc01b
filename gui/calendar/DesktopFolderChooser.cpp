/*
 * Asks the user for a folder and delivers the answer through a future. chooseFolder() sends a
 * request to the desktop portal and returns at once; answerFromPortal() either settles the promise
 * or, when the portal failed, passes it on to a Qt dialog. The promise is shared by the callbacks,
 * which keeps it alive until one of them answers. A cancelled choice is an answer too: an empty
 * optional.
 */
#include "gui/calendar/DesktopFolderChooser.h"

#include "app/model/Localization.h"
#include "platform/shortcuts/PortalRequest.h"

#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>
#include <utility>

namespace kairu {

namespace {

// Ends the promise, so each request may reach this once only; the callers see to that.
void finish(const std::shared_ptr<QPromise<std::optional<QUrl>>>& answer, std::optional<QUrl> url)
{
    answer->addResult(std::move(url));
    answer->finish();
}

} // namespace

DesktopFolderChooser::DesktopFolderChooser(QDBusConnection bus, std::function<QWidget*()> window,
                                           QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_window(std::move(window))
{
}

QString DesktopFolderChooser::title()
{
    return localizedString(QStringLiteral("$choose_calendar_folder"));
}

QString DesktopFolderChooser::startFolder(const QString& proposal)
{
    // Climbs one folder at a time: for /home/u/Calendars/Work with only /home/u present, it stops
    // at /home/u. A proposal that is a file gives the folder holding it. The root and an empty
    // path end the loop, as there is nothing above them to try.
    QFileInfo folder(proposal);
    while (!folder.isDir() && !folder.isRoot() && !folder.filePath().isEmpty())
        folder = QFileInfo(folder.absolutePath());
    return folder.absoluteFilePath();
}

QFuture<std::optional<QUrl>> DesktopFolderChooser::chooseFolder(const QString& proposal)
{
    auto answer = std::make_shared<QPromise<std::optional<QUrl>>>();
    answer->start();
    QFuture<std::optional<QUrl>> future = answer->future();

    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.FileChooser"), QStringLiteral("OpenFile"));
    // The portal takes the start folder as a path of bytes ending in a zero byte.
    QByteArray current = QFile::encodeName(startFolder(proposal));
    // The terminator QByteArray keeps internally is not counted in its size and would not be sent,
    // so it is added as a byte of its own.
    current.append('\0');
    // OpenFile picks files by default; `directory` makes it pick a folder.
    const QVariantMap options{{QStringLiteral("directory"), true},
                              {QStringLiteral("modal"), true},
                              {QStringLiteral("current_folder"), current}};
    message << QString() << title() << options;
    // The counter gives each request of this chooser a token of its own, so that a second request
    // is not mixed up with one still open.
    const QString token = QStringLiteral("kairu_calendar_folder_%1").arg(++m_requests);
    PortalRequest::call(m_bus, message, token, this,
                        [this, proposal, answer](const PortalResponse& response) {
                            answerFromPortal(response, proposal, answer);
                        });
    return future;
}

void DesktopFolderChooser::answerFromPortal(const PortalResponse& response, const QString& proposal,
                                            const Answer& answer)
{
    // No portal, or one that could not show its chooser: the toolkit's own dialog instead.
    if (!response.callError.isEmpty() || response.code == PortalResponse::other) {
        openDialog(proposal, answer);
        return;
    }
    const QStringList uris = response.results.value(QStringLiteral("uris")).toStringList();
    // A dismissed chooser and a success without any folder both count as no choice.
    if (response.code != PortalResponse::success || uris.isEmpty()) {
        finish(answer, std::nullopt);
        return;
    }
    finish(answer, QUrl(uris.first()));
}

void DesktopFolderChooser::openDialog(const QString& proposal, const Answer& answer)
{
    auto* dialog = new QFileDialog(m_window ? m_window() : nullptr, title(), startFolder(proposal));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    // A folder that does not exist yet cannot be opened, so the dialog starts in the nearest
    // existing one with the missing folder's name filled in.
    if (!QFileInfo(proposal).exists())
        dialog->selectFile(QFileInfo(proposal).fileName());
    // Shared by the three handlers below: whichever runs first sets it and settles the promise,
    // and the others then do nothing.
    auto answered = std::make_shared<bool>(false);
    // The toolkit's own dialog tells the path, a desktop's dialog may tell a URL only: the first word counts.
    connect(dialog, &QFileDialog::urlSelected, dialog, [answer, answered](const QUrl& url) {
        if (!std::exchange(*answered, true))
            finish(answer, url);
    });
    connect(dialog, &QFileDialog::fileSelected, dialog, [answer, answered](const QString& path) {
        if (!std::exchange(*answered, true))
            finish(answer, QUrl::fromLocalFile(path));
    });
    // Also emitted when the dialog is closed without a choice; without this the future would never
    // finish.
    connect(dialog, &QDialog::finished, dialog, [answer, answered] {
        if (!std::exchange(*answered, true))
            finish(answer, std::nullopt);
    });
    // Returns immediately; the dialog deletes itself once closed.
    dialog->open();
}

} // namespace kairu
