/*
 * Moves one window between two sets of window flags and reads and writes the frames and form that
 * outlast a run. Style, frame and stored form are separate steps: setting a style neither applies
 * a stored frame nor saves the form, so a full switch takes several calls from outside. Both style
 * methods end in applyForm, which keeps the current form and announces it. The settings methods
 * work on the standard frame alone and save nothing.
 */
#include "gui/shell/SessionWindowManager.h"

#include "gui/shell/MainWindow.h"
#include "gui/shell/WindowFrames.h"

namespace kairu {

namespace {

constexpr Qt::WindowFlags standardFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
constexpr Qt::WindowFlags minimizedFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint;

} // namespace

SessionWindowManager::SessionWindowManager(MainWindow& window, Repositories repositories, QObject* parent)
    : QObject(parent), m_window(window), m_repositories(std::move(repositories))
{
    // The form starts as standard, so a stored standard form emits no signal here. A stored
    // minimised form emits one before a caller can connect; read form() after construction
    // instead.
    if (getSessionWindowState() == SessionWindowState::minimized)
        setMinimizedWindowStyle();
    else
        setStandardWindowStyle();
}

void SessionWindowManager::setStandardWindowFrame()
{
    setFrameFrom(*m_repositories.standardWindowFrame);
}

void SessionWindowManager::setMinimizedWindowFrame()
{
    setFrameFrom(*m_repositories.minimizedWindowFrame);
}

void SessionWindowManager::setFrameFrom(const Repository<CodableFrame>& repository)
{
    if (const auto frame = storedWindowFrame(repository.get()))
        applyWindowFrame(m_window, *frame);
}

void SessionWindowManager::setMinimizedWindowStyle()
{
    setWindowFlagsKeepingPlacement(m_window, minimizedFlags);
    m_window.setMovableByWindowBackground(true);
    setMenuBarShown(false);
    applyForm(SessionWindowState::minimized);
}

void SessionWindowManager::setStandardWindowStyle()
{
    // The level is the app state's to choose, by its floating settings.
    const Qt::WindowFlags level = m_window.windowFlags() & Qt::WindowStaysOnTopHint;
    setWindowFlagsKeepingPlacement(m_window, standardFlags | level);
    m_window.setMovableByWindowBackground(false);
    m_window.setWindowTitle(QString());
    setMenuBarShown(true);
    applyForm(SessionWindowState::standard);
}

void SessionWindowManager::setMenuBarShown(bool shown)
{
    // The floating form has no room for the menu bar; its commands stay on the window's keys.
    if (QWidget* menuBar = m_window.menuWidget())
        menuBar->setVisible(shown);
}

void SessionWindowManager::applyForm(SessionWindowState form)
{
    if (form == m_form)
        return;
    // Set before the signal, so a slot that calls form() already sees the new one.
    m_form = form;
    Q_EMIT formChanged(form);
}

void SessionWindowManager::setWindowFrameToSetting()
{
    const CodableFrame stored = m_repositories.standardWindowFrame->get();
    if (!storedWindowFrame(stored)) {
        // Nothing stored: the window as it is now is what gets widened.
        QRect current = m_window.geometry();
        if (current.width() < settingsWidth) {
            // The left edge stays and the right edge moves: a window 700 wide at x 100 becomes 740
            // wide, still at x 100.
            current.setWidth(settingsWidth);
            applyWindowFrame(m_window, current);
        }
        return;
    }
    // Judged by the stored width, not the window's present one: stored 700 is applied as 740 with
    // the stored position and height, while stored 800 leaves the window untouched.
    if (stored.width < settingsWidth)
        applyWindowFrame(m_window, QRectF(stored.x, stored.y, settingsWidth, stored.height).toRect());
}

void SessionWindowManager::setWindowFrameFromSetting()
{
    // A window exactly 740 wide goes back to its stored frame; at 741 it is wider than the
    // settings screen asked for and keeps its size.
    if (m_window.geometry().width() > settingsWidth || !m_window.isActiveWindow())
        return;
    setStandardWindowFrame();
}

void SessionWindowManager::saveStandardWindowFrame()
{
    // In Qt, geometry() leaves out the title bar and borders, so the stored size is that of the
    // content.
    m_repositories.standardWindowFrame->save(CodableFrame::fromRect(m_window.geometry()));
}

void SessionWindowManager::saveMinimizedWindowFrame()
{
    m_repositories.minimizedWindowFrame->save(CodableFrame::fromRect(m_window.geometry()));
}

void SessionWindowManager::saveSessionWindowState(SessionWindowState state)
{
    m_repositories.sessionWindowState->save(state);
}

SessionWindowState SessionWindowManager::getSessionWindowState()
{
    return m_repositories.sessionWindowState->get();
}

} // namespace kairu
