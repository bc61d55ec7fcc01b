#pragma once

#include "app/design/types/ThemeProvider.h"
#include "app/settings/KairuTheme.h"
#include "app/shell/types/MainActorResettable.h"
#include "platform/color/NamedColor.h"

#include <QObject>
#include <memory>

namespace kairu {

struct Project;
class ProjectService;
class SessionMachineObservable;
class UserDefaults;

// The app's look at run time, on the GUI thread: the accent colour of the moment (`activeColor`: the colour
// of the category being worked in, grey for a break or none) and the colour-scheme preference
// (`currentTheme`, kept under "preferredTheme" in the standard defaults). Every assignment of either is
// announced, also when the value stays the same. Applying the preference to windows is the app shell's.
class AppTheme : public QObject, public ThemeProvider, public MainActorResettable
{
    Q_OBJECT
    Q_PROPERTY(
        kairu::ui::NamedColor activeColor READ activeColor WRITE setActiveColor NOTIFY activeColorChanged)
    Q_PROPERTY(
        kairu::KairuTheme currentTheme READ currentTheme WRITE setCurrentTheme NOTIFY currentThemeChanged)

public:
    // Starts from the active session's colour, then follows the session machine and the selected category
    // (both deliver their current value at once, the category last, so it wins at start), and reads the
    // stored preference (an unknown text gives system and is written back). All three outlive the theme.
    AppTheme(SessionMachineObservable& sessionMachineService, ProjectService& projectService,
             std::shared_ptr<UserDefaults> standardDefaults, QObject* parent = nullptr);

    ui::NamedColor activeColor() const override { return m_activeColor; }
    void setActiveColor(const ui::NamedColor& color);
    KairuTheme currentTheme() const { return m_currentTheme; }
    // Also stores the preference, on every assignment.
    void setCurrentTheme(KairuTheme theme);

    // Back to the system's colour scheme.
    void reset() override;

Q_SIGNALS:
    void activeColorChanged(const kairu::ui::NamedColor& color);
    void currentThemeChanged(kairu::KairuTheme theme);

private:
    void subscribeToActiveColorChange();
    void initializeCurrentTheme();
    void activeSessionDidChange();
    void activeProjectDidChange(const Project& project);

    SessionMachineObservable& m_sessionMachineService;
    ProjectService& m_projectService;
    std::shared_ptr<UserDefaults> m_standardDefaults;
    ui::NamedColor m_activeColor;
    KairuTheme m_currentTheme = KairuTheme::system;
};

} // namespace kairu
