#include "ShellTest.h"
#include "gui/shell/CursorManager.h"

#include <QCursor>
#include <QMouseEvent>

using namespace kairu;

namespace {

// The pointer moving over `widget`, as the app receives it.
void movePointer(QWidget& widget, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}

std::optional<Qt::CursorShape> overrideShape()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? std::optional(cursor->shape()) : std::nullopt;
}

} // namespace

class TestCursorManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // An override cursor of someone else's below ours: an unbalanced show would take it away.
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }

    void cleanup()
    {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    // Hidden again while hidden changes nothing; movements queued before the check show the pointer once.
    void pointerComesBackOnceAtTheFirstMovement_data()
    {
        QTest::addColumn<int>("hides");
        QTest::addColumn<int>("movements");
        QTest::newRow("one hide, one movement") << 1 << 1;
        QTest::newRow("two hides, one movement") << 2 << 1;
        QTest::newRow("one hide, three queued movements") << 1 << 3;
    }

    void pointerComesBackOnceAtTheFirstMovement()
    {
        QFETCH(int, hides);
        QFETCH(int, movements);
        QWidget window;
        window.resize(200, 200);
        window.show();
        CursorManager manager;
        QVERIFY(manager.isCursorShown());
        for (int i = 0; i < hides; ++i)
            manager.hideCursor();
        QCOMPARE(overrideShape(), std::optional(Qt::BlankCursor));
        QVERIFY(manager.isCursorHidden());

        for (int i = 0; i < movements; ++i)
            movePointer(window, QPoint(10 + i, 10));
        // The movement is delivered first; the pointer comes back a turn later.
        QVERIFY(manager.isCursorHidden());
        QCoreApplication::processEvents();
        QVERIFY(manager.isCursorShown());
        QCOMPARE(overrideShape(), std::optional(Qt::WaitCursor));

        // Shown, the manager no longer watches the pointer.
        movePointer(window, QPoint(50, 50));
        QCoreApplication::processEvents();
        QCOMPARE(overrideShape(), std::optional(Qt::WaitCursor));
    }

    void hidesAgainAfterComingBack()
    {
        QWidget window;
        window.resize(200, 200);
        window.show();
        CursorManager manager;
        manager.hideCursor();
        movePointer(window, QPoint(10, 10));
        QCoreApplication::processEvents();
        manager.hideCursor();
        QCOMPARE(overrideShape(), std::optional(Qt::BlankCursor));
        movePointer(window, QPoint(20, 10));
        QCoreApplication::processEvents();
        QCOMPARE(overrideShape(), std::optional(Qt::WaitCursor));
    }
};

KAIRU_SHELL_TEST_MAIN(TestCursorManager)
#include "test_cursormanager.moc"
