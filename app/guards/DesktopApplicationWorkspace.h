#pragma once

#include "app/guards/WindowApplication.h"
#include "app/guards/types/ApplicationWorkspace.h"

#include <QObject>
#include <map>
#include <memory>

namespace kairu {

class DesktopApplicationCatalog;
class X11WindowList;

// The desktop's applications as the window list shows them and the installed entries name them: an
// application's bundle identifier is its desktop-file id, its name the entry's Name in the user's language.
// Hiding minimises every window of the application; nothing is ever closed. GUI thread.
class DesktopApplicationWorkspace final : public QObject, public ApplicationWorkspace
{
    Q_OBJECT

public:
    DesktopApplicationWorkspace(
        std::unique_ptr<X11WindowList> windows, std::shared_ptr<DesktopApplicationCatalog> catalog,
        QString ownIdentifier,
        WindowApplication::ExecutableOf executableOf = WindowApplication::processExecutable,
        QObject* parent = nullptr);
    ~DesktopApplicationWorkspace() override;

    // This desktop's window list, its applications named from `catalog`.
    static std::shared_ptr<DesktopApplicationWorkspace>
    forDesktop(const QString& ownIdentifier, std::shared_ptr<DesktopApplicationCatalog> catalog);

    std::optional<RunningApplication> frontmostApplication() const override;
    std::optional<QString> mainBundleIdentifier() const override;
    void hide(const RunningApplication& application) override;
    Cancellable
    observeDidActivateApplication(std::function<void(const RunningApplication&)> onActivate) override;
    std::optional<QString> frontWindowTitle(qint64 processId) const override;
    Cancellable observeFrontWindowTitle(std::function<void()> onChange) override;
    QString unavailableReason() const override;

private:
    template <typename F> struct Observers
    {
        std::map<int, F> callbacks;
        int next = 0;
    };
    template <typename F> static Cancellable add(const std::shared_ptr<Observers<F>>& observers, F callback);

    RunningApplication applicationOf(const X11Window& window) const;
    void onActiveWindowChanged();

    std::unique_ptr<X11WindowList> m_windows;
    std::shared_ptr<DesktopApplicationCatalog> m_catalog;
    QString m_ownIdentifier;
    WindowApplication::ExecutableOf m_executableOf;
    // What tells the front application from the one before: its id, else its process.
    std::optional<std::pair<QString, qint64>> m_frontKey;
    std::shared_ptr<Observers<std::function<void(const RunningApplication&)>>> m_activation;
    std::shared_ptr<Observers<std::function<void()>>> m_title;
};

} // namespace kairu
