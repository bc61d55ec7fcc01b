#include "CalendarBlocks.h"

#include "app/model/Localization.h"
#include "app/model/date/ConvertSecondToHHMM.h"
#include "gui/calendar/CalendarItemModelTextModifier.h"
#include "gui/calendar/NewCalendarItemGeometry.h"
#include "gui/calendar/NewCalendarItemView.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <memory>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;
using ui::Appearance;
using G = NewCalendarItemGeometry;

namespace {

constexpr qreal width = 180;

// The opacity `elapsed` seconds into the 0.15 s ease towards 0.8.
double dimmed(double elapsed)
{
    return 1 - 0.2 * ui::Anim::easeInOut(0.15).progress(elapsed);
}

qreal lineHeight(const ui::TextStyle& style)
{
    return ui::TextLayout(QString(), style).lineHeight();
}

struct Stage
{
    explicit Stage(const NewCalendarItemModel& block, bool disableAnimation = false, bool hovered = false)
        : time(disableAnimation)
    {
        view = new NewCalendarItemView(hovered, block, time.animator, cursors, &host);
        view->setGeometry(20, 20, int(width), int(std::ceil(block.height())));
    }
    bool show()
    {
        host.show();
        return QTest::qWaitForWindowExposed(&host);
    }
    // Moves the pointer to `at` in the block's coordinates.
    void pointTo(QPointF at) { QTest::mouseMove(host.windowHandle(), (at + QPointF(20, 20)).toPoint()); }

    VirtualAnimator time;
    RecordingCursorStack cursors;
    // Grey around the block at (20, 20).
    PlainHost host{QSize(260, 300), QColor(0xEE, 0xEE, 0xEE)};
    NewCalendarItemView* view;
};

} // namespace

class TestNewCalendarItemView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void insetsAndRows_data();
    void insetsAndRows();
    void notesCutAtThreeLines();
    void noGapWithoutNotes_data();
    void noGapWithoutNotes();
    void breakShowsOneLine();
    void resizingMovesTheDurationToTheTop();
    void zeroDuration();
    void stripsOnEveryBlock_data();
    void stripsOnEveryBlock();
    void hoverEasesTheOpacity_data();
    void hoverEasesTheOpacity();
    void cornersAreNotTheBlock();
    void stripsPushAndPopTheCursor();
    void anyTextIsDrawnVerbatim_data();
    void anyTextIsDrawnVerbatim();
    void appearanceRestylesAtOnce();
    void newModelRepaints_data();
    void newModelRepaints();
    void screenshots();

private:
    NewCalendarItemModel block(BlockRecipe recipe) const { return makeBlock(recipe, m_categories); }
    CalendarCategories m_categories;
};

// A block of 32 points or less is compact: 1 above and below, neither start time nor notes. Anything taller
// keeps 4 and shows both. Events start their texts after the 3-point bar and 4 points; filled blocks 6 in.
void TestNewCalendarItemView::insetsAndRows_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("minutes");
    QTest::addColumn<double>("calendarHeight");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<double>("left");
    QTest::newRow("session, 32 points") << "focus" << 32.0 << 60.0 << true << 6.0;
    QTest::newRow("session, 32.5 points") << "focus" << 32.5 << 60.0 << false << 6.0;
    QTest::newRow("event, 32 points") << "event" << 32.0 << 60.0 << true << 7.0;
    QTest::newRow("event, 32.5 points") << "event" << 32.5 << 60.0 << false << 7.0;
    QTest::newRow("drawn event, 45 points") << "unknown" << 15.0 << 180.0 << false << 7.0;
    QTest::newRow("todo, shorter than 32 minutes") << "todo" << 10.0 << 60.0 << true << 6.0;
    QTest::newRow("pause, an hour") << "meta" << 60.0 << 60.0 << false << 6.0;
}

void TestNewCalendarItemView::insetsAndRows()
{
    QFETCH(QString, kind);
    QFETCH(double, minutes);
    QFETCH(double, calendarHeight);
    QFETCH(bool, compact);
    QFETCH(double, left);
    BlockRecipe recipe;
    recipe.kind = kind;
    recipe.minutes = minutes;
    recipe.calendarHeight = calendarHeight;
    recipe.notes = QStringLiteral("Call Anna back");
    const NewCalendarItemModel model = block(recipe);
    const G g = newCalendarItemGeometry(model, width);

    QCOMPARE(g.block, QRectF(0, 0, width, model.height()));
    QCOMPARE(g.compact, compact);
    const qreal inset = compact ? 1 : 4;
    QCOMPARE(g.content, QRectF(left, inset, width - left - 6, model.height() - 2 * inset));
    const bool event = kind == u"event" || kind == u"unknown";
    QCOMPARE(g.eventLike, event);
    QCOMPARE(g.accentBar.has_value(), event);
    if (event)
        QCOMPARE(*g.accentBar, QRectF(0, 0, 3, model.height()));
    QCOMPARE(g.backgroundOpacity, event ? 0.4 : 1.0);

    QCOMPARE(g.time.has_value(), !compact);
    QCOMPARE(g.notes.has_value(), !compact);
    const qreal titleTop = compact ? inset : inset + lineHeight(G::timeStyle()) + 1;
    QCOMPARE(g.title.rect.top(), titleTop);
    QCOMPARE(g.title.rect.left(), left);
    if (g.time) {
        QCOMPARE(g.time->text, model.startDateString());
        QCOMPARE(g.time->opacity, 0.9);
        QCOMPARE(g.time->lineCount(), 1);
    }
    QCOMPARE(g.duration.text, model.totalDurationString());
    QCOMPARE(g.duration.style.alignment, ui::TextAlignment::trailing);
    QCOMPARE(g.duration.rect.width(), g.content.width());
}

// Notes take at most three lines, 2 below the category, whether they break at line ends or wrap.
void TestNewCalendarItemView::notesCutAtThreeLines()
{
    BlockRecipe recipe;
    recipe.minutes = 240;
    for (const QString& notes :
         {QStringLiteral("one\ntwo\nthree\nfour\nfive"),
          QStringLiteral(
              "a sentence that goes on well past the width of one block and further still, so that it "
              "wraps onto many lines of its own")}) {
        recipe.notes = notes;
        const G g = newCalendarItemGeometry(block(recipe), width);
        QVERIFY(g.notes);
        QCOMPARE(g.notes->text, notes);
        QCOMPARE(g.notes->lineCount(), 3);
        QCOMPARE(g.notes->rect.height(), 3 * lineHeight(G::notesStyle()));
        QCOMPARE(g.notes->opacity, 0.8);
        QVERIFY(g.projectOrCalendar);
        QCOMPARE(g.notes->rect.top(), g.projectOrCalendar->rect.bottom() + 2);
        // The duration stays at the bottom of a tall block.
        QCOMPARE(g.duration.rect.bottom(), g.content.bottom());
    }
}

// Where the texts fill the block, the duration follows 3 below the last of them: right after the category
// without notes, with no room kept for notes that are not there.
void TestNewCalendarItemView::noGapWithoutNotes_data()
{
    QTest::addColumn<QString>("notes");
    QTest::newRow("no notes") << QString();
    QTest::newRow("notes") << QStringLiteral("Call Anna back");
}

void TestNewCalendarItemView::noGapWithoutNotes()
{
    QFETCH(QString, notes);
    BlockRecipe recipe;
    recipe.minutes = 33;
    recipe.notes = notes;
    const G g = newCalendarItemGeometry(block(recipe), width);
    QVERIFY(g.projectOrCalendar);
    QCOMPARE(g.notes.has_value(), !notes.isEmpty());
    const qreal last = g.notes ? g.notes->rect.bottom() : g.projectOrCalendar->rect.bottom();
    if (g.notes)
        QCOMPARE(g.notes->rect.top(), g.projectOrCalendar->rect.bottom() + 2);
    QCOMPARE(g.duration.rect.top(), last + 3);
}

// A break shows its translated title and no second line.
void TestNewCalendarItemView::breakShowsOneLine()
{
    BlockRecipe recipe;
    recipe.kind = QStringLiteral("break");
    recipe.owner = REST_KEY;
    const G g = newCalendarItemGeometry(block(recipe), width);
    QCOMPARE(g.title.text, localizedString(QStringLiteral("$break")));
    QVERIFY(g.title.text != u"$break");
    QCOMPARE(g.title.lineCount(), 1);
    QVERIFY(!g.projectOrCalendar);
    QCOMPARE(g.title.rect.height(), lineHeight(G::titleStyle()));
}

// While resized the duration keeps its place unseen, and a copy shows at the top right, 4 inside its box.
void TestNewCalendarItemView::resizingMovesTheDurationToTheTop()
{
    BlockRecipe recipe;
    recipe.minutes = 95;
    const G still = newCalendarItemGeometry(block(recipe), width);
    recipe.isResizing = true;
    const G resizing = newCalendarItemGeometry(block(recipe), width);

    QCOMPARE(still.duration.opacity, 1.0);
    QVERIFY(!still.resizingDuration);
    QCOMPARE(resizing.duration.rect, still.duration.rect);
    QCOMPARE(resizing.duration.opacity, 0.0);
    QVERIFY(resizing.resizingDuration && resizing.resizingBox);
    QCOMPARE(resizing.resizingDuration->text, QStringLiteral("1h 35min"));
    QCOMPARE(resizing.resizingDuration->opacity, 1.0);
    QCOMPARE(resizing.resizingBox->topRight(), QPointF(width, 0));
    QCOMPARE(resizing.resizingDuration->rect, resizing.resizingBox->adjusted(4, 4, -4, -4));
    QCOMPARE(resizing.resizingDuration->rect.height(), lineHeight(G::durationStyle()));
}

// A block that ends where it starts is drawn at the compact minimum with the duration of nothing.
void TestNewCalendarItemView::zeroDuration()
{
    BlockRecipe recipe;
    recipe.minutes = 0;
    const NewCalendarItemModel model = block(recipe);
    const G g = newCalendarItemGeometry(model, width);
    QCOMPARE(g.block.height(), 32.0);
    QVERIFY(g.compact);
    QCOMPARE(g.duration.text, convertSecondToHHMM(0, true, false, true));
    QCOMPARE(g.duration.text, QStringLiteral("0min"));
}

// The top and bottom 6 points of every block are resize strips, whether or not the calendar lets it resize.
void TestNewCalendarItemView::stripsOnEveryBlock_data()
{
    QTest::addColumn<QString>("kind");
    for (const QString& kind : allKinds)
        QTest::newRow(qPrintable(kind)) << kind;
}

void TestNewCalendarItemView::stripsOnEveryBlock()
{
    QFETCH(QString, kind);
    BlockRecipe recipe;
    recipe.kind = kind;
    recipe.minutes = 50;
    const G g = newCalendarItemGeometry(block(recipe), width);
    QCOMPARE(g.topStrip, QRectF(0, 0, width, 6));
    QCOMPARE(g.bottomStrip, QRectF(0, 44, width, 6));

    // A short break is only 4 high: both strips cover it.
    recipe.kind = QStringLiteral("break");
    recipe.minutes = 2;
    const G thin = newCalendarItemGeometry(block(recipe), width);
    QCOMPARE(thin.topStrip, QRectF(0, 0, width, 4));
    QCOMPARE(thin.bottomStrip, QRectF(0, 0, width, 4));
}

// Under the pointer the block eases to 0.8 over 0.15 s and back when it leaves; with animations off it jumps.
void TestNewCalendarItemView::hoverEasesTheOpacity_data()
{
    QTest::addColumn<bool>("disableAnimation");
    QTest::newRow("animated") << false;
    QTest::newRow("animations off") << true;
}

void TestNewCalendarItemView::hoverEasesTheOpacity()
{
    QFETCH(bool, disableAnimation);
    BlockRecipe recipe;
    recipe.minutes = 80;
    Stage stage(block(recipe), disableAnimation);
    QVERIFY(stage.show());
    stage.pointTo({5, -10});
    QVERIFY(!stage.view->isHovered());
    QCOMPARE(stage.view->opacity(), 1.0);

    stage.pointTo({90, 40});
    QVERIFY(stage.view->isHovered());
    if (disableAnimation) {
        QCOMPARE(stage.view->opacity(), 0.8);
    } else {
        QCOMPARE(stage.view->opacity(), 1.0);
        // Half-way the eased value is shown as of the last frame (frames come every 16 ms).
        stage.time.scheduler.advance(75ms);
        QVERIFY2(stage.view->opacity() >= dimmed(0.075) - 1e-9 &&
                     stage.view->opacity() <= dimmed(0.064) + 1e-9,
                 qPrintable(QString::number(stage.view->opacity())));
        QVERIFY(stage.view->opacity() < 0.95 && stage.view->opacity() > 0.85);
        // Done at 0.15 s, shown by the first frame after it.
        stage.time.scheduler.advance(75ms);
        QVERIFY(stage.view->opacity() < 0.81);
        stage.time.scheduler.advance(10ms);
        QCOMPARE(stage.view->opacity(), 0.8);
    }
    QCOMPARE(SlotFixture::layerOf(stage.view).opacity, 0.8);

    stage.pointTo({90, 120});
    QVERIFY(!stage.view->isHovered());
    if (!disableAnimation) {
        stage.time.scheduler.advance(75ms);
        QVERIFY(stage.view->opacity() > 0.85 && stage.view->opacity() < 0.95);
        stage.time.scheduler.advance(85ms);
    }
    QCOMPARE(stage.view->opacity(), 1.0);
    QVERIFY(!stage.time.animator.isAnimating());
}

// Outside the rounded corners is not the block: no hover, and a press goes to what lies beneath. A view made
// hovered starts dimmed.
void TestNewCalendarItemView::cornersAreNotTheBlock()
{
    BlockRecipe recipe;
    Stage stage(block(recipe), true);
    QVERIFY(stage.show());
    QVERIFY(!stage.view->hitTest({0.2, 0.2}));
    QVERIFY(!stage.view->hitTest({1, 0}));
    QVERIFY(stage.view->hitTest({4, 0.5}));
    stage.pointTo({0, 0});
    QVERIFY(!stage.view->isHovered());
    // Not (0, 0): QTest clicks the centre for a null point.
    QTest::mouseClick(stage.view, Qt::LeftButton, {}, QPoint(1, 0));
    QCOMPARE(stage.host.presses, 1);
    QTest::mouseClick(stage.view, Qt::LeftButton, {}, QPoint(90, 30));
    QCOMPARE(stage.host.presses, 1);

    Stage hovered(block(recipe), false, true);
    QCOMPARE(hovered.view->opacity(), 0.8);
    QCOMPARE(SlotFixture::layerOf(hovered.view).opacity, 0.8);
}

// Entering either strip pushes the vertical resize cursor once, leaving it pops it: across the middle, out of
// the block, hidden or destroyed while inside, pushes and pops stay balanced.
void TestNewCalendarItemView::stripsPushAndPopTheCursor()
{
    BlockRecipe recipe;
    recipe.minutes = 80;
    Stage stage(block(recipe), true);
    QVERIFY(stage.show());
    RecordingCursorStack& cursors = stage.cursors;

    stage.pointTo({90, 40});
    QCOMPARE(cursors.pushes.size(), 0);
    stage.pointTo({90, 2});
    QCOMPARE(cursors.pushes, QList<Qt::CursorShape>{Qt::SizeVerCursor});
    stage.pointTo({60, 4});
    QCOMPARE(cursors.pushes.size(), 1);
    stage.pointTo({90, 40});
    QCOMPARE(cursors.pops, 1);
    stage.pointTo({90, 77});
    QCOMPARE(cursors.pushes.size(), 2);
    QCOMPARE(cursors.depth, 1);
    stage.pointTo({90, 100}); // out of the block, into the window
    QCOMPARE(cursors.depth, 0);

    stage.pointTo({90, 1});
    QCOMPARE(cursors.depth, 1);
    stage.view->hide();
    QCOMPARE(cursors.depth, 0);
    stage.view->show();
    stage.pointTo({90, 40});
    stage.pointTo({90, 78});
    QCOMPARE(cursors.depth, 1);
    delete stage.view;
    QCOMPARE(cursors.depth, 0);
    QCOMPARE(cursors.pushes.size(), cursors.pops);
}

// Titles, notes and calendar names are the user's: shown as typed (markup, right-to-left, very long), one
// line at least, cut where the block ends, painted without a painter warning.
void TestNewCalendarItemView::anyTextIsDrawnVerbatim_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    const QString longText = QStringLiteral("focus ").repeated(1667).left(10'000);
    for (const QString& kind : {QStringLiteral("focus"), QStringLiteral("event")}) {
        QTest::addRow("%s, markup", qPrintable(kind)) << kind << QStringLiteral("<b>bold</b> &amp; <i>x</i>");
        QTest::addRow("%s, right to left", qPrintable(kind))
            << kind << QStringLiteral("جلسة عمل עבודה עמוקה");
        QTest::addRow("%s, 10,000 characters", qPrintable(kind)) << kind << longText;
    }
}

void TestNewCalendarItemView::anyTextIsDrawnVerbatim()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    BlockRecipe recipe;
    recipe.kind = kind;
    recipe.title = text;
    recipe.notes = text;
    recipe.owner = kind == u"event" ? text : writingId;
    recipe.minutes = 90;
    const NewCalendarItemModel model = block(recipe);
    const G g = newCalendarItemGeometry(model, width);
    QCOMPARE(g.title.text, text.trimmed());
    QCOMPARE(g.notes->text, text);
    if (kind == u"event")
        QCOMPARE(g.projectOrCalendar->text, text);
    QVERIFY(g.title.lineCount() >= 1);
    QVERIFY(g.notes->lineCount() <= 3);
    QVERIFY(g.duration.rect.bottom() <= g.content.bottom() + 0.001);

    Stage stage(model, true);
    PainterWarnings warnings;
    const QImage image = grabView(stage.host, Appearance::light);
    QCOMPARE(warnings.take(), QStringList());
    // Nothing is painted past the block: the window's grey right of it and below it.
    const QColor grey(0xEE, 0xEE, 0xEE);
    QCOMPARE(checkPixels(image,
                         {{"right of the block", QPoint(20 + int(width) + 2, 60), grey},
                          {"below the block", QPoint(100, 20 + int(model.height()) + 2), grey},
                          {"rounded corner", QPoint(20, 20), grey}},
                         8),
             QString());
    saveScreenshot(stage.host, QStringLiteral("verbatim-") + QString::fromLatin1(QTest::currentDataTag()));
}

// The texts are coloured when painted: the same view forced into dark shows the dark text colour.
void TestNewCalendarItemView::appearanceRestylesAtOnce()
{
    BlockRecipe recipe;
    recipe.kind = QStringLiteral("event");
    recipe.calendarColor = darkNavy;
    recipe.title = QStringLiteral("HHHHHHHH");
    recipe.minutes = 90;
    const NewCalendarItemModel model = block(recipe);
    Stage stage(model, true);
    const CalendarItemModelTextModifier modifier(model);
    const QRect title = newCalendarItemGeometry(model, width).title.rect.toAlignedRect().translated(20, 20);
    const QImage light = grabView(stage.host, Appearance::light);
    QVERIFY(findColor(light, title, modifier.color(Appearance::light), 12));
    QVERIFY(!findColor(light, title, modifier.color(Appearance::dark), 12));
    const QImage dark = grabView(stage.host, Appearance::dark);
    QVERIFY(findColor(dark, title, modifier.color(Appearance::dark), 12));
    QVERIFY(!findColor(dark, title, modifier.color(Appearance::light), 12));
}

void TestNewCalendarItemView::newModelRepaints_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QColor>("calendarColor");
    QTest::addColumn<double>("minutes");
    QTest::addColumn<QString>("titleBefore");
    QTest::addColumn<double>("minutesBefore");
    QTest::addColumn<double>("calendarHeight");
    const QString deepWork = QStringLiteral("Deep work");
    const QString longTitle = QStringLiteral("Outline the chapter, then draft the first two scenes");
    QTest::newRow("session retitled")
        << QStringLiteral("focus") << QStringLiteral("Reading") << darkNavy << 90.0 << deepWork << 90.0 << 60.0;
    QTest::newRow("session longer") << QStringLiteral("focus") << deepWork << darkNavy << 150.0 << deepWork
                                    << 90.0 << 60.0;
    QTest::newRow("event recoloured") << QStringLiteral("event") << deepWork << QColor(0xE5, 0x39, 0x35)
                                      << 90.0 << deepWork << 90.0 << 60.0;
    // A zoom changes the block's height and not its words.
    QTest::newRow("session zoomed in")
        << QStringLiteral("focus") << deepWork << darkNavy << 90.0 << deepWork << 90.0 << 75.0;
    QTest::newRow("event zoomed out")
        << QStringLiteral("event") << deepWork << darkNavy << 90.0 << deepWork << 90.0 << 30.0;
    // The same words cut short in a low block, then whole in a tall one, and back.
    QTest::newRow("long title, compact then tall")
        << QStringLiteral("focus") << longTitle << darkNavy << 150.0 << longTitle << 25.0 << 60.0;
    QTest::newRow("long title, tall then compact")
        << QStringLiteral("focus") << longTitle << darkNavy << 25.0 << longTitle << 150.0 << 60.0;
}

// A block painted once and given another model shows the new one, as a block made with it does: nothing of
// the first picture stays.
void TestNewCalendarItemView::newModelRepaints()
{
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QColor, calendarColor);
    QFETCH(double, minutes);
    QFETCH(QString, titleBefore);
    QFETCH(double, minutesBefore);
    QFETCH(double, calendarHeight);
    BlockRecipe before;
    before.kind = kind;
    before.title = titleBefore;
    before.minutes = minutesBefore;
    BlockRecipe after = before;
    after.title = title;
    after.calendarColor = calendarColor;
    after.minutes = minutes;
    after.calendarHeight = calendarHeight;
    const NewCalendarItemModel next = block(after);

    Stage stage(block(before), true);
    const QImage first = grabView(stage.host, Appearance::light);
    stage.view->setModel(next);
    stage.view->resize(int(width), int(std::ceil(next.height())));
    const QImage changed = grabView(stage.host, Appearance::light);
    Stage fresh(next, true);
    const QImage expected = grabView(fresh.host, Appearance::light);
    QVERIFY(changed != first);
    QVERIFY(changed == expected);
}

// Every kind, normal (75 minutes) and compact (25), events in a pale and a dark calendar colour, resized and
// hovered, in both appearances.
void TestNewCalendarItemView::screenshots()
{
    VirtualAnimator time(true);
    RecordingCursorStack cursors;
    QWidget sheet;
    auto* grid = new QGridLayout(&sheet);
    grid->setSpacing(8);
    QList<BlockRecipe> recipes;
    for (const QString& kind : allKinds) {
        BlockRecipe recipe;
        recipe.kind = kind;
        recipe.notes = QStringLiteral("Outline the chapter, then the first two scenes");
        if (kind == u"event" || kind == u"unknown") {
            recipe.title = QStringLiteral("Team sync");
            recipe.owner = QStringLiteral("Work");
            recipe.calendarColor = paleYellow;
            recipes << recipe;
            recipe.title = QStringLiteral("Dentist");
            recipe.owner = QStringLiteral("Writing"); // a calendar named like a category takes its accent
            recipe.calendarColor = darkNavy;
        }
        if (kind == u"break")
            recipe.owner = REST_KEY;
        recipes << recipe;
    }
    BlockRecipe resizing;
    resizing.isResizing = true;
    recipes << resizing;
    int column = 0;
    for (const BlockRecipe& base : recipes) {
        for (int row = 0; row < 2; ++row) {
            BlockRecipe recipe = base;
            recipe.minutes = row == 0 ? 75 : 25;
            const NewCalendarItemModel model = block(recipe);
            auto* view = new NewCalendarItemView(column == 1 && row == 0, model, time.animator, cursors);
            view->setFixedSize(120, int(std::ceil(model.height())));
            grid->addWidget(view, row, column, Qt::AlignTop);
        }
        ++column;
    }
    sheet.setAutoFillBackground(true);
    PainterWarnings warnings;
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        QPalette palette = ui::Theme::palette(appearance);
        sheet.setPalette(palette);
        grabView(sheet, appearance);
        saveScreenshot(sheet, QStringLiteral("blocks"));
    }
    QCOMPARE(warnings.take(), QStringList());
}

KAIRU_CALENDAR_VIEW_TEST_MAIN(TestNewCalendarItemView)
#include "test_newcalendaritemview.moc"
