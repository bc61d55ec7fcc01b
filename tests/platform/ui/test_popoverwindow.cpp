#include "platform/ui/PopoverWindow.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using namespace kairu::ui;

Q_DECLARE_METATYPE(Qt::Edge)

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

    // Asked to go over the control, it does when there is room, and goes under it when there is not.
    void placementOver_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QRect>("expected");
        const int gap = PopoverWindow::gap;
        QTest::newRow("over") << QRect(400, 300, 100, 20) << QRect(350, 300 - gap - 100, 200, 100);
        QTest::newRow("under at the top") << QRect(400, 40, 100, 20) << QRect(350, 60 + gap, 200, 100);
    }
    void placementOver()
    {
        QFETCH(QRect, anchor);
        QFETCH(QRect, expected);
        QCOMPARE(PopoverWindow::placement(anchor, QSize(200, 100), QRect(0, 0, 1440, 900), Qt::TopEdge),
                 expected);
    }

    // The arrow sits on the side facing the control, over its centre, and the content clears it; when the
    // screen sends the popover over the control the arrow moves to the bottom.
    void arrowFacesTheControl_data()
    {
        QTest::addColumn<QPoint>("anchorAt");
        QTest::addColumn<Qt::Edge>("side");
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("room below: under it, arrow on top") << QPoint(300, 100) << Qt::TopEdge;
        QTest::newRow("at the bottom: over it, arrow below")
            << QPoint(300, screen.bottom() - 40) << Qt::BottomEdge;
    }
    void arrowFacesTheControl()
    {
        QFETCH(QPoint, anchorAt);
        QFETCH(Qt::Edge, side);
        QWidget owner;
        auto* field = new QLineEdit;
        field->setMinimumSize(200, 60);
        auto* popover = new PopoverWindow(field, NamedColor::fixed(Qt::white), &owner);
        popover->setArrowEdge(Qt::BottomEdge);
        const QRect anchor(anchorAt, QSize(28, 28));
        popover->showFrom(anchor);
        QVERIFY(popover->isVisible());
        const auto arrow = popover->arrow();
        QVERIFY(arrow);
        QCOMPARE(arrow->second, side);
        QCOMPARE(qRound(popover->mapToGlobal(arrow->first).x()), anchor.center().x() + 1);
        const QRect content(field->mapTo(popover, QPoint()), field->size());
        if (side == Qt::TopEdge) {
            QCOMPARE(popover->geometry().top(), anchor.bottom() + 1 + PopoverWindow::gap);
            QVERIFY(content.top() >= PopoverWindow::arrowHeight + PopoverWindow::padding);
        } else {
            QCOMPARE(popover->geometry().bottom(), anchor.top() - 1 - PopoverWindow::gap);
            QVERIFY(content.bottom() <
                    popover->height() - PopoverWindow::arrowHeight - PopoverWindow::padding);
        }
        // The arrow is painted in the background colour, the body's corners stay clear.
        const QImage image = popover->grab().toImage();
        const QPointF tipward(arrow->first.x(), arrow->first.y() + (side == Qt::TopEdge ? -3 : 3));
        QCOMPARE(image.pixelColor(tipward.toPoint()), QColor(Qt::white));
        QCOMPARE(image.pixelColor(0, side == Qt::TopEdge ? PopoverWindow::arrowHeight : 0).alpha(), 0);
        popover->close();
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
