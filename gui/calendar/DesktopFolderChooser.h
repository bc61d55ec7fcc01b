#pragma once

#include "app/calendar/CalendarFolderChooser.h"

#include <QDBusConnection>
#include <QObject>
#include <QPromise>
#include <functional>
#include <memory>

class QWidget;

namespace kairu {

struct PortalResponse;

// The desktop's folder choice: the FileChooser portal's, else a folder dialog opened over the main window
// (never modal to the app). The answer is the desktop's as it came; the gateway checks it.
class DesktopFolderChooser final : public QObject, public CalendarFolderChooser
{
    Q_OBJECT

public:
    // The portal is asked on `bus`; `window` gives the dialog's parent when there is no portal.
    DesktopFolderChooser(QDBusConnection bus, std::function<QWidget*()> window, QObject* parent = nullptr);

    QFuture<std::optional<QUrl>> chooseFolder(const QString& proposal) override;

    // The dialog's title and the portal's.
    static QString title();

private:
    using Answer = std::shared_ptr<QPromise<std::optional<QUrl>>>;
    void answerFromPortal(const PortalResponse& response, const QString& proposal, const Answer& answer);
    void openDialog(const QString& proposal, const Answer& answer);
    // The proposal when it exists, else the nearest folder above it that does.
    static QString startFolder(const QString& proposal);

    QDBusConnection m_bus;
    std::function<QWidget*()> m_window;
    int m_requests = 0;
};

} // namespace kairu
