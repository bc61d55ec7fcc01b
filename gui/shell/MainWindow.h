#pragma once

#include "app/shell/types/CodableFrame.h"
#include "platform/defaults/Repository.h"

#include <QMainWindow>
#include <QUndoStack>

class QMenuBar;
#include <memory>

namespace kairu {

namespace ui {
class OverlayHost;
}

// The app's one main window: 800 by 700 at first, centred, or where the user left it (its frame is kept in
// the standard defaults under "Main Window"). It hosts the root view, above which its overlay host shows
// modals, toasts and tips, and holds the undo history of the edits made in it. Closing it by the window's
// own button only puts it away: hidden to the tray when there is one, else minimised, so the taskbar still
// reaches it; a close from the program (quitting) closes it. Once hidden, it lets go of its native window and
// the pixels behind it until it is shown again.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr QSize initialContentSize{800, 700};
    static QString frameAutosaveName() { return QStringLiteral("Main Window"); }

    // The stored frame, when there is one, is applied over the centred one.
    explicit MainWindow(std::shared_ptr<Repository<CodableFrame>> frameRepository, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The hosted root view; the window takes it over.
    void setRootView(QWidget* view);
    // The menu bar, which the window takes over. Where it is drawn inside the window, a window that was
    // placed by default grows by it, so that the content keeps its size.
    void setMainMenu(QMenuBar* menuBar);
    QWidget* rootView() const { return centralWidget(); }
    ui::OverlayHost& overlayHost() const { return *m_overlayHost; }
    QUndoStack& undoStack() { return m_undoStack; }

    // Whether a press on the window's background, where no view takes it, moves the window (the mini
    // player's form has no title bar to drag).
    bool isMovableByWindowBackground() const { return m_movableByWindowBackground; }
    void setMovableByWindowBackground(bool movable) { m_movableByWindowBackground = movable; }
    // Whether the app shows a tray icon to bring the window back from; closing then hides the window.
    bool hasTray() const { return m_hasTray; }
    void setHasTray(bool hasTray);
    // What the user's close does; also the app's Hide.
    void putAway();

Q_SIGNALS:
    // The user is putting the window away.
    void willPutAway();
    // The desktop's tray came or went.
    void hasTrayChanged(bool hasTray);

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The window system's own move, following the pointer until the button is released.
    virtual bool startWindowMove();

private:
    void saveFrame();
    void releaseWhileHidden();

    std::shared_ptr<Repository<CodableFrame>> m_frameRepository;
    QUndoStack m_undoStack;
    ui::OverlayHost* m_overlayHost = nullptr;
    bool m_movableByWindowBackground = false;
    bool m_hasTray = false;
    bool m_restoring = true;
    bool m_placedByDefault = false;
};

} // namespace kairu
