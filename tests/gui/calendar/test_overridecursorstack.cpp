#include "gui/calendar/OverrideCursorStack.h"
#include "gui/shell/CursorManager.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTest>

using namespace kairu;

namespace {

// The shape the application shows over its own, or none.
std::optional<Qt::CursorShape> overrideShape()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? std::optional(cursor->shape()) : std::nullopt;
}

} // namespace

class TestOverrideCursorStack : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The calendar's pushes and pops stay its own: a pop with none outstanding leaves the pointer hidden
    // while typing hidden.
    void popsOnlyItsOwnPushes()
    {
        CursorManager typing;
        typing.hideCursor();
        QCOMPARE(overrideShape(), Qt::BlankCursor);

        OverrideCursorStack stack;
        stack.pop();
        QCOMPARE(overrideShape(), Qt::BlankCursor);
        stack.push(Qt::SizeVerCursor);
        stack.push(Qt::SizeVerCursor);
        QCOMPARE(overrideShape(), Qt::SizeVerCursor);
        stack.pop();
        QCOMPARE(overrideShape(), Qt::SizeVerCursor);
        stack.pop();
        stack.pop();
        QCOMPARE(overrideShape(), Qt::BlankCursor);
    }

    // Gone mid-drag, it gives back what it pushed.
    void givesBackWhatItHolds()
    {
        QCOMPARE(overrideShape(), std::nullopt);
        {
            OverrideCursorStack stack;
            stack.push(Qt::SizeVerCursor);
        }
        QCOMPARE(overrideShape(), std::nullopt);
    }
};

QTEST_MAIN(TestOverrideCursorStack)
#include "test_overridecursorstack.moc"
