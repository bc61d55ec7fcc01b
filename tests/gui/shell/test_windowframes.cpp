/*
 * Checks two steps of bringing a window back: reading a stored frame, and fitting a frame onto the
 * connected screens. QtTest runs each test slot once per row added by the slot of the same name
 * ending in _data, and the slot compares the result of a single call with the row's expected
 * rectangle.
 */
#include "ShellTest.h"
#include "gui/shell/WindowFrames.h"

using namespace kairu;

class TestWindowFrames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frameOnScreens_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("expected");
        const QList<QRect> two = test::testScreens();
        QTest::newRow("inside") << QRect(100, 120, 640, 480) << two << QRect(100, 120, 640, 480);
        QTest::newRow("across both screens")
            << QRect(1200, 100, 600, 500) << two << QRect(1200, 100, 600, 500);
        // The bottom edge would be at 600 + 480 = 1080; moving the frame up by 180 puts it at 900
        // and keeps the size.
        QTest::newRow("partly below") << QRect(100, 600, 640, 480) << two << QRect(100, 420, 640, 480);
        QTest::newRow("below the smaller screen")
            << QRect(2000, 500, 600, 400) << two << QRect(2000, 400, 600, 400);
        QTest::newRow("left of every screen") << QRect(-700, 100, 640, 480) << two << QRect(0, 100, 640, 480);
        // The frame moves left until its right edge is at 2080 + 640 = 2720; top and size stay.
        QTest::newRow("on a screen no longer connected")
            << QRect(4000, 100, 640, 480) << two << QRect(2080, 100, 640, 480);
        // Moving is not enough here, so the size is cut too, from 3000 × 1200 to 1440 × 900.
        QTest::newRow("larger than any screen")
            << QRect(-100, -100, 3000, 1200) << two << QRect(0, 0, 1440, 900);
        QTest::newRow("no screen") << QRect(4000, 100, 640, 480) << QList<QRect>{}
                                   << QRect(4000, 100, 640, 480);
    }

    void frameOnScreens()
    {
        QFETCH(QRect, frame);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, expected);
        QCOMPARE(kairu::frameOnScreens(frame, screens), expected);
    }

    void storedWindowFrame_data()
    {
        QTest::addColumn<CodableFrame>("stored");
        QTest::addColumn<QRect>("expected"); // a null rect: nothing stored
        QTest::newRow("nothing stored") << CodableFrame{} << QRect();
        // 0.3 is above zero but would round to an empty width, so the frame is refused.
        QTest::newRow("no width") << CodableFrame{10, 20, 0.3, 300} << QRect();
        QTest::newRow("negative height") << CodableFrame{10, 20, 300, -5} << QRect();
        QTest::newRow("fractions round") << CodableFrame{10.4, 20, 739.5, 300.4} << QRect(10, 20, 740, 300);
    }

    void storedWindowFrame()
    {
        QFETCH(CodableFrame, stored);
        QFETCH(QRect, expected);
        QCOMPARE(kairu::storedWindowFrame(stored).value_or(QRect()), expected);
    }
};

KAIRU_SHELL_TEST_MAIN(TestWindowFrames)
#include "test_windowframes.moc"
