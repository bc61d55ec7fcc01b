/*
 * Presents X11 windows as running applications, announces changes of the front application and
 * minimises an application's windows on request. Signals of the window list drive two sets of
 * observers, one for activations and one for title changes. Windows are matched to installed
 * entries each time they are asked about, while m_frontKey remembers the last front application so
 * that moving between its windows is not announced again. Registering an observer does not call it
 * with the current state; that has to be queried.
 */
#include "app/guards/DesktopApplicationWorkspace.h"

#include "platform/desktopapps/DesktopApplicationCatalog.h"
#include "platform/windowlist/X11WindowList.h"

namespace kairu {

DesktopApplicationWorkspace::DesktopApplicationWorkspace(std::unique_ptr<X11WindowList> windows,
                                                         std::shared_ptr<DesktopApplicationCatalog> catalog,
                                                         QString ownIdentifier,
                                                         WindowApplication::ExecutableOf executableOf,
                                                         QObject* parent)
    : QObject(parent), m_windows(std::move(windows)), m_catalog(std::move(catalog)),
      m_ownIdentifier(std::move(ownIdentifier)), m_executableOf(std::move(executableOf)),
      m_activation(std::make_shared<Observers<std::function<void(const RunningApplication&)>>>()),
      m_title(std::make_shared<Observers<std::function<void()>>>())
{
    connect(m_windows.get(), &X11WindowList::activeWindowChanged, this,
            &DesktopApplicationWorkspace::onActiveWindowChanged);
    connect(m_windows.get(), &X11WindowList::activeTitleChanged, this, [this] {
        // A copy: a callback may stop observing.
        const auto callbacks = m_title->callbacks;
        for (const auto& [id, callback] : callbacks)
            callback();
    });
    // The application already in front is recorded without an announcement, since no observer can
    // be registered yet. A later signal for another of its windows is then not taken for an
    // activation.
    if (const auto& active = m_windows->activeWindow()) {
        const RunningApplication front = applicationOf(*active);
        m_frontKey = std::pair(front.bundleIdentifier.value_or(QString()), front.processId);
    }
}

DesktopApplicationWorkspace::~DesktopApplicationWorkspace() = default;

std::shared_ptr<DesktopApplicationWorkspace>
DesktopApplicationWorkspace::forDesktop(const QString& ownIdentifier,
                                        std::shared_ptr<DesktopApplicationCatalog> catalog)
{
    return std::make_shared<DesktopApplicationWorkspace>(std::make_unique<X11WindowList>(),
                                                         std::move(catalog), ownIdentifier);
}

template <typename F>
Cancellable DesktopApplicationWorkspace::add(const std::shared_ptr<Observers<F>>& observers, F callback)
{
    // Ids only count upwards, so cancelling an old observation cannot remove a newer callback.
    const int id = observers->next++;
    observers->callbacks.emplace(id, std::move(callback));
    // The weak pointer lets the Cancellable outlive the workspace: once the observers are gone,
    // cancelling does nothing.
    return Cancellable([weak = std::weak_ptr(observers), id] {
        if (const auto held = weak.lock())
            held->callbacks.erase(id);
    });
}

// The process id is copied from the window in every case, but only an installed entry supplies a
// bundle identifier. Without one, hide and the activation check fall back to the process id.
RunningApplication DesktopApplicationWorkspace::applicationOf(const X11Window& window) const
{
    RunningApplication application;
    application.processId = window.processId;
    const auto applications = m_catalog->applications();
    if (const auto entry = WindowApplication::of(window, *applications, m_executableOf)) {
        application.bundleIdentifier = entry->id;
        application.localizedName = entry->name;
    } else if (!window.className.isEmpty()) {
        // Not installed, yet its name can still match a rule of the window tracker.
        application.localizedName = window.className;
    }
    return application;
}

std::optional<RunningApplication> DesktopApplicationWorkspace::frontmostApplication() const
{
    const auto& active = m_windows->activeWindow();
    if (!active)
        return std::nullopt;
    return applicationOf(*active);
}

std::optional<QString> DesktopApplicationWorkspace::mainBundleIdentifier() const
{
    return m_ownIdentifier.isEmpty() ? std::nullopt : std::optional(m_ownIdentifier);
}

void DesktopApplicationWorkspace::hide(const RunningApplication& application)
{
    for (const quint32 id : m_windows->clientWindows()) {
        const RunningApplication owner = applicationOf(m_windows->describe(id));
        // With a bundle identifier the process id is ignored, so windows of several processes of
        // one application are all minimised. Without one the process ids must match and be above
        // 0, or windows whose process is unknown would be taken for one application.
        const bool same = application.bundleIdentifier
                              ? owner.bundleIdentifier == application.bundleIdentifier
                              : application.processId > 0 && owner.processId == application.processId;
        if (same)
            m_windows->iconify(id);
    }
}

Cancellable DesktopApplicationWorkspace::observeDidActivateApplication(
    std::function<void(const RunningApplication&)> onActivate)
{
    return add(m_activation, std::move(onActivate));
}

Cancellable DesktopApplicationWorkspace::observeFrontWindowTitle(std::function<void()> onChange)
{
    return add(m_title, std::move(onChange));
}

void DesktopApplicationWorkspace::onActiveWindowChanged()
{
    const auto front = frontmostApplication();
    if (!front) {
        // Forgetting the key makes the next front application count as an activation, even when it
        // is the one that was in front before.
        m_frontKey.reset();
        return;
    }
    // Another window of the same application is no new activation.
    auto key = std::pair(front->bundleIdentifier.value_or(QString()), front->processId);
    // An application with an id is compared by id alone, so a second process of it is no change.
    // One without is compared by the whole pair: process 41 after process 40 is an activation
    // although both ids are empty.
    const bool same =
        m_frontKey && (front->bundleIdentifier ? m_frontKey->first == key.first : *m_frontKey == key);
    if (same)
        return;
    // The key is stored before the callbacks run, so a callback that leads back here is compared
    // with the new front application. The callbacks are copied because one may add or cancel
    // observers, which would otherwise alter the map during the loop.
    m_frontKey = std::move(key);
    const auto callbacks = m_activation->callbacks;
    for (const auto& [id, callback] : callbacks)
        callback(*front);
}

std::optional<QString> DesktopApplicationWorkspace::frontWindowTitle(qint64 processId) const
{
    if (processId <= 0)
        return std::nullopt;
    // Only the active window is consulted, so a process that is no longer in front gets no title,
    // even if it still has windows open.
    if (const auto& active = m_windows->activeWindow(); active && active->processId == processId)
        return active->title;
    return std::nullopt;
}

QString DesktopApplicationWorkspace::unavailableReason() const
{
    return m_windows->unavailableReason();
}

} // namespace kairu
