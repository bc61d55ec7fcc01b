#pragma once

#include "app/preferences/SavePanelPresentable.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>
#include <memory>

class QWidget;

namespace kairu {

struct PortalResponse;

// The save dialog as the desktop's file chooser portal (SaveFile), which sandboxed and native desktops alike
// answer with their own dialog. Where the bus has no such portal, `fallback` asks instead. The portal's
// answer comes from another process: only a local file is used.
class PortalSavePanel final : public SavePanelPresentable
{
public:
    static const QString interface;

    // `window` is where the dialog opens over; none: on its own.
    PortalSavePanel(QDBusConnection bus, std::shared_ptr<SavePanelPresentable> fallback,
                    std::function<QWidget*()> window = {});
    ~PortalSavePanel() override;

    void present(const SavePanelRequest& request, Completion completion) override;

    // What a finished request of the portal comes to.
    static SavePanelAnswer answerFor(const PortalResponse& response);

private:
    QString parentWindow() const;

    QDBusConnection m_bus;
    std::shared_ptr<SavePanelPresentable> m_fallback;
    std::function<QWidget*()> m_window;
    // Owns the requests in flight; no answer comes once the panel is gone.
    std::unique_ptr<QObject> m_requests = std::make_unique<QObject>();
    quint64 m_tokens = 0;
};

} // namespace kairu
