/*
 * Lays form rows out at a fixed width and checks their heights, the column their content starts in
 * and the divider along the bottom. The tests share a control of known size and a helper that
 * settles a row's layout, so expected heights can be worked out from the content and the room
 * around it. Font-dependent heights are measured from the row itself. A toggled row is compared
 * pixel by pixel with an ordinary one, and the last test looks for the label's colour in a
 * rendered form.
 */
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/DSToggle.h"
#include "gui/design/Divider.h"
#include "gui/design/FormItem.h"
#include "gui/design/ToggledFormItem.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "ControlFixture.h"
#include "ViewFixtures.h"

#include <QTest>
#include <QVBoxLayout>

using namespace kairu;
using ui::Appearance;

namespace {

constexpr int rowWidth = 320;
constexpr int contentHeight = 20;

// The size is fixed, so a row cannot stretch or squeeze the control and its height enters the sums
// below as exactly 20. It has no parent until a row takes it in.
QWidget* control()
{
    auto* content = new QWidget;
    content->setFixedSize(100, contentHeight);
    return content;
}

// The row laid out at its own height in a fixed width.
void layOut(QWidget& row)
{
    // Shown, so that nested layouts hear of their sizes too; a child added since shows on the next turn.
    row.show();
    QCoreApplication::sendPostedEvents();
    // The width is set before sizeHint() is read for the height, and activate() then places the
    // children at once instead of on a later event. Geometry read after this helper is current;
    // after changing a row, call it again.
    row.setFixedWidth(rowWidth);
    row.resize(rowWidth, row.sizeHint().height());
    row.layout()->activate();
    QCoreApplication::sendPostedEvents();
}

} // namespace

class TestFormItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void heights_data();
    void heights();
    void contentLinesUpAcrossRows();
    void dividerComesAndGoes();
    void toggledRowLooksLikeAFixedRow();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

void TestFormItem::heights_data()
{
    QTest::addColumn<bool>("fixedHeight");
    QTest::addColumn<std::optional<QString>>("subtitle");
    QTest::addColumn<bool>("withDivider");
    QTest::addColumn<int>("height"); // -1: the content, the subtitle and the room around them
    // No subtitle and an empty one are different cases: none is an empty optional, while emptyKey
    // is an optional that holds an empty string.
    const std::optional<QString> none;
    const std::optional<QString> subtitle = QStringLiteral("$session");
    const std::optional<QString> emptyKey = QString();
    // 8 points of room above and below the line.
    QTest::newRow("content height") << false << none << false << contentHeight + 16;
    // The divider adds its own point here: 20 of content, 16 of room and 1 of line make 37.
    QTest::newRow("content height and divider") << false << none << true << contentHeight + 17;
    QTest::newRow("fixed") << true << none << false << 44;
    // With a fixed height the divider takes its point from inside the row, so the height stays 44
    // and not 45.
    QTest::newRow("fixed, divider inside") << true << none << true << 44;
    QTest::newRow("fixed with a subtitle grows") << true << subtitle << false << -1;
    QTest::newRow("fixed with the empty subtitle: no line, no fixed height")
        << true << emptyKey << false << contentHeight + 16;
    QTest::newRow("subtitle") << false << subtitle << false << -1;
}

void TestFormItem::heights()
{
    QFETCH(bool, fixedHeight);
    QFETCH(std::optional<QString>, subtitle);
    QFETCH(bool, withDivider);
    QFETCH(int, height);
    QWidget* content = control();
    FormItem row({QStringLiteral("$session"), subtitle, fixedHeight, withDivider}, content);
    layOut(row);
    const QList<ui::Text*> texts = row.findChildren<ui::Text*>();
    // An empty subtitle must create no text at all, so only the label is found.
    const qsizetype lines = subtitle && !subtitle->isEmpty() ? 2 : 1;
    QCOMPARE(texts.size(), lines);
    if (height < 0) {
        // The subtitle is the last text found, after the label. Its height depends on the font, so
        // the expected row height is built from the measured line.
        const ui::Text* line = texts.last();
        // QRect::bottom() is the last row inside the rectangle, so the first free one is a point
        // further down.
        QVERIFY(line->y() >= content->geometry().bottom() + 1);
        height = contentHeight + FormItem::subtitleSpacing + line->height() + 16;
    }
    QCOMPARE(row.height(), height);
    // (44 - 20) / 2 puts the content 12 points from the top. Rows with a divider or a subtitle are
    // left out, as they share the height with another part.
    if (fixedHeight && !withDivider && !subtitle)
        QCOMPARE(content->y(), (44 - contentHeight) / 2); // centred
    if (withDivider) {
        const Divider* divider = row.findChild<Divider*>();
        QVERIFY(divider);
        // The divider spans the whole row without padding and lies on its last point: in a 44-high
        // row, at y 43.
        QCOMPARE(divider->geometry(), QRect(0, row.height() - 1, rowWidth, 1));
    }
}

void TestFormItem::contentLinesUpAcrossRows()
{
    QWidget* shortContent = control();
    QWidget* longContent = control();
    FormItem shortRow({QStringLiteral("$session")}, shortContent);
    FormItem longRow({QStringLiteral("$a_label_far_too_long_for_its_column")}, longContent);
    layOut(shortRow);
    layOut(longRow);
    // The content starts after the padding, the label's column and the gap, however long the label
    // is, so controls in stacked rows line up.
    const int column = FormItem::horizontalPadding + FormItem::labelWidth + FormItem::labelGap;
    QCOMPARE(shortContent->x(), column);
    QCOMPARE(longContent->x(), column);
    // The long label is cut to one line in its column.
    const ui::Text* label = longRow.findChild<ui::Text*>();
    QCOMPARE(label->width(), FormItem::labelWidth);
    // The short label is one line high, so equal heights mean the long one did not wrap.
    QCOMPARE(label->height(), shortRow.findChild<ui::Text*>()->height());
}

void TestFormItem::dividerComesAndGoes()
{
    FormItem row({QStringLiteral("$session")}, control());
    layOut(row);
    const int without = row.height();
    row.setWithDivider(true);
    // layOut() has resized the row to its earlier hint, so it has to run again after each change
    // for the new height to show.
    layOut(row);
    QCOMPARE(row.height(), without + 1);
    row.setWithDivider(false);
    layOut(row);
    QCOMPARE(row.height(), without);
    // A divider that was merely hidden would still be found; it must no longer belong to the row.
    QVERIFY(!row.findChild<Divider*>());
}

void TestFormItem::toggledRowLooksLikeAFixedRow()
{
    int runs = 0;
    ToggledFormItem toggled(
        QStringLiteral("$session"), QStringLiteral("kept"), true, [&] { ++runs; }, control());
    // The two last values ask for the fixed height and the divider. Equal images therefore show
    // that a toggled row has both.
    FormItem plain({QStringLiteral("$session"), std::nullopt, true, true}, control());
    layOut(toggled);
    layOut(plain);
    QCOMPARE(grabView(toggled, Appearance::light), grabView(plain, Appearance::light));
    QCOMPARE(toggled.value(), QStringLiteral("kept"));
    // Building, laying out and drawing the row must not run its callback.
    QCOMPARE(runs, 0);
}

void TestFormItem::screenshots()
{
    QFETCH(Appearance, appearance);
    // The toggle works with the theme, the animator and the bool, so they are declared before the
    // backdrop and outlive it.
    test::ThemeFixture theme;
    test::VirtualAnimator time;
    bool on = true;
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* toggle =
        new DSToggle(time.animator, *theme.theme, QStringLiteral("$session"), ui::Binding<bool>::to(on));
    auto* toggleRow = new ToggledFormItem(
        QStringLiteral("$session"), {}, true, [] {}, toggle);
    ui::TextStyle value;
    value.size = 14;
    value.color = DSBlack();
    auto* textRow =
        new FormItem({QStringLiteral("$break_started"), QStringLiteral("$whats_your_focus"), false, true},
                     new ui::Text(QStringLiteral("Writing"), value));
    column->addWidget(toggleRow);
    column->addWidget(textRow);
    form->setFixedWidth(rowWidth);
    test::Backdrop backdrop(form, 0);
    const QImage image = grabView(backdrop, appearance);
    saveScreenshot(backdrop, QStringLiteral("toggle-row-and-subtitle-row"));
    // The label is grey, in the column at the leading edge.
    const ui::Text* label = toggleRow->findChild<ui::Text*>();
    QVERIFY(findColor(image, QRect(label->mapTo(&backdrop, QPoint()), label->size()),
                      ui::color(DSGray(), &backdrop), 40));
    // The row shows its title translated and in capitals. Comparing with the translated string
    // keeps the check independent of the language.
    QCOMPARE(label->text(), localizedString(QStringLiteral("$session")).toUpper());
}

QTEST_MAIN(TestFormItem)
#include "test_formitem.moc"
