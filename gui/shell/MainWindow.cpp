#include "gui/shell/MainWindow.h"

#include "app/shell/types/MainWindowTitle.h"
#include "gui/shell/WindowFrames.h"
#include "platform/ui/FreedMemory.h"
#include "platform/ui/OverlayHost.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace kairu {

MainWindow::MainWindow(std::shared_ptr<Repository<CodableFrame>> frameRepository, QWidget* parent)
    : QMainWindow(parent), m_frameRepository(std::move(frameRepository))
{
    setWindowTitle(standardMainWindowTitle());
    QRect centred(QPoint(), initialContentSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        centred.moveCenter(screen->availableGeometry().center());
    const auto stored = storedWindowFrame(m_frameRepository->get());
    m_placedByDefault = !stored;
    applyWindowFrame(*this, stored.value_or(centred));
    m_overlayHost = ui::OverlayHost::of(this);
    m_restoring = false;
}

MainWindow::~MainWindow() = default;

void MainWindow::setRootView(QWidget* view)
{
    setCentralWidget(view);
}

void MainWindow::setMainMenu(QMenuBar* menuBar)
{
    setMenuBar(menuBar);
    if (!m_placedByDefault || menuBar->isNativeMenuBar())
        return;
    QRect frame = geometry();
    frame.setHeight(frame.height() + menuBar->sizeHint().height());
    frame.moveCenter(geometry().center());
    applyWindowFrame(*this, frame);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Only the user's close (from the window system) puts the window away; quitting closes it.
    if (!event->spontaneous()) {
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
    putAway();
}

void MainWindow::setHasTray(bool hasTray)
{
    if (hasTray == m_hasTray)
        return;
    m_hasTray = hasTray;
    Q_EMIT hasTrayChanged(hasTray);
}

void MainWindow::putAway()
{
    Q_EMIT willPutAway();
    if (m_hasTray)
        hide();
    else
        setWindowState(windowState() | Qt::WindowMinimized);
}

void MainWindow::mousePressEvent(QMouseEvent* event)
{
    if (m_movableByWindowBackground && event->button() == Qt::LeftButton && startWindowMove()) {
        event->accept();
        return;
    }
    QMainWindow::mousePressEvent(event);
}

bool MainWindow::startWindowMove()
{
    QWindow* handle = windowHandle();
    return handle && handle->startSystemMove();
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    saveFrame();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    saveFrame();
}

void MainWindow::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    // Minimising hides it too, but leaves it visible to Qt: that window comes back from the taskbar as it
    // was.
    if (!isVisible())
        QMetaObject::invokeMethod(this, &MainWindow::releaseWhileHidden, Qt::QueuedConnection);
}

void MainWindow::releaseWhileHidden()
{
    if (isVisible() || !windowHandle())
        return;
    // A window put away to the tray may stay there for hours: its backing store and X upload buffer (a
    // whole-window image each) go with the native window, and showing it again makes new ones at its size.
    destroy();
    // So do the pictures kept for painting: the next paint makes again the few it needs.
    ui::releaseKeptPictures();
    // Those pictures lie amid the heap, where the allocator would keep their pages for reuse.
    ui::returnFreedMemory();
}

void MainWindow::saveFrame()
{
    if (m_restoring || isMinimized())
        return;
    m_frameRepository->save(CodableFrame::fromRect(geometry()));
}

} // namespace kairu
