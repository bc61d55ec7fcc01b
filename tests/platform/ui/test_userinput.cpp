/*
 * Checks that a filter on the application calls back for key, mouse, wheel and touch input to a
 * window, and stays silent when the window is merely repainted or resized. Each row names a kind
 * of event, act() brings it about on a shown line edit, and the callback's count says whether the
 * filter was told.
 */
#include "platform/ui/UserInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointingDevice>
#include <QTest>
#include <QWheelEvent>

using namespace kairu;

// Real events on a shown window, through the filter on the application as the app installs it.
class TestUserInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tellsOfInputToAnyWindow_data();
    void tellsOfInputToAnyWindow();
};

namespace {

// A kind that matches no branch does nothing, which would pass unnoticed in a row that expects
// silence, so the names here and in the data rows must agree.
void act(const QString& kind, QWidget& widget)
{
    const QPoint middle = widget.rect().center();
    if (kind == u"key") {
        QTest::keyClick(&widget, Qt::Key_A);
    } else if (kind == u"click") {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, middle);
    } else if (kind == u"double click") {
        QTest::mouseDClick(&widget, Qt::LeftButton, {}, middle);
    } else if (kind == u"move") {
        // Two places: a move to where the pointer already is never arrives.
        QTest::mouseMove(&widget, middle + QPoint(3, 1));
        QTest::mouseMove(&widget, middle - QPoint(3, 1));
    } else if (kind == u"wheel") {
        // A turn of -120 is one notch of a common wheel. sendEvent takes the event through the
        // application's filters like a delivered one.
        QWheelEvent wheel(middle, widget.mapToGlobal(middle), {}, QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&widget, &wheel);
    } else if (kind == u"touch") {
        static QPointingDevice* const device = QTest::createTouchDevice();
        // One frame a touch: the sequence is sent when it goes out of scope.
        QTest::touchEvent(&widget, device).press(0, middle);
        QTest::touchEvent(&widget, device).move(0, middle + QPoint(4, 0));
        QTest::touchEvent(&widget, device).release(0, middle + QPoint(4, 0));
    } else if (kind == u"repaint") {
        widget.repaint();
    } else if (kind == u"resize") {
        widget.resize(widget.size() + QSize(10, 10));
        QCoreApplication::processEvents();
    }
}

} // namespace

void TestUserInput::tellsOfInputToAnyWindow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("told");
    QTest::newRow("a key") << u"key"_qs << true;
    QTest::newRow("a click") << u"click"_qs << true;
    QTest::newRow("a double click") << u"double click"_qs << true;
    QTest::newRow("the pointer moving") << u"move"_qs << true;
    QTest::newRow("the wheel") << u"wheel"_qs << true;
    QTest::newRow("touch") << u"touch"_qs << true;
    QTest::newRow("a repaint") << u"repaint"_qs << false;
    QTest::newRow("a resize") << u"resize"_qs << false;
}

void TestUserInput::tellsOfInputToAnyWindow()
{
    QFETCH(QString, kind);
    QFETCH(bool, told);
    QLineEdit window;
    window.resize(200, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int used = 0;
    // Installed once the window is up, so events from showing it are not counted. Declared after
    // used, it is destroyed before the counter its callback writes to.
    ui::UserInputFilter filter(*QCoreApplication::instance(), [&used] { ++used; });
    act(kind, window);
    // One action can send several events, as a click sends a press and a release, so only told or
    // not told is compared.
    QCOMPARE(used > 0, told);
}

QTEST_MAIN(TestUserInput)
#include "test_userinput.moc"
