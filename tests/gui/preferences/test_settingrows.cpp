/*
 * Checks the rows, groups, accordions, shells and pages that a settings window is built from, by
 * their geometry, their colours and their response to the pointer and keys. A test builds a
 * widget, lays it out or shows it in a host window, drives it with synthetic input and then
 * compares measured positions, model values or grabbed pixels with expected ones. Fades run on a
 * hand-driven clock, so a test must advance the time before it reads a half-way or final state.
 * Tests named with _data feed their namesake, which runs once per table row. Pages also need an
 * app state and a window observer, which a small fixture supplies and which must outlive the page.
 */
#include "app/design/Palette.h"
#include "app/design/types/ToastQueue.h"
#include "app/main/MainWindowObserver.h"
#include "app/model/Localization.h"
#include "app/model/project/SettingColorTheme.h"
#include "app/settings/AppStateFixture.h"
#include "gui/design/AppStateAnimationSettings.h"
#include "gui/design/Divider.h"
#include "gui/design/MaybeSystemImageBadge.h"
#include "gui/design/TurningSymbol.h"
#include "gui/preferences/PreferenceLabel.h"
#include "gui/preferences/SettingAccordionGroup.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingAnyItemTypeView.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingPage.h"
#include "gui/preferences/SettingPageScrolling.h"
#include "gui/preferences/SettingPicker.h"
#include "gui/preferences/SettingShell.h"
#include "gui/preferences/SettingTextField.h"
#include "gui/preferences/SettingTextFieldInteger.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "platform/ui/TransitionSlot.h"
#include "viewtest/ViewTest.h"

#include "gui/design/ControlFixture.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>
#include <numbers>

using namespace kairu;
using namespace std::chrono_literals;
using test::resolved;
using ui::Appearance;

namespace {

// Expected trailing edges are derived from this width: with the row's 8-point margin the last
// pixel of a control lies at 360 - 1 - 8 = 351.
constexpr int rowWidth = 360;

// Comes back without a parent, so the caller must hand it to a widget that adopts it.
QWidget* fixedBox(QSize size)
{
    // A plain widget has no size hint of its own; the fixed size is what the layouts under test
    // have to respect.
    auto* box = new QWidget;
    box->setFixedSize(size);
    return box;
}

// Lays a row out without a host window. The row must have a layout, since it is used unchecked.
// The height comes from sizeHint(), which doesn't know the width, so a row with wrapping text
// needs a second resize to heightForWidth().
void layOut(QWidget& row)
{
    row.resize(rowWidth, row.sizeHint().height());
    // Shown, so that nested layouts hear of their sizes too.
    row.show();
    // Runs the outer layout at once; the posted events sent afterwards carry the layout requests
    // that nested widgets queue in the meantime. Without both, positions read next could still be
    // the old ones.
    row.layout()->activate();
    QCoreApplication::sendPostedEvents();
}

// Takes the first text found and asks for no name, so it relies on the title being found before
// the subtitle, which tests look up by its object name instead.
const ui::Text* titleOf(const QWidget& row)
{
    return row.findChild<ui::Text*>();
}

// The ancestor must really be a parent, direct or not, of the widget, as mapTo() demands. Since
// QRect::right() and bottom() name the last pixel inside, gaps between two such rectangles are
// computed as top - bottom - 1.
QRect rectIn(const QWidget* widget, const QWidget* ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint()), widget->size());
}

// A block of a given height that wraps nothing: stands for a page's group.
QWidget* block(int height)
{
    // With no width set and an Expanding policy the block takes whatever width the page's column
    // gives it, so its measured width is that of the column.
    auto* box = new QWidget;
    box->setFixedHeight(height);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return box;
}

// Green in light and blue in dark: a widget that picks the value of the wrong appearance fails the
// pixel checks instead of passing by luck.
const ui::NamedColor tint{QColor(0x2E, 0x8B, 0x57), QColor(0x1E, 0x5A, 0x9C)};
// Must stay long enough for more than three lines in a row's subtitle and two in a group's, since
// the wrapping tests count on that.
const QString longText = QStringLiteral(
    "Every session you start from a calendar event takes the event's length instead of your usual duration, "
    "so a meeting-sized block of focus ends when the block does");

// The app state and the main window's observer a settings page follows.
struct PageFixture
{
    // Stored defaults are cleared before the state is made, so that values left by an earlier test
    // can't be read into it.
    PageFixture()
    {
        test::AppStateFixture::clearDefaults();
        appState = &state.make();
    }
    // Declared ahead of the pointer below, which refers to what this fixture made. Tests create
    // the whole fixture before their page, so the page is destroyed first.
    test::AppStateFixture state;
    AppState* appState = nullptr;
    // Starts from a width of 900, so that a test can later report a narrower window and cause a
    // change.
    MainWindowObserver observer{900.0};
};

} // namespace

// The class has no fields: a test builds its own clock, state and widgets as locals, so tests can
// run alone or in another order. Locals are destroyed in reverse, which is why clocks, queues and
// bound strings are declared before the widgets that use them.
class TestSettingRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once before the tests. Translations have to be in place first, because tests
        // compare shown text with looked-up keys and with an English sentence.
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void rowHeight();
    void wrappingSubtitleGrowsTheRow();
    void shellHeight_data();
    void shellHeight();
    void look_data();
    void look();
    void lookOnScreen_data();
    void lookOnScreen();
    void itemTypeSymbol_data();
    void itemTypeSymbol();
    void badgeWithoutTintIsClear();
    void tintReturnsAfterThePointerLeaves();
    void animationSwitchIsReadAtEachReport();
    void verbatimTitlesAreNotLookedUp();
    void groupDividers_data();
    void groupDividers();
    void groupWithoutTextsDrawsOnlyItsCard();
    void groupSubtitleWrapsWithin400();
    void accordionFoldsAndUnfolds();
    void accordionStartsOpenWhenMadeAgain();
    void pageFrame_data();
    void pageFrame();
    void pagePaddingAsGiven();
    void pageFollowsAppStateAndWindow();
    void headerAndFooterStayWhileThePageScrolls();
    void indentation_data();
    void indentation();
    void hover_data();
    void hover();
    void fieldRowsPutTheFieldAtTheTrailingEdge();
    void integerRowToastsOncePerRange();
    void pickerRowKeepsThePickerNarrow();
    void screenshots_data();
    void screenshots();
    void buildingBlockScreenshots_data();
    void buildingBlockScreenshots();
};

// The item height is a floor and not a fixed size: a title alone gives exactly that height, while
// a 50-point control gives 50 + 2 * 8 = 66.
void TestSettingRows::rowHeight()
{
    test::VirtualAnimator time;
    SettingAnyItem low(time.animator, {.title = QStringLiteral("$session")});
    layOut(low);
    QCOMPARE(low.height(), SettingAnyItem::itemHeight);
    // A taller control makes a taller row: its height and the 8-point margin above and below.
    SettingAnyItem tall(time.animator, {.title = QStringLiteral("$session"), .content = fixedBox({40, 50})});
    layOut(tall);
    QCOMPARE(tall.height(), 50 + 2 * SettingAnyItem::itemPadding);
}

void TestSettingRows::indentation_data()
{
    // The title starts at the 8-point margin plus 8 for each level above zero, so level 3 gives 8
    // + 3 * 8 = 32. Negative levels count as zero and must not pull the title out of the row.
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("titleX");
    QTest::newRow("none") << 0 << 8;
    QTest::newRow("minus one") << -1 << 8;
    QTest::newRow("below none") << -2 << 8;
    QTest::newRow("one") << 1 << 16;
    QTest::newRow("three") << 3 << 32;
}

void TestSettingRows::indentation()
{
    QFETCH(int, level);
    QFETCH(int, titleX);
    test::VirtualAnimator time;
    SettingAnyItem row(time.animator, {.title = QStringLiteral("$session"), .indentation = level});
    layOut(row);
    QCOMPARE(titleOf(row)->mapTo(&row, QPoint()).x(), titleX);
    // The blank block is one step short of the level; none at all at level 0 or below.
    auto* indent = row.findChild<QWidget*>(QStringLiteral("indentation"));
    // At level 1 the block exists but is 0 wide: the title still moves from 8 to 16, so that one
    // step comes from outside the block. Level 3 has a block of 16, which with the margin and the
    // same step makes 32.
    QCOMPARE(indent != nullptr, level > 0);
    if (indent)
        QCOMPARE(indent->width(), (level - 1) * 8);
}

void TestSettingRows::hover_data()
{
    QTest::addColumn<bool>("withHover");
    QTest::addColumn<bool>("disableAnimation");
    // Levels run from 0 to 1. After five frames an animated fade is about half done, a fade with
    // animation off is already at its end, and a row that doesn't follow the pointer stays at 0.
    QTest::addColumn<double>("levelAfterFiveFrames");
    QTest::newRow("hover, animated") << true << false << 0.5;
    QTest::newRow("hover, animation off") << true << true << 1.0;
    QTest::newRow("no hover") << false << false << 0.0;
}

void TestSettingRows::hover()
{
    QFETCH(bool, withHover);
    QFETCH(bool, disableAnimation);
    QFETCH(double, levelAfterFiveFrames);
    // The flag is fixed for the life of this animator; a switch that changes while the row exists
    // is covered by animationSwitchIsReadAtEachReport.
    test::VirtualAnimator time(disableAnimation);
    test::Host host(QSize(rowWidth + 40, 100));
    auto* row = host.place(
        new SettingAnyItem(time.animator, {.title = QStringLiteral("$session"), .withHover = withHover}),
        QPoint(20, 20), QSize(rowWidth, 40));
    QVERIFY(host.showExposed());
    // Parks the pointer in the host's corner, outside the row, so that the later move is a true
    // entry whatever the position was before.
    host.pointTo({1, 1});
    // Inside the row's margin, outside its line: not over the row yet.
    host.pointTo(row->geometry().topLeft() + QPoint(100, 3));
    QVERIFY(!row->isHovered());
    host.pointTo(row->geometry().center());
    QCOMPARE(row->isHovered(), withHover);
    // Five frames of 16 ms. The check allows 0.15 either way, because the exact value depends on
    // the curve of the fade and not just on its length.
    time.scheduler.advance(80ms);
    QVERIFY2(std::abs(row->hoverLevel() - levelAfterFiveFrames) < 0.15,
             qPrintable(QString::number(row->hoverLevel())));
    // Brings the total to 280 ms, by which time the fade has ended and the fill can be compared
    // with a pure colour.
    time.scheduler.advance(200ms);
    const QColor expected = withHover ? ui::color(DSAccent(), &host) : ui::color(DSBackground(), &host);
    // The probe lies 60 points right of the centre, clear of the title, so it hits the fill and no
    // glyph. checkPixels answers in text and an empty answer means a match, so a failed comparison
    // prints what was found.
    QCOMPARE(checkPixels(grabView(host, Appearance::light),
                         {{"row", row->geometry().center() + QPoint(60, 0), expected}}),
             QString());
}

void TestSettingRows::fieldRowsPutTheFieldAtTheTrailingEdge()
{
    test::VirtualAnimator time;
    // Bound by reference, so the string has to outlive the row; being declared before it is
    // enough.
    QString text = QStringLiteral("work");
    SettingTextField row(time.animator,
                         {.text = ui::Binding<QString>::to(text), .title = QStringLiteral("$session")});
    layOut(row);
    QCOMPARE(titleOf(row)->mapTo(&row, QPoint()).x(), SettingAnyItem::itemPadding);
    // Maps the field's last pixel column, hence width - 1, which must land at 360 - 1 - 8 = 351 in
    // the row.
    QCOMPARE(row.field()->mapTo(&row, QPoint(row.field()->width() - 1, 0)).x(),
             rowWidth - 1 - SettingAnyItem::itemPadding);
    // Typing goes through the real line edit and comes back through the binding. The letter is
    // expected after \"work\", so the cursor has to start at the end of the text.
    QTest::keyClicks(row.field()->lineEdit(), QStringLiteral("s"));
    QCOMPARE(text, QStringLiteral("works"));
}

void TestSettingRows::integerRowToastsOncePerRange()
{
    test::VirtualAnimator time;
    ToastQueue queue(time.scheduler);
    QString text = QStringLiteral("60");
    qint64 value = 0;
    DSTextFieldInteger::Params field;
    field.title = QStringLiteral("$session");
    field.text = ui::Binding<QString>::to(text);
    // The range comes first, then the callback for the value, then the value handed over when the
    // text is no acceptable number. The callback writes to a local by reference, so that local is
    // declared before the row.
    field.integerParams = {{1, 120}, [&](qint64 v) { value = v; }, 25};
    SettingTextFieldInteger row(time.animator, std::move(field), queue);
    QLineEdit* edit = row.field()->field()->lineEdit();
    edit->setFocus();
    // Puts the cursor behind \"60\" without selecting anything; otherwise the keys could replace
    // the text, and 600 and 6000 would not come about.
    edit->end(false);
    // Three violations of one range while its toast waits: 600, 6000, then no number at all.
    QTest::keyClicks(edit, QStringLiteral("0"));
    QTest::keyClicks(edit, QStringLiteral("0"));
    QTest::keyClicks(edit, QStringLiteral("x"));
    // The last text, \"6000x\", is no number, so the callback has received the fallback 25 and
    // neither the 60 typed at the start nor 6000.
    QCOMPARE(value, qint64(25));
    QVERIFY(!queue.messages().isEmpty());
    QSet<QString> messages;
    // A range toast consists of its message alone, with no title and no action to press.
    for (const ToastMessage& toast : queue.messages()) {
        messages.insert(toast.message.text());
        QCOMPARE(toast.title, std::nullopt);
        QVERIFY(!toast.action);
    }
    // One toast: the queue drops a message equal to one it holds.
    QCOMPARE(messages, QSet<QString>{QStringLiteral("Acceptable range is between 1 and 120")});
}

void TestSettingRows::pickerRowKeepsThePickerNarrow()
{
    test::VirtualAnimator time;
    QString selection = QStringLiteral("system");
    // The bound string is one of the option keys themselves and the label function returns the key
    // unchanged, so the selection can be checked by its place in the list.
    SettingPicker row(time.animator, DSPicker::Params<QString>{QStringLiteral("$session"),
                                                               ui::Binding<QString>::to(selection),
                                                               {"light", "dark", "system"},
                                                               [](const QString& key) { return key; },
                                                               PickerStyle::Segmented});
    layOut(row);
    const QRect picker(row.picker()->mapTo(&row, QPoint()), row.picker()->size());
    QVERIFY(picker.width() <= SettingPicker::pickerMaxWidth);
    // A cap on the width alone would also hold for a picker in the middle of the row, so its last
    // pixel is checked too: 360 - 1 - 8 = 351.
    QCOMPARE(picker.right(), rowWidth - 1 - SettingAnyItem::itemPadding);
    // \"system\" is the third option, so the index counted from zero is 2.
    QCOMPARE(row.picker()->shownIndex(), 2);
}

void TestSettingRows::screenshots_data()
{
    QTest::addColumn<Appearance>("appearance");
    QTest::newRow("light") << Appearance::light;
    QTest::newRow("dark") << Appearance::dark;
}

void TestSettingRows::screenshots()
{
    QFETCH(Appearance, appearance);
    test::VirtualAnimator time;
    ToastQueue queue(time.scheduler);
    QString name = QStringLiteral("Deep work");
    QString minutes = QStringLiteral("25");
    int choice = 1;
    // Starts without height, since the rows must be in the column before its height is known; the
    // host is resized once that is done.
    test::Host host(QSize(rowWidth + 24, 0));
    // The column is a child of the host but in no layout of it, so it has to be placed by hand
    // below. Rows added to its layout become its children, which is how they are found again
    // later.
    auto* column = new QWidget(&host);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new SettingAnyItem(time.animator, {.title = QStringLiteral("$session"),
                                                         .subtitle = QStringLiteral("$whats_your_focus"),
                                                         .systemName = QStringLiteral("slider.horizontal.3"),
                                                         .tintColor = DSBlack(),
                                                         .indentation = 1}));
    layout->addWidget(new SettingTextField(time.animator, {.text = ui::Binding<QString>::to(name),
                                                           .title = QStringLiteral("$whats_your_focus")}));
    // Filled step by step and then moved into the row, so it must not be read again after that.
    DSTextFieldInteger::Params integer;
    integer.title = QStringLiteral("$break_started");
    integer.text = ui::Binding<QString>::to(minutes);
    // No callback is given: this row is only looked at, and nothing types into it.
    integer.integerParams = {{1, 120}, {}, 25};
    layout->addWidget(new SettingTextFieldInteger(time.animator, std::move(integer), queue));
    // The options are plain numbers and the labels are computed from them: 0, 1 and 2 read 5, 10
    // and 15. Choice 1 therefore shows 10 as selected.
    layout->addWidget(new SettingPicker(
        time.animator, DSPicker::Params<int>{QStringLiteral("$session"),
                                             ui::Binding<int>::to(choice),
                                             {0, 1, 2},
                                             [](const int& i) { return QString::number(i * 5 + 5); },
                                             PickerStyle::Segmented}));
    // Leaves 12 points free on all four sides; the host then grows by 24 in both directions to
    // match.
    column->setGeometry(12, 12, rowWidth, column->sizeHint().height());
    host.resize(rowWidth + 24, column->height() + 24);
    const QImage image = grabView(host, appearance);
    saveScreenshot(host, QStringLiteral("rows"));
    // Every row shows its title and its control whole.
    const QList<SettingAnyItem*> rows = column->findChildren<SettingAnyItem*>();
    // The field, integer and picker rows are found as SettingAnyItem too, so the checks in the
    // loop cover the four rows alike.
    QCOMPARE(rows.size(), 4);
    for (SettingAnyItem* row : rows) {
        QVERIFY(row->height() >= SettingAnyItem::itemHeight);
        const ui::Text* title = titleOf(*row);
        QVERIFY(title->height() >= title->sizeHint().height());
        // A row without a control has null content, as the first one here does, and passes. For
        // the others the minimum size hint is the least height at which the control isn't cut off.
        QVERIFY(row->content() == nullptr ||
                row->content()->height() >= row->content()->minimumSizeHint().height());
    }
    // Sizes alone don't prove that anything was painted, so the foreground colour is searched for
    // within the title of the last row.
    QVERIFY(findColor(image,
                      QRect(titleOf(*rows.last())->mapTo(&host, QPoint()), titleOf(*rows.last())->size()),
                      ui::color(DSForeground(), &host), 60));
}

void TestSettingRows::wrappingSubtitleGrowsTheRow()
{
    test::VirtualAnimator time;
    SettingAnyItem row(time.animator,
                       {.title = QStringLiteral("$session"), .subtitle = DisplayText::verbatim(longText)});
    layOut(row);
    // The first layout used a height that ignores wrapping. The width is now known, so the row
    // gets the height it needs for that width, and the posted events pass it on to the subtitle.
    row.resize(rowWidth, row.heightForWidth(rowWidth));
    QCoreApplication::sendPostedEvents();
    auto* subtitle = row.findChild<ui::Text*>(QStringLiteral("subtitle"));
    QVERIFY(subtitle);
    QVERIFY(subtitle->width() <= SettingAnyItem::subtitleWidth);
    // Three lines or more: the row is as tall as its text needs, margins included.
    QVERIFY2(subtitle->height() > 3 * 11, qPrintable(QString::number(subtitle->height())));
    // Equality matters here: a smaller height would cut off a line and a larger one would leave a
    // hole below the text.
    QCOMPARE(subtitle->height(), subtitle->heightForWidth(subtitle->width()));
    // Adds up the parts from top to bottom: margin, title, spacing, subtitle, margin. It is a
    // lower bound, as the row may be taller than its text.
    QVERIFY(row.height() >= titleOf(row)->height() + SettingAnyItem::titleSpacing + subtitle->height() +
                                2 * SettingAnyItem::itemPadding);
    QVERIFY(row.height() > SettingAnyItem::itemHeight);
}

void TestSettingRows::shellHeight_data()
{
    // The fill is the content plus 8 points above and below: 10 gives 26 and 60 gives 76. A fixed
    // shell stays 40 high even when the fill is larger, while a flexible one takes the larger of
    // 40 and the fill, so 76 for tall content.
    QTest::addColumn<bool>("flexible");
    QTest::addColumn<int>("contentHeight");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("fillHeight");
    QTest::newRow("fixed, short content") << false << 10 << 40 << 26;
    QTest::newRow("fixed, tall content") << false << 60 << 40 << 76;
    QTest::newRow("flexible, short content") << true << 10 << 40 << 26;
    QTest::newRow("flexible, tall content") << true << 60 << 76 << 76;
}

void TestSettingRows::shellHeight()
{
    QFETCH(bool, flexible);
    QFETCH(int, contentHeight);
    QFETCH(int, height);
    QFETCH(int, fillHeight);
    auto* content = new QWidget;
    content->setFixedHeight(contentHeight);
    test::Host host(QSize(rowWidth, 200));
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* shell = new SettingShell(tint, flexible, content);
    column->addWidget(shell);
    // Takes up the rest of the 200-point host. Without it the layout could stretch the shell, and
    // its height would say nothing about the shell's own wish.
    column->addStretch(1);
    QVERIFY(host.showExposed());
    QCOMPARE(shell->height(), height);
    // The fill is the content with its margin, centred in the row's height.
    QCOMPARE(shell->fillRect().height(), qreal(fillHeight));
    // Compared in floating point: the centre of a QRect 40 high is rounded to 19, whereas QRectF
    // gives 20. For fixed, tall content the fill reaches 18 points beyond the shell on either
    // side, yet keeps this centre.
    QCOMPARE(shell->fillRect().center().y(), QRectF(shell->rect()).center().y());
    QCOMPARE(rectIn(content, shell).left(), SettingShell::itemPadding);
    // Background shows above the fill only when the fill is shorter than the shell. With 26 in 40
    // there are 7 free points at the top, so a probe at y = 1 is outside the fill.
    if (fillHeight < height) {
        const QImage image = grabView(host, Appearance::light);
        QCOMPARE(checkPixels(image, {{"fill", QPoint(rowWidth / 2, height / 2), tint.light},
                                     {"above the fill", QPoint(rowWidth / 2, 1), DSBackground().light}}),
                 QString());
    }
}

void TestSettingRows::look_data()
{
    QTest::addColumn<SettingItemVariant>("variant");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<bool>("tinted");
    // A name for the expected fill, turned into a colour in look(). The rows spell out the
    // precedence: selected beats hovered, hovered beats the tint, and with none of them there is
    // no fill.
    QTest::addColumn<QString>("background");
    const auto base = SettingItemVariant::Base;
    const auto selected = SettingItemVariant::Selected;
    QTest::newRow("rest") << base << false << false << "clear";
    QTest::newRow("rest, tinted") << base << false << true << "tint";
    QTest::newRow("hovered") << base << true << false << "accent";
    QTest::newRow("hovered, tinted") << base << true << true << "accent";
    QTest::newRow("selected") << selected << false << false << "active";
    QTest::newRow("selected, hovered, tinted") << selected << true << true << "active";
}

// Tests the pure choice of colours, without a widget; lookOnScreen checks that the painted row
// follows it.
void TestSettingRows::look()
{
    QFETCH(SettingItemVariant, variant);
    QFETCH(bool, hovered);
    QFETCH(bool, tinted);
    QFETCH(QString, background);
    const ui::NamedColor active = ui::NamedColor::fixed(QColor(0xD8, 0x43, 0x43));
    const SettingAnyItemLook look =
        settingAnyItemLook(variant, hovered, tinted ? std::optional(tint) : std::nullopt, active);
    // A clear look has no background at all, which is different from one in the page's colour.
    // Asking for a name that isn't in the map gives nullopt as well, so names used in look_data
    // have to match these keys.
    const QMap<QString, std::optional<ui::NamedColor>> backgrounds{
        {"clear", std::nullopt}, {"tint", tint}, {"accent", DSAccent()}, {"active", active}};
    QCOMPARE(look.background, backgrounds.value(background));
    if (variant == SettingItemVariant::Selected) {
        QCOMPARE(look.title, ui::NamedColor::fixed(Qt::white));
        // White at 80 percent: 0.8 * 255 = 204. On the selected fill the description is the same
        // in light and dark, just as the title is.
        QCOMPARE(look.description.light, QColor(255, 255, 255, 204));
        QCOMPARE(look.description.dark, QColor(255, 255, 255, 204));
    } else {
        QCOMPARE(look.title, DSForeground());
        QCOMPARE(look.description, DSMutedForeground());
    }
}

void TestSettingRows::lookOnScreen_data()
{
    QTest::addColumn<SettingItemVariant>("variant");
    QTest::addColumn<SettingItemType>("itemType");
    // Asks a row to follow the pointer. The table shows that this matters for the Base type: page,
    // link and modal rows do so by themselves, hence \"page without hover, pointed at\" still
    // expects the accent.
    QTest::addColumn<bool>("withHover");
    QTest::addColumn<bool>("tinted");
    QTest::addColumn<bool>("pointerOver");
    QTest::addColumn<Appearance>("appearance");
    QTest::addColumn<QString>("background");
    const auto base = SettingItemVariant::Base;
    const auto selected = SettingItemVariant::Selected;
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        const char* a = appearance == Appearance::light ? "light" : "dark";
        // Returns the test row by reference so that the values can be streamed into it. The
        // appearance goes into the name because QtTest needs distinct names to run and report one
        // row alone.
        const auto row = [&](const char* name) -> QTestData& { return QTest::addRow("%s, %s", name, a); };
        row("base at rest") << base << SettingItemType::Base << false << false << false << appearance
                            << "clear";
        row("base without hover, pointed at")
            << base << SettingItemType::Base << false << false << true << appearance << "clear";
        row("base with hover, pointed at")
            << base << SettingItemType::Base << true << false << true << appearance << "accent";
        row("page without hover, pointed at")
            << base << SettingItemType::Page << false << false << true << appearance << "accent";
        row("link, tinted, at rest") << base << SettingItemType::ExternalLink << false << true << false
                                     << appearance << "tint";
        row("modal, tinted, pointed at")
            << base << SettingItemType::Modal << false << true << true << appearance << "accent";
        row("selected page, pointed at")
            << selected << SettingItemType::Page << false << true << true << appearance << "active";
        row("selected base at rest") << selected << SettingItemType::Base << false << false << false
                                     << appearance << "active";
    }
}

void TestSettingRows::lookOnScreen()
{
    QFETCH(SettingItemVariant, variant);
    QFETCH(SettingItemType, itemType);
    QFETCH(bool, withHover);
    QFETCH(bool, tinted);
    QFETCH(bool, pointerOver);
    QFETCH(Appearance, appearance);
    QFETCH(QString, background);
    test::VirtualAnimator time;
    // Supplies the theme from which the selected row takes its active colour. It is declared
    // before the host, so the row inside the host is gone before the theme is.
    test::ThemeFixture theme;
    test::Host host(QSize(rowWidth + 40, 100));
    auto* row = host.place(new SettingAnyItem(time.animator, theme.theme.get(),
                                              {.title = QStringLiteral("$session"),
                                               .subtitle = QStringLiteral("$whats_your_focus"),
                                               .backgroundTint = tinted ? std::optional(tint) : std::nullopt,
                                               .itemType = itemType,
                                               .variant = variant,
                                               .withHover = withHover}),
                           QPoint(20, 20), QSize(rowWidth, 48));
    QVERIFY(host.showExposed());
    host.pointTo({1, 1});
    if (pointerOver)
        host.pointTo(row->geometry().center());
    // Longer than the fade, so the pixels show its end and not a mixture of two colours.
    time.scheduler.advance(300ms);
    // A clear row has no fill of its own, so what is expected at the probe is the host's
    // background. The active colour is the same in both appearances and needs no resolving.
    const QMap<QString, QColor> colors{{"clear", resolved(DSBackground(), appearance)},
                                       {"tint", resolved(tint, appearance)},
                                       {"accent", resolved(DSAccent(), appearance)},
                                       {"active", QColor(0xD8, 0x43, 0x43)}};
    const QImage image = grabView(host, appearance);
    // A point of the fill between the title block and the trailing end.
    QCOMPARE(checkPixels(image, {{"fill", row->geometry().center() + QPoint(60, 0), colors[background]}}),
             QString());
    // Texts take the variant's colours; the trailing symbol the description's.
    const SettingAnyItemLook look = row->look();
    QCOMPARE(row->findChild<PreferenceLabel*>()->textStyle().color, look.title);
    QCOMPARE(row->findChild<ui::Text*>(QStringLiteral("subtitle"))->textStyle().color, look.description);
    // Rows of the Base type have no trailing symbol, so there the lookup gives null and nothing is
    // checked.
    if (auto* symbol = row->findChild<SettingAnyItemTypeView*>())
        QCOMPARE(symbol->textStyle().color, look.description);
}

void TestSettingRows::itemTypeSymbol_data()
{
    QTest::addColumn<SettingItemType>("itemType");
    QTest::addColumn<QString>("symbol");
    // An empty name stands for no symbol; the test uses it as well to decide whether the row
    // should have a symbol view and follow the pointer.
    QTest::newRow("base") << SettingItemType::Base << QString();
    QTest::newRow("page") << SettingItemType::Page << "chevron.right";
    QTest::newRow("external link") << SettingItemType::ExternalLink << "arrow.up.right";
    QTest::newRow("modal") << SettingItemType::Modal << "chevron.right.2";
}

void TestSettingRows::itemTypeSymbol()
{
    QFETCH(SettingItemType, itemType);
    QFETCH(QString, symbol);
    // The function returns an optional; value_or turns its empty case into the empty string that
    // the table uses.
    QCOMPARE(settingItemTypeSymbol(itemType).value_or(QString()), symbol);
    test::VirtualAnimator time;
    auto* control = fixedBox({30, 20});
    SettingAnyItem row(time.animator,
                       {.title = QStringLiteral("$session"), .itemType = itemType, .content = control});
    layOut(row);
    auto* view = row.findChild<SettingAnyItemTypeView*>();
    QCOMPARE(view != nullptr, !symbol.isEmpty());
    // Rows that lead somewhere follow the pointer without being asked to.
    QCOMPARE(row.tracksHover(), !symbol.isEmpty());
    if (!view)
        return;
    QCOMPARE(view->systemImage(), symbol);
    QCOMPARE(view->textStyle().size, 11.0);
    QCOMPARE(view->textStyle().weight, ui::FontWeight::medium);
    // The symbol of the table draws, at the very end of the line after the control.
    QVERIFY(ui::Icons::symbolNames().contains(symbol));
    // The control comes before the symbol, so the symbol must start to the right of the control's
    // last pixel and then end at the row's margin, at 360 - 1 - 8 = 351.
    QVERIFY(rectIn(view, &row).left() > rectIn(control, &row).right());
    QCOMPARE(rectIn(view, &row).right(), rowWidth - 1 - SettingAnyItem::itemPadding);
}

void TestSettingRows::badgeWithoutTintIsClear()
{
    test::VirtualAnimator time;
    test::Host host(QSize(rowWidth, 60));
    auto* row = host.place(new SettingAnyItem(time.animator, {.title = QStringLiteral("$session"),
                                                              .systemName = QStringLiteral("person.fill")}),
                           QPoint(0, 10), QSize(rowWidth, 40));
    QVERIFY(host.showExposed());
    auto* badge = row->findChild<MaybeSystemImageBadge*>();
    QVERIFY(badge);
    QCOMPARE(badge->systemName(), QStringLiteral("person.fill"));
    // Clear under the gradient: the corner shows the host's background through a faint white.
    const QImage image = grabView(host, Appearance::dark);
    // A little inside the badge's corner, where the badge's background shows and its centred
    // symbol does not.
    const QPoint corner = rectIn(badge, &host).topLeft() + QPoint(4, 3);
    const QColor seen = image.pixelColor(corner);
    // Judges hue and not brightness: the three channels of a grey lie close together, while a
    // tinted badge would push at least one of them more than 5 away from red.
    QVERIFY2(std::abs(seen.red() - seen.blue()) < 6 && std::abs(seen.red() - seen.green()) < 6,
             qPrintable(seen.name()));
    // The title follows the badge.
    QVERIFY(rectIn(titleOf(*row), &host).left() > rectIn(badge, &host).right());
}

void TestSettingRows::tintReturnsAfterThePointerLeaves()
{
    test::VirtualAnimator time;
    test::Host host(QSize(rowWidth + 40, 100));
    auto* row = host.place(
        new SettingAnyItem(time.animator,
                           {.title = QStringLiteral("$session"), .backgroundTint = tint, .withHover = true}),
        QPoint(20, 20), QSize(rowWidth, 40));
    QVERIFY(host.showExposed());
    const QPoint probe = row->geometry().center() + QPoint(60, 0);
    // Grabs the host anew at each call, so the three checks below see the row before, during and
    // after the hover rather than one stored picture.
    const auto colorAt = [&] { return grabView(host, Appearance::light).pixelColor(probe); };
    host.pointTo({1, 1});
    QVERIFY(colorsMatch(colorAt(), tint.light, 6));
    host.pointTo(row->geometry().center());
    time.scheduler.advance(300ms);
    QVERIFY(colorsMatch(colorAt(), DSAccent().light, 6));
    host.pointTo({1, 1});
    // Leaving is reported at once, but the colour fades back, so the time has to be advanced
    // before the tint can be probed again.
    QVERIFY(!row->isHovered());
    time.scheduler.advance(300ms);
    QVERIFY(colorsMatch(colorAt(), tint.light, 6));
}

void TestSettingRows::animationSwitchIsReadAtEachReport()
{
    // The row's fade follows the app state's switch as it is at each report, not as it was when made.
    PageFixture page;
    // Connects the animator to the live app state instead of a fixed flag. The animator is built
    // on it, so it comes first and goes last.
    const AppStateAnimationSettings settings(*page.appState);
    ManualClock clock;
    ManualScheduler scheduler(clock);
    ui::Animator animator(clock, scheduler, settings);
    test::Host host(QSize(rowWidth + 40, 100));
    auto* row =
        host.place(new SettingAnyItem(animator, {.title = QStringLiteral("$session"), .withHover = true}),
                   QPoint(20, 20), QSize(rowWidth, 40));
    QVERIFY(host.showExposed());
    host.pointTo({1, 1});
    // Animation is switched off after the row was made. The level must then jump to 1 on entry
    // with no time advanced, which a value remembered from construction would not give.
    page.appState->setDisableAnimation(true);
    host.pointTo(row->geometry().center());
    QCOMPARE(row->hoverLevel(), 1.0);
    // With animation back on, leaving starts a fade from 1. The level is still 1 as the clock
    // hasn't moved, lies in between after 80 ms and reaches 0 by 280 ms.
    page.appState->setDisableAnimation(false);
    host.pointTo({1, 1});
    QCOMPARE(row->hoverLevel(), 1.0);
    scheduler.advance(80ms);
    QVERIFY(row->hoverLevel() > 0.2 && row->hoverLevel() < 0.8);
    scheduler.advance(200ms);
    QCOMPARE(row->hoverLevel(), 0.0);
}

void TestSettingRows::verbatimTitlesAreNotLookedUp()
{
    test::VirtualAnimator time;
    SettingAnyItem keyed(time.animator, {.title = QStringLiteral("$session")});
    // The same characters as the title above, but marked verbatim: what decides about the lookup
    // is the kind of text, not the leading dollar sign.
    SettingAnyItem written(time.animator, {.title = DisplayText::verbatim(QStringLiteral("$session")),
                                           .subtitle = DisplayText::verbatim(QStringLiteral("%1 $x"))});
    QCOMPARE(titleOf(keyed)->text(), localizedString(QStringLiteral("$session")));
    // Guards the comparison before it: if the key had no translation, and the lookup gave the key
    // back, that comparison would pass without proving anything.
    QVERIFY(titleOf(keyed)->text() != QStringLiteral("$session"));
    QCOMPARE(titleOf(written)->text(), QStringLiteral("$session"));
    // A placeholder and a key-like word in verbatim text must both come through untouched.
    QCOMPARE(written.findChild<ui::Text*>(QStringLiteral("subtitle"))->text(), QStringLiteral("%1 $x"));
    // The label on its own looks its key up the same way.
    PreferenceLabel label(QStringLiteral("$session"));
    QCOMPARE(label.text(), titleOf(keyed)->text());
    QCOMPARE(label.textStyle().color, DSBlack());
    QCOMPARE(label.textStyle().size, 14.0);
}

void TestSettingRows::groupDividers_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("one row") << 1;
    QTest::newRow("two rows") << 2;
    QTest::newRow("three rows") << 3;
}

void TestSettingRows::groupDividers()
{
    QFETCH(int, rows);
    test::VirtualAnimator time;
    QList<QWidget*> items;
    // The items are made without a parent and passed to the group; the pointers stay in the list
    // so that their places can be measured while the group lives.
    for (int i = 0; i < rows; ++i)
        items << new SettingAnyItem(time.animator, {.title = QStringLiteral("$session")});
    SettingGroup group(QStringLiteral("$session"), std::nullopt, items);
    group.resize(rowWidth, group.sizeHint().height());
    group.show();
    QCoreApplication::sendPostedEvents();
    const QList<Divider*> lines = group.card()->findChildren<Divider*>();
    // Dividers stand between rows, with none above the first or below the last: three rows have
    // two and a single row has none. The search starts at the card, so lines elsewhere in the
    // group wouldn't count.
    QCOMPARE(lines.size(), rows - 1);
    for (Divider* line : lines) {
        QCOMPARE(line->height(), 1);
        QCOMPARE(line->color(), DSBorder());
    }
    // The rows fill the card inside its 4-point padding.
    QCOMPARE(rectIn(items.first(), group.card()).topLeft(), QPoint(4, 4));
    // The 4 points of padding on the left and on the right make up the 8.
    QCOMPARE(items.first()->width(), group.card()->width() - 8);
}

void TestSettingRows::groupWithoutTextsDrawsOnlyItsCard()
{
    test::VirtualAnimator time;
    SettingGroup group(std::nullopt, std::nullopt,
                       {new SettingAnyItem(time.animator, {.title = QStringLiteral("$session")})});
    group.resize(rowWidth, group.sizeHint().height());
    group.show();
    QCoreApplication::sendPostedEvents();
    // With neither title nor subtitle the card covers the group completely, so the absent texts
    // leave no spacing behind.
    QCOMPARE(group.card()->geometry(), group.rect());
    // The row's own title is a text as well and may be found; what must not exist is a text beside
    // the card.
    for (const ui::Text* text : group.findChildren<ui::Text*>())
        QVERIFY(group.card()->isAncestorOf(text));
}

void TestSettingRows::groupSubtitleWrapsWithin400()
{
    test::VirtualAnimator time;
    // Wider than the subtitle may become, so that its limit shows: the card takes the full 600
    // while the text has to wrap earlier.
    const int width = 600;
    SettingGroup group(QStringLiteral("$session"), DisplayText::verbatim(longText),
                       {new SettingAnyItem(time.animator, {.title = QStringLiteral("$session")})});
    group.resize(width, group.heightForWidth(width));
    group.show();
    QCoreApplication::sendPostedEvents();
    // Showing the group settles its nested layouts, which can change the height it asks for, so
    // the height is requested and applied once more before measuring.
    group.resize(width, group.heightForWidth(width));
    QCoreApplication::sendPostedEvents();
    // Direct children alone, which leaves out the title of the row inside the card. The two that
    // remain are told apart by their order, title first and subtitle last.
    const QList<ui::Text*> texts = group.findChildren<ui::Text*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(texts.size(), 2);
    const ui::Text* title = texts.first();
    const ui::Text* subtitle = texts.last();
    QCOMPARE(title->textStyle().size, 12.0);
    QCOMPARE(title->textStyle().weight, ui::FontWeight::medium);
    QCOMPARE(group.card()->width(), width);
    QCOMPARE(subtitle->x(), 0);
    QVERIFY(subtitle->width() <= SettingGroup::subtitleWidth);
    QVERIFY(subtitle->height() >= 2 * 11);
    QCOMPARE(subtitle->height(), subtitle->heightForWidth(subtitle->width()));
    // 4 points of the group's spacing and 4 of its own padding above it.
    QCOMPARE(subtitle->y() - group.card()->geometry().bottom() - 1, 8);
}

void TestSettingRows::accordionFoldsAndUnfolds()
{
    test::VirtualAnimator time;
    test::Host host(QSize(rowWidth + 40, 400));
    auto* content = fixedBox({100, 60});
    auto* second = fixedBox({100, 20});
    auto* group =
        host.place(new SettingAccordionGroup(time.animator, QStringLiteral("$session"), {content, second}),
                   QPoint(20, 20));
    // Measured while the group is open, so there is room for both contents before the first click
    // folds them.
    group->resize(rowWidth, group->sizeHint().height());
    QVERIFY(host.showExposed());
    QVERIFY(group->isShown());
    QVERIFY(content->isVisible());
    QCOMPARE(group->chevron()->turn(), 0.0);
    // Contents of an accordion stand 40 points apart; the - 1 again accounts for bottom() being
    // the last pixel inside.
    QCOMPARE(rectIn(second, group).top() - rectIn(content, group).bottom() - 1, 40);
    QCOMPARE(rectIn(content, group).left(), 8);
    // A click anywhere on the header, even at its far edge.
    QTest::mouseClick(group->header(), Qt::LeftButton, {}, QPoint(group->header()->width() - 3, 3));
    // State and visibility change with the click itself, without any time advanced; the chevron
    // alone takes time.
    QVERIFY(!group->isShown());
    QVERIFY(!content->isVisible());
    // The chevron turns with the default animation, to point up.
    time.scheduler.advance(64ms);
    // The turn is in radians, from 0 when open to pi when folded. After 64 ms it must be strictly
    // on its way, which an immediate jump would fail.
    QVERIFY(group->chevron()->turn() > 0.1 && group->chevron()->turn() < 3.0);
    time.scheduler.advance(200ms);
    // Compared exactly: after 264 ms the animation must have landed on its target and not merely
    // near it.
    QCOMPARE(group->chevron()->turn(), std::numbers::pi);
    QTest::mouseClick(group->header(), Qt::LeftButton, {}, QPoint(3, 3));
    time.scheduler.advance(300ms);
    QVERIFY(group->isShown());
    QVERIFY(content->isVisible());
    QCOMPARE(group->chevron()->turn(), 0.0);
}

void TestSettingRows::accordionStartsOpenWhenMadeAgain()
{
    test::VirtualAnimator time;
    // Declared before the slot that works in it, so the slot is destroyed first.
    auto slotWindow = std::make_unique<QWidget>();
    ui::TransitionSlot slot(time.animator, slotWindow.get());
    // Points to the group made last, and turns null if that group is deleted, so a stale group
    // can't be read by mistake.
    QPointer<SettingAccordionGroup> shown;
    // Builds content with a factory, which the slot calls when it needs the widget. The factory
    // captures the test's own locals by reference, not the key, so it remains valid after this
    // function returns.
    const auto content = [&](const QString& key) {
        return ui::TransitionSlot::Content{key,
                                           [&] {
                                               auto group = std::make_unique<SettingAccordionGroup>(
                                                   time.animator, QStringLiteral("$session"),
                                                   QList<QWidget*>{fixedBox({10, 10})});
                                               shown = group.get();
                                               return group;
                                           },
                                           {},
                                           {}};
    };
    slot.setContent(content(QStringLiteral("accordion")));
    shown->toggle();
    QVERIFY(!shown->isShown());
    // Taken away and put back: a new group, open again.
    slot.setContent(content(QStringLiteral("other")));
    // The other key has also made a group and left it in \"shown\", but the factory runs again for
    // this key and replaces it. The closed state lived in the old group alone, so the new one
    // starts open.
    slot.setContent(content(QStringLiteral("accordion")));
    QVERIFY(shown->isShown());
}

void TestSettingRows::pageFrame_data()
{
    QTest::addColumn<int>("paneWidth");
    QTest::addColumn<bool>("withHeader");
    QTest::addColumn<bool>("withFooter");
    // One pane narrower than the page's 520-point column, one exactly as wide and one wider, each
    // with the four combinations of header and footer: twelve rows in total.
    for (int width : {400, 520, 900}) {
        QTest::addRow("%d, bare", width) << width << false << false;
        QTest::addRow("%d, header", width) << width << true << false;
        QTest::addRow("%d, header and footer", width) << width << true << true;
        QTest::addRow("%d, footer", width) << width << false << true;
    }
}

void TestSettingRows::pageFrame()
{
    QFETCH(int, paneWidth);
    QFETCH(bool, withHeader);
    QFETCH(bool, withFooter);
    PageFixture fixture;
    auto* first = block(60);
    auto* second = block(30);
    QWidget* header = withHeader ? block(24) : nullptr;
    QWidget* footer = withFooter ? block(36) : nullptr;
    SettingPageScrolling frame(*fixture.appState, fixture.observer, header, footer, {first, second});
    frame.resize(paneWidth, 600);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QCoreApplication::sendPostedEvents();

    // The column is centred and capped at 520, with 32 points inside it on either side. A pane of
    // 900 gives (900 - 520) / 2 + 32 = 222 for the left edge and 520 - 64 = 456 for the width; a
    // pane of 400 gives 32 and 336.
    const int column = std::min(paneWidth, 520);
    const int left = (paneWidth - column) / 2 + 32;
    // The padding above the groups is 32 below a header, but 48 when the page itself begins at the
    // top.
    const int pagePadding = withHeader ? 32 : 48;
    QCOMPARE(rectIn(first, &frame).left(), left);
    QCOMPARE(first->width(), column - 64);
    QCOMPARE(rectIn(second, &frame).top() - rectIn(first, &frame).bottom() - 1, 40);
    QCOMPARE(rectIn(first, frame.page()).top(), pagePadding);
    // A lower bound, since the page may be stretched to fill the scroll area. Without a header it
    // is 48 * 2 + 60 + 40 + 30 = 226.
    QCOMPARE(frame.page()->height() >= pagePadding * 2 + 60 + 40 + 30, true);
    // One line separates the header from the page and one the footer, so their number follows the
    // parts present. The search stays with direct children, so dividers inside the page wouldn't
    // count.
    QCOMPARE(frame.findChildren<Divider*>(Qt::FindDirectChildrenOnly).size(),
             int(withHeader) + int(withFooter));
    if (header) {
        QCOMPARE(rectIn(header, &frame), QRect(left, 32, column - 64, 24));
        QCOMPARE(frame.headerPart()->height(), 32 + 24 + 32);
        // The header part is 32 + 24 + 32 = 88 high and its divider 1, so scrolling content starts
        // at 89.
        QCOMPARE(frame.scrollArea()->y(), frame.headerPart()->height() + 1);
    } else {
        QCOMPARE(frame.scrollArea()->y(), 0);
    }
    if (footer) {
        // Measured from the bottom of the 600-point frame: 24 of padding and 36 of footer put its
        // top at 540.
        QCOMPARE(rectIn(footer, &frame), QRect(left, 600 - 24 - 36, column - 64, 36));
        // The first + 1 steps from the last pixel of the scroll area to the divider, the second
        // from the divider to the footer part.
        QCOMPARE(frame.scrollArea()->geometry().bottom() + 1 + 1, frame.footerPart()->y());
    } else {
        QCOMPARE(frame.scrollArea()->geometry().bottom(), 599);
    }
}

void TestSettingRows::pagePaddingAsGiven()
{
    PageFixture fixture;
    // Zero is a padding like any other and must not be taken for a missing one; the empty optional
    // alone means the default of 48.
    for (std::optional<int> padding : {std::optional<int>(0), std::optional<int>(), std::optional<int>(12)}) {
        auto* first = block(20);
        SettingPage page(*fixture.appState, fixture.observer, {first}, padding);
        page.resize(480, page.heightForWidth(480));
        page.show();
        QCoreApplication::sendPostedEvents();
        const int expected = padding.value_or(48);
        QCOMPARE(page.verticalPadding(), expected);
        QCOMPARE(first->y(), expected);
        // The padding counts twice, above and below the 20-point block: 20 for padding 0, 44 for
        // 12 and 116 for the default.
        QCOMPARE(page.heightForWidth(480), 20 + 2 * expected);
    }
}

void TestSettingRows::pageFollowsAppStateAndWindow()
{
    PageFixture fixture;
    // A group whose height changes behind the layout's back, as one drawn from the app state would.
    class Growing : public QWidget
    {
    public:
        int tall = 20;
        QSize sizeHint() const override { return QSize(100, tall); }
    };
    auto* growing = new Growing;
    SettingPage page(*fixture.appState, fixture.observer, {growing});
    page.resize(600, 400);
    page.show();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(growing->height(), 20);
    growing->tall = 50;
    // Flips the setting instead of writing a fixed value, so it is a real change whatever the
    // default is.
    fixture.appState->setDisableAnimation(!fixture.appState->disableAnimation());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(growing->height(), 50);
    growing->tall = 70;
    // Reports a width of 500 after the 900 that the fixture began with. The second growth has to
    // come from this signal, as the app state isn't touched again.
    fixture.observer.invalidateIsIphone(500);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(growing->height(), 70);
    // Margins and width are the page's own, unchanged.
    QCOMPARE(page.columnRect(), QRect(40, 0, 520, page.columnRect().height()));
    QCOMPARE(growing->y(), 48);
}

void TestSettingRows::headerAndFooterStayWhileThePageScrolls()
{
    PageFixture fixture;
    QList<QWidget*> groups;
    for (int i = 0; i < 8; ++i)
        groups << block(80);
    auto* header = block(24);
    auto* footer = block(24);
    SettingPageScrolling frame(*fixture.appState, fixture.observer, header, footer, groups);
    frame.resize(600, 400);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QCoreApplication::sendPostedEvents();
    const QRect headerBefore = rectIn(header, &frame);
    const QRect footerBefore = rectIn(footer, &frame);
    const QRect firstBefore = rectIn(groups.first(), &frame);
    QScrollBar* bar = frame.scrollArea()->verticalScrollBar();
    // Makes sure that there is enough to scroll before the value is set, as a bar limits values to
    // its range. The page is 8 * 80 + 7 * 40 + 2 * 32 = 984 high and its view less than 400 - 89 =
    // 311, so more than 640 remains.
    QVERIFY(bar->maximum() >= 8 * 80);
    bar->setValue(200);
    // Moving the bar by 200 moves the first group up by the same amount, with no wait; header and
    // footer lie outside the scroll area and keep their places.
    QCOMPARE(rectIn(groups.first(), &frame).top(), firstBefore.top() - 200);
    QCOMPARE(rectIn(header, &frame), headerBefore);
    QCOMPARE(rectIn(footer, &frame), footerBefore);
    saveScreenshot(frame, QStringLiteral("scrolled"));
}

void TestSettingRows::buildingBlockScreenshots_data()
{
    QTest::addColumn<Appearance>("appearance");
    QTest::newRow("light") << Appearance::light;
    QTest::newRow("dark") << Appearance::dark;
}

void TestSettingRows::buildingBlockScreenshots()
{
    QFETCH(Appearance, appearance);
    test::VirtualAnimator time;
    test::ThemeFixture theme;
    PageFixture fixture;
    // Gives the rows one shared animator and theme, so a single advance of the clock finishes
    // their fades together.
    const auto row = [&](SettingAnyItem::Params params) {
        return new SettingAnyItem(time.animator, theme.theme.get(), std::move(params));
    };
    // Kept in a variable because the pointer is sent to it later and its pixels are probed.
    auto* hovered = row({.title = QStringLiteral("$session"),
                         .systemName = QStringLiteral("person.fill"),
                         .tintColor = settingColorTheme(u"blue500"),
                         .withHover = true});
    auto* rows = new SettingGroup(
        QStringLiteral("$session"), QStringLiteral("$whats_your_focus"),
        {row({.title = QStringLiteral("$session"), .subtitle = QStringLiteral("$whats_your_focus")}),
         row({.title = QStringLiteral("$session"), .itemType = SettingItemType::Page}),
         row({.title = QStringLiteral("$session"),
              .itemType = SettingItemType::ExternalLink,
              .indentation = 1}),
         row({.title = QStringLiteral("$session"),
              .backgroundTint = tint,
              .itemType = SettingItemType::Modal}),
         row({.title = QStringLiteral("$session"),
              .subtitle = QStringLiteral("$whats_your_focus"),
              .itemType = SettingItemType::Page,
              .variant = SettingItemVariant::Selected}),
         hovered});
    auto* accordion = new SettingAccordionGroup(time.animator, QStringLiteral("$session"),
                                                {row({.title = QStringLiteral("$session")})});
    auto* closed = new SettingAccordionGroup(time.animator, QStringLiteral("$session"),
                                             {row({.title = QStringLiteral("$session")})});
    // Folded before it is in a window. Its chevron animation runs on the same clock and finishes
    // when the time is advanced below.
    closed->toggle();
    auto* shell = new SettingShell(DSAccent(), false, new PreferenceLabel(QStringLiteral("$session")));
    SettingPageScrolling frame(
        *fixture.appState, fixture.observer, new PreferenceLabel(QStringLiteral("$session")),
        new PreferenceLabel(QStringLiteral("$whats_your_focus")), {rows, accordion, closed, shell});
    frame.resize(640, 1100);
    // This frame is a window of its own and not in a test host, so it has to paint its background
    // itself, in the colour of the appearance under test.
    frame.setAutoFillBackground(true);
    QPalette palette = frame.palette();
    palette.setColor(QPalette::Window, resolved(DSBackground(), appearance));
    frame.setPalette(palette);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // First to the corner, then onto the row, so that the row sees an entry. The events go to the
    // native window, which exists only once the frame has been shown.
    QTest::mouseMove(frame.windowHandle(), QPoint(1, 1));
    QTest::mouseMove(frame.windowHandle(), hovered->mapTo(&frame, hovered->rect().center()));
    time.scheduler.advance(300ms);
    time.scheduler.advance(300ms);
    const QImage image = grabView(frame, appearance);
    saveScreenshot(frame, QStringLiteral("building-blocks"));
    // The selected row shows the theme's colour; the hovered one the accent.
    QVERIFY(hovered->isHovered());
    // The probe is 80 points right of the centre, beyond the title, where the fill is plain
    // accent.
    QCOMPARE(checkPixels(image, {{"hovered", hovered->mapTo(&frame, hovered->rect().center() + QPoint(80, 0)),
                                  resolved(DSAccent(), appearance)}}),
             QString());
    SettingPage page(*fixture.appState, fixture.observer,
                     {new SettingGroup(QStringLiteral("$session"), std::nullopt,
                                       {row({.title = QStringLiteral("$session")}),
                                        row({.title = QStringLiteral("$whats_your_focus")})})});
    // Without a scroll area around it the page gets exactly the height it needs at this width, so
    // the picture shows it whole.
    page.resize(640, page.heightForWidth(640));
    // The returned image isn't used. saveScreenshot is given no appearance, so the call that does
    // take one comes first.
    grabView(page, appearance);
    saveScreenshot(page, QStringLiteral("page"));
}

// Makes the application object that widgets need and runs the tests. The moc file is included
// after it because a class with Q_OBJECT that is declared in a .cpp file needs its generated code
// in the same place.
QTEST_MAIN(TestSettingRows)
#include "test_settingrows.moc"
