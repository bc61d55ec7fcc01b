/*
 * Keeps one driver per placement and treats the drivers as the live state: a request finds its
 * driver by id, changes it, and the whole list is written back to the store. The store is read
 * once, in start(). The driver and window lists run in parallel by index, so they grow and shrink
 * together. Removing the last placement brings up the gallery, and closing that with nothing
 * placed emits finished().
 */
#include "widgets/host/WidgetHost.h"

#include "app/automation/FocusTotalReader.h"
#include "app/store/AppGroup.h"
#include "app/store/ExtensionContext.h"
#include "widgets/host/DesktopWindowHints.h"
#include "widgets/host/GalleryWindow.h"
#include "widgets/host/HostLog.h"
#include "widgets/host/PanelWindow.h"
#include "widgets/host/PlacementDriver.h"
#include "widgets/host/PlacementStore.h"
#include "widgets/host/PlacementWindow.h"

#include <QDir>
#include <QGuiApplication>
#include <QLayout>
#include <QPalette>
#include <limits>

namespace kairu {

namespace {
constexpr int cascade = 24;
} // namespace

WidgetHost::WidgetHost(WidgetHostServices services, PlacementStore& store, Options options, QObject* parent)
    : QObject(parent), m_services(services), m_store(store), m_options(std::move(options)),
      m_intentHandler({AppGroup::projectsRepository(),
                       FocusTotalReader::readOnly(services.extension ? services.extension->contextLookup()
                                                                     : ContextLookup()),
                       services.clock}),
      m_editor(m_intentHandler)
{
    m_requests.setEditor(&m_editor);
    // Settled here because start() reads the option to decide whether a panel is made, and place()
    // then follows the panel's existence.
    if (!m_options.panel && !desktop::canPlaceWindows()) {
        qCInfo(widgetHostLog) << "windows cannot place themselves here: showing the widgets in one panel";
        m_options.panel = true;
    }
    connect(&m_requests, &PlacementRequests::removeRequested, this, &WidgetHost::remove);
    connect(&m_requests, &PlacementRequests::appearanceRequested, this, &WidgetHost::setAppearance);
    connect(&m_requests, &PlacementRequests::galleryRequested, this, &WidgetHost::showGallery);
    connect(&m_requests, &PlacementRequests::configurationRequested, this, &WidgetHost::setConfiguration);
    // The window has already moved itself by now; only the driver's record and the file have to
    // catch up. An id with no driver is ignored.
    connect(&m_requests, &PlacementRequests::moved, this, [this](const QString& id, QPoint position) {
        if (PlacementDriver* driver = driverFor(id)) {
            driver->setPosition(position);
            save();
        }
    });
}

WidgetHost::~WidgetHost()
{
    // The gallery is created without a parent, so nothing else deletes it if it is still open. The
    // windows go before the drivers because each one holds a reference to its driver.
    delete m_gallery.data();
    m_windows.clear();
    m_drivers.clear();
}

void WidgetHost::start()
{
    // The panel must exist before the first place(), which otherwise gives each placement a window
    // of its own.
    if (m_options.panel)
        m_panel = std::make_unique<PanelWindow>(m_requests);
    const QList<Placement> placements = m_store.load();
    for (const Placement& placement : placements)
        place(placement);
    if (m_panel && !m_drivers.empty())
        m_panel->show();
    // Also reached when the file did list placements but place() left them all out.
    if (m_drivers.empty())
        showGallery();
}

TintColors WidgetHost::tintColors() const
{
    // The desktop palette's accent (Qt 6.4 names it the highlight), the rest in its text colour, so a tinted
    // widget reads on its own background.
    const QPalette palette = QGuiApplication::palette();
    return {palette.color(QPalette::Active, QPalette::Highlight),
            palette.color(QPalette::Active, QPalette::WindowText)};
}

// Turns one placement into a driver and its view, then asks for the first timeline. One that is
// left out gets no driver, so it is also absent from placements() and from the next save.
void WidgetHost::place(const Placement& placement)
{
    const std::optional<WidgetConfiguration> widget = m_bundle.widget(toString(placement.kind));
    if (!widget || !widget->families.contains(placement.family)) {
        qCWarning(widgetHostLog).noquote()
            << "leaving out placement" << placement.id << "of" << toString(placement.kind) << "in"
            << toString(placement.family) << ": the bundle does not offer it";
        return;
    }
    auto driver =
        std::make_unique<PlacementDriver>(placement, widget->makeSource(m_services, placement.configuration),
                                          m_services.scheduler, m_services.clock, tintColors());
    PlacementDriver& placed = *driver;
    // Connected before renew() below, so frames from the first renewal are written too. The
    // captured reference stays valid as the list grows, because the vector moves the pointers and
    // not the drivers.
    connect(&placed, &PlacementDriver::drawn, this,
            [this, &placed](int frame) { writeFrame(placed, frame); });
    m_drivers.push_back(std::move(driver));
    if (m_panel) {
        m_panel->addPlacement(placed);
        // An empty slot keeps both lists the same length, so remove() can erase by one index in
        // either mode.
        m_windows.push_back(nullptr);
    } else {
        auto window = std::make_unique<PlacementWindow>(placed, m_requests);
        window->show();
        m_windows.push_back(std::move(window));
    }
    placed.renew();
}

// Makes a placement with a fresh id and no stored configuration, shows it and saves. An unknown
// kind changes nothing.
void WidgetHost::add(const QString& kind, WidgetFamily family)
{
    const auto widgetKind = WidgetKindFromString(kind);
    if (!widgetKind)
        return;
    Placement placement;
    const qint64 id = nextPlacementId(placements(), m_nextId);
    placement.id = QString::number(id);
    // After id 7 the next search starts at 8. At the largest qint64 adding one would overflow, so
    // the search starts again at 1.
    m_nextId = id < std::numeric_limits<qint64>::max() ? id + 1 : 1;
    placement.kind = *widgetKind;
    placement.family = family;
    const int n = int(m_drivers.size());
    // Each new window is offset by the number already placed: with two there, n is 2 and the
    // position is 24 + 2 * 24 = 72 on both axes.
    placement.position = QPoint(cascade + n * cascade, cascade + n * cascade);
    place(placement);
    if (m_panel)
        m_panel->show();
    save();
    // Closed last: its closed handler ends the host when there are no drivers, so the new one has
    // to be in the list first.
    if (m_gallery)
        m_gallery->close();
}

void WidgetHost::remove(const QString& id)
{
    for (size_t i = 0; i < m_drivers.size(); ++i) {
        if (m_drivers[i]->placement().id != id)
            continue;
        // The panel and the window refer to the driver, so both let go of it before it is
        // destroyed.
        if (m_panel)
            m_panel->removePlacement(*m_drivers[i]);
        m_windows.erase(m_windows.begin() + qsizetype(i));
        m_drivers.erase(m_drivers.begin() + qsizetype(i));
        save();
        break;
    }
    // Outside the loop, so an unknown id also leads to the gallery when nothing is placed.
    if (m_drivers.empty()) {
        if (m_panel)
            m_panel->hide();
        showGallery();
    }
}

void WidgetHost::setAppearance(const QString& id, WidgetAppearance appearance)
{
    if (PlacementDriver* driver = driverFor(id)) {
        // The tint colours are read from the palette again on each change, so they match the
        // desktop's present accent.
        driver->setAppearance(appearance, tintColors());
        save();
    }
}

void WidgetHost::setConfiguration(const QString& id, const QJsonObject& configuration)
{
    PlacementDriver* driver = driverFor(id);
    if (!driver)
        return;
    const std::optional<WidgetConfiguration> widget = m_bundle.widget(toString(driver->placement().kind));
    // Only widgets configured by an intent take a new configuration; a request for another type is
    // dropped without a save.
    if (!widget || widget->type != WidgetConfiguration::Type::intentConfiguration)
        return;
    driver->setConfiguration(configuration, widget->makeSource(m_services, configuration));
    save();
}

void WidgetHost::reloadAll()
{
    for (const auto& driver : m_drivers)
        driver->renew();
}

void WidgetHost::showGallery()
{
    // At most one gallery exists. It deletes itself on close, which clears the guarded pointer, so
    // a later call builds a new one.
    if (m_gallery) {
        m_gallery->raise();
        m_gallery->activateWindow();
        return;
    }
    m_gallery = new GalleryWindow(m_bundle.body(), m_services);
    m_gallery->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_gallery, &GalleryWindow::addRequested, this, &WidgetHost::add);
    connect(m_gallery, &GalleryWindow::closed, this, [this] {
        if (m_drivers.empty())
            Q_EMIT finished();
    });
    m_gallery->show();
}

GalleryWindow* WidgetHost::gallery() const
{
    return m_gallery;
}

// Built afresh from the drivers on each call. Their order is the order saved, and so the order in
// which the next start places them.
QList<Placement> WidgetHost::placements() const
{
    QList<Placement> list;
    for (const auto& driver : m_drivers)
        list.append(driver->placement());
    return list;
}

PlacementDriver* WidgetHost::driverFor(const QString& id) const
{
    for (const auto& driver : m_drivers)
        if (driver->placement().id == id)
            return driver.get();
    return nullptr;
}

void WidgetHost::save()
{
    // The result is not used: the store logs a failed write, and the next change passes the full
    // list again.
    m_store.save(placements());
}

void WidgetHost::writeFrame(PlacementDriver& driver, int frame)
{
    if (m_options.frameFolder.isEmpty())
        return;
    QWidget* surface = driver.surface();
    // Applies pending layout work first, so the picture has its children in their final places
    // even if the surface has not been shown yet.
    surface->layout()->activate();
    // The frame number is padded to three digits, so frame 7 of placement 3 ends in "-007.png" and
    // the pictures sort in drawing order up to 999.
    const QString path = QDir(m_options.frameFolder)
                             .filePath(QStringLiteral("%1-%2-%3.png")
                                           .arg(driver.placement().id, toString(driver.placement().kind))
                                           .arg(frame, 3, 10, QLatin1Char('0')));
    if (!surface->grab().save(path))
        qCWarning(widgetHostLog).noquote() << "could not write the frame" << path;
}

} // namespace kairu
