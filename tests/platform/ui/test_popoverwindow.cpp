#include "platform/ui/PopoverWindow.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace kairu::ui;

class TestPopoverWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Under the control and centred on it; over it when the screen ends below; always inside the screen.
    void placement_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QRect>("expected");
        const int gap = PopoverWindow::gap;
        QTest::newRow("under, centred") << QRect(400, 100, 100, 20) << QRect(350, 120 + gap, 200, 100);
        QTest::newRow("over at the bottom")
            << QRect(400, 860, 100, 20) << QRect(350, 860 - gap - 100, 200, 100);
        QTest::newRow("kept from the left edge") << QRect(0, 100, 40, 20) << QRect(0, 120 + gap, 200, 100);
        QTest::newRow("kept from the right edge")
            << QRect(1420, 100, 20, 20) << QRect(1240, 120 + gap, 200, 100);
    }
    void placement()
    {
        QFETCH(QRect, anchor);
        QFETCH(QRect, expected);
        QCOMPARE(PopoverWindow::placement(anchor, QSize(200, 100), QRect(0, 0, 1440, 900)), expected);
    }

    // A screen too short for either side keeps the popover's top on the screen.
    void tooTallStaysOnScreen()
    {
        const QRect placed =
            PopoverWindow::placement(QRect(10, 50, 40, 20), QSize(200, 300), QRect(0, 0, 800, 200));
        QCOMPARE(placed.top(), 0);
    }

    // The popover takes the keyboard for its content, and Escape closes it, telling its owner.
    void takesTheKeyboardAndClosesOnEscape()
    {
        QWidget owner;
        owner.resize(200, 80);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        auto* field = new QLineEdit;
        auto* popover = new PopoverWindow(field, NamedColor::fixed(Qt::white), &owner);
        QSignalSpy closed(popover, &PopoverWindow::closed);
        popover->showFrom(QRect(owner.mapToGlobal(QPoint()), owner.size()));
        QVERIFY(popover->isVisible());
        QVERIFY(popover->isWindow());
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_Escape);
        QTRY_VERIFY(!popover->isVisible());
        QCOMPARE(closed.size(), 1);
    }
};

QTEST_MAIN(TestPopoverWindow)
#include "test_popoverwindow.moc"
