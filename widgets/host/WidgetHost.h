#pragma once

#include "intents/handler/IntentHandler.h"
#include "widgets/bundle/BaseWidget.h"
#include "widgets/bundle/WidgetContent.h"
#include "widgets/config/WidgetConfigurationEditor.h"
#include "widgets/host/Placement.h"
#include "widgets/host/PlacementMenu.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

namespace kairu {

class GalleryWindow;
class PanelWindow;
class PlacementDriver;
class PlacementStore;
struct TintColors;

// The widget host: the placements from their file, each driven and shown in a window of its own or in the
// one panel, the gallery to add more, and a renewal of every placement once per ping of the app. Started with
// nothing placed it shows the gallery, and ends when that closes with nothing placed. GUI thread.
class WidgetHost final : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        bool panel = false;  // stack the placements in one window
        QString frameFolder; // where each new frame is written as a picture; empty: nowhere
    };

    WidgetHost(WidgetHostServices services, PlacementStore& store, Options options,
               QObject* parent = nullptr);
    ~WidgetHost() override;

    void start();
    // The app's ping: every placement asks for a new timeline once.
    void reloadAll();

    void add(const QString& kind, WidgetFamily family);
    void remove(const QString& id);
    void setAppearance(const QString& id, WidgetAppearance appearance);
    // Keeps an intent-configured placement's new configuration and renews it from a source made for it.
    void setConfiguration(const QString& id, const QJsonObject& configuration);
    PlacementRequests& requests() { return m_requests; }
    void showGallery();

    QList<Placement> placements() const;
    const std::vector<std::unique_ptr<PlacementDriver>>& drivers() const { return m_drivers; }
    GalleryWindow* gallery() const;
    PanelWindow* panel() const { return m_panel.get(); }

Q_SIGNALS:
    // The gallery closed with nothing placed: the host has nothing to do.
    void finished();

private:
    void place(const Placement& placement);
    PlacementDriver* driverFor(const QString& id) const;
    void save();
    void writeFrame(PlacementDriver& driver, int frame);
    TintColors tintColors() const;

    WidgetHostServices m_services;
    PlacementStore& m_store;
    Options m_options;
    widgets::BaseWidget m_bundle;
    // The extensions' principal class and "Edit widget" over it, for the configuration intents.
    IntentHandler m_intentHandler;
    WidgetConfigurationEditor m_editor;
    PlacementRequests m_requests;
    std::unique_ptr<PanelWindow> m_panel;
    std::vector<std::unique_ptr<PlacementDriver>> m_drivers;
    std::vector<std::unique_ptr<QWidget>>
        m_windows; // beside the drivers, in the same order, when not in the panel
    QPointer<GalleryWindow> m_gallery;
    qint64 m_nextId = 1; // the smallest id the next new placement may take
};

} // namespace kairu
