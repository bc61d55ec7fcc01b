/*
 * Tests a dropdown menu row: where its parts lie, how its highlight follows the pointer, that a
 * click runs the action, and how it looks. The layout is checked through a plain function that
 * needs no widget. Animated tests use a virtual clock that they advance by hand, so fades are
 * measured at exact times without waiting. Hover events are made by hand too, so the real pointer
 * plays no part in those checks.
 */
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/ListItemDropdown.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "ViewFixtures.h"

#include <QHoverEvent>
#include <QTest>
#include <QVBoxLayout>

using namespace kairu;
using namespace std::chrono_literals;
using ui::Appearance;

namespace {

// Makes an enter event that moves from outside to inside, or a leave event that moves the other
// way. sendEvent delivers it before returning, so the caller can check the row on the next line.
void sendHover(QWidget* widget, QEvent::Type type)
{
    const QPointF inside(10, 10);
    const QPointF outside(-10, -10);
    const bool entering = type == QEvent::HoverEnter;
    QHoverEvent event(type, entering ? inside : outside, widget->mapToGlobal(inside),
                      entering ? outside : inside);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestListItemDropdown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        // The rows are given text keys such as "$undo_action", so the translations are installed
        // before the first row is built.
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void geometry_data();
    void geometry();
    void highlightFollowsThePointer_data();
    void highlightFollowsThePointer();
    void clickAnywhereRunsTheAction_data();
    void clickAnywhereRunsTheAction();
    void pressShrinksTheRow();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

void TestListItemDropdown::geometry_data()
{
    QTest::addColumn<QSizeF>("box");
    QTest::addColumn<QRectF>("highlight");
    QTest::addColumn<QRectF>("label");
    QTest::newRow("row") << QSizeF(240, 28) << QRectF(0, 0, 240, 28) << QRectF(90, 6, 60, 16);
    // The highlight stays 28 high and is centred: (40 - 28) / 2 = 6. The label is centred in the
    // same way, with (240 - 60) / 2 = 90 across and (40 - 16) / 2 = 12 down.
    QTest::newRow("taller box") << QSizeF(240, 40) << QRectF(0, 6, 240, 28) << QRectF(90, 12, 60, 16);
}

void TestListItemDropdown::geometry()
{
    QFETCH(QSizeF, box);
    QFETCH(QRectF, highlight);
    QFETCH(QRectF, label);
    const ListItemDropdownGeometry g = listItemDropdownGeometry(box, QSizeF(60, 16));
    QCOMPARE(g.highlight, highlight);
    QCOMPARE(g.label, label);
    // The hit area is the full box, so the strips above and below the highlight of a taller row
    // take clicks too.
    QCOMPARE(g.hitArea, QRectF(QPointF(), box));
}

void TestListItemDropdown::highlightFollowsThePointer_data()
{
    QTest::addColumn<bool>("disableAnimation");
    QTest::addColumn<double>(
        "halfway"); // the highlight about half way, 80 ms (five frames) after the pointer left
    QTest::newRow("animation on: fades") << false << 0.5;
    QTest::newRow("animation off: at once") << true << 0.0;
}

void TestListItemDropdown::highlightFollowsThePointer()
{
    QFETCH(bool, disableAnimation);
    QFETCH(double, halfway);
    test::VirtualAnimator time(disableAnimation);
    // The last argument starts the row as hovered, with the highlight fully on before any time has
    // passed.
    ListItemDropdown row(
        time.animator, QStringLiteral("$undo_action"), [] {}, true);
    QVERIFY(row.isHovered());
    QCOMPARE(row.highlightOpacity(), 1.0);

    sendHover(&row, QEvent::HoverLeave);
    QVERIFY(!row.isHovered());
    time.scheduler.advance(80ms);
    // 80 ms is a little over half of the 0.15 s fade, so the value only has to lie within 0.1 of
    // the expected one. Without animation it must already be near 0.
    QVERIFY2(std::abs(row.highlightOpacity() - halfway) < 0.1,
             qPrintable(QString::number(row.highlightOpacity())));
    time.scheduler.advance(80ms); // the first frame past 0.15 s
    QCOMPARE(row.highlightOpacity(), 0.0);
    // With the fade over, no frame may stay scheduled; otherwise an idle row would go on using the
    // clock.
    QCOMPARE(time.scheduler.pendingCount(), 0);

    sendHover(&row, QEvent::HoverEnter);
    time.scheduler.advance(160ms);
    QCOMPARE(row.highlightOpacity(), 1.0);
}

void TestListItemDropdown::clickAnywhereRunsTheAction_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::newRow("left margin") << QPoint(3, 14);
    QTest::newRow("on the label") << QPoint(150, 14);
    // The row is 300 by 28, so this point is in its last line of pixels, far from the centred
    // label.
    QTest::newRow("right margin, bottom edge") << QPoint(296, 27);
}

void TestListItemDropdown::clickAnywhereRunsTheAction()
{
    QFETCH(QPoint, at);
    test::VirtualAnimator time;
    int clicks = 0;
    ListItemDropdown row(time.animator, QStringLiteral("$undo_action"), [&clicks] { ++clicks; });
    row.resize(300, 28);
    QTest::mouseClick(&row, Qt::LeftButton, {}, at);
    QCOMPARE(clicks, 1);
    // A click leaves the highlight to the pointer.
    QCOMPARE(row.highlightOpacity(), 0.0);
}

void TestListItemDropdown::pressShrinksTheRow()
{
    test::VirtualAnimator time;
    ListItemDropdown row(time.animator, QStringLiteral("$undo_action"), [] {});
    row.resize(300, 28);
    QTest::mousePress(&row, Qt::LeftButton, {}, QPoint(10, 10));
    // No virtual time is advanced between the press and this check, so the smaller scale must
    // apply at once. The same holds for the return to 1.0 after the release.
    QCOMPARE(ui::layer(&row)->state().scale, ui::Pressable::pressedScale);
    QTest::mouseRelease(&row, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(ui::layer(&row)->state().scale, 1.0);
}

void TestListItemDropdown::screenshots()
{
    QFETCH(Appearance, appearance);
    test::VirtualAnimator time;
    auto* menu = new QWidget;
    auto* column = new QVBoxLayout(menu);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* hovered = new ListItemDropdown(
        time.animator, QStringLiteral("$session_paused"), [] {}, true);
    auto* plain = new ListItemDropdown(time.animator, QStringLiteral("$break_started"), [] {});
    column->addWidget(hovered);
    column->addWidget(plain);
    test::Backdrop backdrop(menu, 8, 240);
    const QImage image = grabView(backdrop, appearance);
    saveScreenshot(backdrop, QStringLiteral("hovered-and-plain"));

    // The menu is inset by 8 on both sides of a width of 240, which leaves 224. The second row
    // follows without a gap at 8 + 28 = 36.
    QCOMPARE(QRect(hovered->mapTo(&backdrop, QPoint()), hovered->size()), QRect(8, 8, 224, 28));
    QCOMPARE(QRect(plain->mapTo(&backdrop, QPoint()), plain->size()), QRect(8, 36, 224, 28));
    const QColor highlight = ui::color(DSHighlight(), &backdrop);
    const QColor background = ui::color(DSBackground(), &backdrop);
    // The margin points lie 6 in from the left and half way down their rows: 8 + 14 = 22 and 36 +
    // 14 = 50. At (8, 8) the rounded corner is cut away, so the background shows although that row
    // is highlighted.
    QCOMPARE(checkPixels(image, {{"hovered row's margin", {14, 22}, highlight},
                                 {"hovered row's rounded corner", {8, 8}, background},
                                 {"plain row's margin", {14, 50}, background}}),
             QString());
    // The label is drawn in the middle of its row.
    QVERIFY(findColor(image, QRect(100, 40, 40, 20), ui::color(DSBlack(), &backdrop), 40));
}

// Defines main() for this test program. The include below brings in the meta-object code for the
// class, which has no header of its own.
QTEST_MAIN(TestListItemDropdown)
#include "test_listitemdropdown.moc"
