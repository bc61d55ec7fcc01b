/*
 * Checks view modifiers by what they leave behind: a mask by its pixels, a row drag by synthetic
 * mouse events, a tooltip and a two-line header by widget state. The mask test grabs one backdrop
 * three times, each after a change to the same view, so its steps build on each other. The drag
 * test sends press, moves and release straight to the row, and a callback copies what it sees into
 * a log that is checked afterwards. Translations are installed once up front, since tooltip and
 * header are given keys and compared with English text.
 */
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/Header.h"
#include "gui/design/TextStyles.h"
#include "gui/design/ViewModifiers.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "ViewFixtures.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QPainter>
#include <QTest>

using namespace kairu;
using ui::Appearance;

namespace {

class RedFill final : public QWidget
{
public:
    RedFill() { setFixedSize(60, 60); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

// Drags of a row, as the drag session would see them.
struct DragLog
{
    int count = 0;
    QString text;
    bool pixmapTransparent = false;
    QSize pixmapSize;
};

// A null pixmap gives a null image and so false: a drag that sets no pixmap fails the check
// instead of passing as having nothing to show.
bool fullyTransparent(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    return !image.isNull() && coveredPixels(image) == 0;
}

// A move event names no button as its cause, so NoButton goes there for moves and the left button
// otherwise, while buttons carries what is held during the event.
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestViewModifiers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void maskFollowsTheWidgetsSize();
    void dragStartsPastTheDragDistance_data();
    void dragStartsPastTheDragDistance();
    void helpTooltip_data();
    void helpTooltip();
    void headerCentresBothLines_data() { test::addAppearanceRows(); }
    void headerCentresBothLines();
};

void TestViewModifiers::maskFollowsTheWidgetsSize()
{
    auto* view = new RedFill;
    preventCrashMask(view, AnyShape::circle());
    test::Backdrop backdrop(view, 0);
    const QColor behind = ui::color(DSBackground(), &backdrop);
    QImage image = grabView(backdrop, Appearance::light);
    saveScreenshot(backdrop, QStringLiteral("circle-mask"));
    // The circle has radius 30 around (30, 30); (2, 2) is about 40 away from the centre, so the
    // backdrop's colour must show there.
    QCOMPARE(checkPixels(image, {{"centre", {30, 30}, Qt::red}, {"corner", {2, 2}, behind}}), QString());

    // Grown, the circle is laid out again in the new rectangle.
    view->setFixedSize(120, 120);
    backdrop.adjustSize();
    image = grabView(backdrop, Appearance::light);
    // Now the radius is 60 around (60, 60): (8, 8) is about 74 away and stays masked, while (100,
    // 60) is 40 away and shows red, though the old circle ended at x = 60.
    QCOMPARE(checkPixels(image, {{"centre", {60, 60}, Qt::red},
                                 {"old corner", {8, 8}, behind},
                                 {"beyond the old circle", {100, 60}, Qt::red}}),
             QString());

    // A new mask replaces the old one.
    preventCrashMask(view, AnyShape::rectangle());
    image = grabView(backdrop, Appearance::light);
    QCOMPARE(checkPixels(image, {{"corner", {2, 2}, Qt::red}}), QString());
}

void TestViewModifiers::dragStartsPastTheDragDistance_data()
{
    QTest::addColumn<Qt::MouseButtons>("held");
    QTest::addColumn<int>("distance"); // in multiples of the desktop's drag distance, along x
    QTest::addColumn<int>("drags");
    QTest::newRow("short of the distance") << Qt::MouseButtons(Qt::LeftButton) << 0 << 0;
    QTest::newRow("past the distance") << Qt::MouseButtons(Qt::LeftButton) << 1 << 1;
    QTest::newRow("right button") << Qt::MouseButtons(Qt::RightButton) << 1 << 0;
}

void TestViewModifiers::dragStartsPastTheDragDistance()
{
    QFETCH(Qt::MouseButtons, held);
    QFETCH(int, distance);
    QFETCH(int, drags);
    RedFill row;
    DragLog log;
    new EmptyViewDrag(
        &row,
        [] {
            auto data = std::make_unique<QMimeData>();
            data->setText(QStringLiteral("category-7"));
            return data;
        },
        [&log](QDrag& drag) {
            ++log.count;
            log.text = drag.mimeData()->text();
            log.pixmapTransparent = fullyTransparent(drag.pixmap());
            log.pixmapSize = drag.pixmap().size();
        });
    const QPoint start(10, 10);
    // With a drag distance of 10, the row for 1 moves 10 and then 14 pixels from the press; the
    // row for 0 gets step 1 and moves 1 and then 5, which is short only while the desktop's
    // distance is larger than that.
    const int step = std::max(1, distance * QApplication::startDragDistance());
    QMouseEvent press(QEvent::MouseButtonPress, start, row.mapToGlobal(start),
                      held == Qt::LeftButton ? Qt::LeftButton : Qt::RightButton, held, {});
    QApplication::sendEvent(&row, &press);
    sendMouse(&row, QEvent::MouseMove, start + QPoint(distance == 0 ? 1 : step, 0), held);
    sendMouse(&row, QEvent::MouseMove, start + QPoint(step + 4, 0), held); // one drag per press only
    sendMouse(&row, QEvent::MouseButtonRelease, start, Qt::NoButton);

    QCOMPARE(log.count, drags);
    if (drags == 0)
        return;
    QCOMPARE(log.text, QStringLiteral("category-7"));
    QVERIFY(log.pixmapTransparent);
    QVERIFY(!log.pixmapSize.isEmpty());
}

void TestViewModifiers::helpTooltip_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");
    QTest::newRow("translated") << "$undo_action"
                                << "Undo";
    QTest::newRow("no text: the key") << "$skip_break_help"
                                      << "$skip_break_help";
}

void TestViewModifiers::helpTooltip()
{
    QFETCH(QString, key);
    QFETCH(QString, shown);
    QWidget button;
    maybeShowHelpTooltip(&button, key);
    QCOMPARE(button.toolTip(), shown);
}

void TestViewModifiers::headerCentresBothLines()
{
    QFETCH(Appearance, appearance);
    QWidget* header = Header(QStringLiteral("$session_paused"), QStringLiteral("$no_timer_running"));
    test::Backdrop backdrop(header, 0, 400);
    grabView(backdrop, appearance);
    saveScreenshot(backdrop, QStringLiteral("header"));

    const QList<ui::Text*> lines = header->findChildren<ui::Text*>();
    QCOMPARE(lines.size(), 2);
    // Children are found in the order they were added, so the small line must be created before
    // the title for these indexes to hold.
    ui::Text* small = lines.at(0);
    ui::Text* title = lines.at(1);
    QCOMPARE(small->text(), QStringLiteral("Session paused"));
    QCOMPARE(small->textStyle(), descriptionStyle());
    QCOMPARE(title->text(), QStringLiteral("No timer running"));
    QCOMPARE(title->textStyle(), titleStyle());
    QCOMPARE(header->width(), 400);
    // Lines of equal width would share a centre even when aligned left, so the centring check
    // below means something only if the widths differ.
    QVERIFY(small->width() < title->width());
    for (ui::Text* line : lines)
        QVERIFY2(std::abs(line->geometry().center().x() - 200) <= 1, qPrintable(line->text()));
    QCOMPARE(small->geometry().top(), 0);
    QCOMPARE(title->geometry().top(), small->geometry().bottom() + 1 + 8);
}

QTEST_MAIN(TestViewModifiers)
#include "test_viewmodifiers.moc"
