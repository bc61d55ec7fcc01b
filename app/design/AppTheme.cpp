/*
 * Merges two sources of accent colour, the session machine and the project service, into one value
 * and keeps the colour-scheme preference in step with the stored defaults. Signals from both
 * sources end in setActiveColor, with no ranking between them, so the accent is that of whichever
 * reported last. The constructor runs its first reads through the same setters as later changes,
 * so they also emit, before anyone can have connected.
 */
#include "app/design/AppTheme.h"

#include "app/engine/ActiveSessionRepresentable.h"
#include "app/engine/SessionMachineObservable.h"
#include "app/model/project/NamedColors.h"
#include "app/settings/PrefKey.h"
#include "app/settings/PreferenceReader.h"
#include "app/store/ProjectService.h"
#include "platform/defaults/UserDefaults.h"

namespace kairu {

namespace {

ui::NamedColor colorOfActiveSession(const SessionMachineObservable& machine)
{
    const auto session = machine.activeSession();
    return session ? session->color() : DSGray();
}

} // namespace

AppTheme::AppTheme(SessionMachineObservable& sessionMachineService, ProjectService& projectService,
                   std::shared_ptr<UserDefaults> standardDefaults, QObject* parent)
    : QObject(parent), m_sessionMachineService(sessionMachineService), m_projectService(projectService),
      m_standardDefaults(std::move(standardDefaults)),
      m_activeColor(colorOfActiveSession(sessionMachineService))
{
    subscribeToActiveColorChange();
    initializeCurrentTheme();
}

void AppTheme::setActiveColor(const ui::NamedColor& color)
{
    // Stored before the signal, so a directly connected slot that calls activeColor() gets the new
    // value.
    m_activeColor = color;
    Q_EMIT activeColorChanged(m_activeColor);
}

void AppTheme::setCurrentTheme(KairuTheme theme)
{
    m_currentTheme = theme;
    Q_EMIT currentThemeChanged(m_currentTheme);
    // Written after the signal: a slot running during the emit finds the new theme here but still
    // the earlier text in the defaults.
    m_standardDefaults->setString(PrefKey::preferredTheme, toString(theme));
}

void AppTheme::reset()
{
    setCurrentTheme(KairuTheme::system);
}

// Each subscription takes the current value at once, the session's first, so the selected category wins.
void AppTheme::subscribeToActiveColorChange()
{
    activeSessionDidChange();
    connect(&m_sessionMachineService, &SessionMachineObservable::activeSessionChanged, this,
            &AppTheme::activeSessionDidChange);
    activeProjectDidChange(m_projectService.activeProject());
    connect(&m_projectService, &ProjectService::activeProjectChanged, this,
            &AppTheme::activeProjectDidChange);
}

void AppTheme::initializeCurrentTheme()
{
    setCurrentTheme(PreferenceReader::preferredTheme(*m_standardDefaults));
}

void AppTheme::activeSessionDidChange()
{
    // Reads the machine afresh, so a session that ended gives grey, replacing a category's colour
    // set earlier.
    setActiveColor(colorOfActiveSession(m_sessionMachineService));
}

void AppTheme::activeProjectDidChange(const Project& project)
{
    setActiveColor(project.color());
}

} // namespace kairu
