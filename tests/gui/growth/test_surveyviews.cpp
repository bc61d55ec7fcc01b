/*
 * Tests the survey's frame, which stacks its content in a centred column, and the tiles that go
 * into it, with their emoji, texts and mark. The frame is checked first as plain arithmetic and
 * then as a widget, against the same margins: 64 above, 40 below, 24 at the sides and a column of
 * at most 440. Tiles are checked by position, by pixels and by clicks. Whether a tile is selected
 * is told to it when it is built; a click only runs the caller's action, so the selection is the
 * caller's to change.
 */
#include "app/design/Palette.h"
#include "app/growth/types/SurveyPage.h"
#include "gui/design/ViewFixtures.h"
#include "gui/growth/SurveyItemView.h"
#include "gui/growth/SurveyShellView.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace kairu;
using Variant = BaseCheckmarkView::Variant;

Q_DECLARE_METATYPE(ui::Appearance)

namespace {

const ui::NamedColor orange = ui::NamedColor::fixed(QColor(0xF9, 0x73, 0x16));

// Only the height is fixed, so the width and position that a test reads back are the frame's
// doing.
QWidget* block(int height)
{
    auto* widget = new QWidget;
    widget->setFixedHeight(height);
    return widget;
}

// The subtitle is long enough to need several lines at the tile's width, while the title stays
// short.
SurveyItem longItem()
{
    return {std::nullopt, u"🧘"_qs, u"Full guidance"_qs,
            u"Recommended for those who are easily distracted. Kairu will remind you via various means. This "
            u"will "
            "turn on background noise, persistent notifications, distraction blocking, and more."_qs};
}

} // namespace

class TestSurveyViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void frameGeometry_data();
    void frameGeometry();
    void frameWidget();
    void frameSpaceKeepsTheColumnOnTop();
    void stepsComeAndGoWithOpacityAndBlur();
    void tileWithoutEmojiOrSubtitle();
    void longSubtitleWrapsAt320();
    void markShapes();
    void clickRunsTheActionOnly();
    void selectedMarkTakesTheColour();
    void screenshots();
};

void TestSurveyViews::frameGeometry_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("contentX");
    QTest::addColumn<int>("contentWidth");
    // The column is the width less 48, held between 0 and 440, and starts at 24 or further in. At
    // 900 it is capped, and (900 - 440) / 2 = 230; at 488 the cap and the margins meet exactly; at
    // 300 it is 252; at 30 the difference is negative and becomes 0.
    QTest::newRow("wide: capped at 440 and centred") << 900 << 230 << 440;
    QTest::newRow("just wide enough") << 488 << 24 << 440;
    QTest::newRow("narrow: 24 each side") << 300 << 24 << 252;
    QTest::newRow("narrower than the sides") << 30 << 24 << 0;
}

void TestSurveyViews::frameGeometry()
{
    QFETCH(int, width);
    QFETCH(int, contentX);
    QFETCH(int, contentWidth);
    // The height of 0 leaves no spare room to share out, so the content starts at 64 and isn't
    // pulled up to fit. The two items are 100 and 30 high and 40 apart, which puts the second at
    // 204 and makes the natural height 274.
    const auto g = surveyShellGeometry(QSize(width, 0), 40, {100, 30});
    QCOMPARE(g.frames.size(), 2);
    QCOMPARE(g.frames[0], QRect(contentX, 64, contentWidth, 100));
    QCOMPARE(g.frames[1], QRect(contentX, 64 + 100 + 40, contentWidth, 30));
    QCOMPARE(g.naturalHeight, 64 + 100 + 40 + 30 + 40);
}

void TestSurveyViews::frameWidget()
{
    // Built without a spacing, the frame stacks 40 apart; content from 64 below the top to 40 above the
    // bottom.
    QWidget* first = block(50);
    QWidget* second = block(20);
    SurveyShellView shell({first, second});
    QCOMPARE(shell.spacing(), 40.0);
    // 64 + 50 + 40 + 20 + 40 = 214. At exactly this height there is nothing to spare, so the first
    // block sits at 64, and at x = (800 - 440) / 2 = 180.
    shell.resize(800, shell.heightForWidth(800));
    shell.show();
    QCOMPARE(first->geometry(), QRect(180, 64, 440, 50));
    QCOMPARE(second->geometry(), QRect(180, 154, 440, 20));
    // bottom() is the last row inside the block, one less than y plus height: 154 + 20 - 1 = 173,
    // and 214 - 173 - 1 = 40. The gap below is worked out in the same way.
    QCOMPARE(shell.height() - second->geometry().bottom() - 1, 40);

    SurveyShellView tight({block(10), block(10)}, 12);
    tight.resize(300, tight.heightForWidth(300));
    tight.show();
    QCOMPARE(tight.content()[1]->y() - tight.content()[0]->geometry().bottom() - 1, 12);
    QCOMPARE(tight.content()[0]->width(), 252);

    // A child capped narrower than the column sits in its middle.
    QWidget* button = block(36);
    button->setMaximumWidth(240);
    SurveyShellView centred({button});
    centred.resize(800, centred.heightForWidth(800));
    centred.show();
    // The button is 240 wide in a column of 440, so (440 - 240) / 2 = 100 stays free on each side.
    QCOMPARE(button->geometry(), QRect(180 + 100, 64, 240, 36));
}

void TestSurveyViews::frameSpaceKeepsTheColumnOnTop()
{
    QWidget* column = block(100);
    // A null entry is allowed and acts as a space: it takes the spare height below the column,
    // which then stays at the top margin.
    SurveyShellView shell({column, nullptr});
    shell.resize(600, 700);
    shell.show();
    QCOMPARE(column->y(), 64);
    QWidget* plain = block(100);
    SurveyShellView centred({plain});
    centred.resize(600, 700);
    centred.show();
    // Without such a space the spare height is split evenly. The natural height is 64 + 100 + 40 =
    // 204, 496 of 700 is left over, and half of that moves the block from 64 to 312.
    QCOMPARE(plain->y(), 64 + (700 - 204) / 2);
}

void TestSurveyViews::stepsComeAndGoWithOpacityAndBlur()
{
    test::SlotFixture f(true); // the switch that turns animation off does not stop it
    slideAnimationWrapper(*f.slot);
    QVERIFY(f.show());
    // Both steps build the same kind of widget and differ only in their key, so it is the key that
    // makes the slot swap one for the other.
    const auto step = [](const QString& key) {
        return ui::TransitionSlot::Content{
            key, [] { return std::make_unique<SurveyShellView>(QList{block(20)}); }, {}, {}};
    };
    f.slot->setContent(step(u"first"_qs));
    // Lets the first step finish arriving, so that the second swap starts from rest.
    f.scheduler.advance(std::chrono::milliseconds(500));
    f.slot->setContent(step(u"second"_qs));
    // Checked before any time passes: the new step is already the current widget, but still fully
    // transparent and blurred.
    QVERIFY(qobject_cast<SurveyShellView*>(f.slot->currentWidget()));
    QCOMPARE(f.inserted().opacity, 0.0);
    QVERIFY(f.inserted().blurRadius > 0);
    f.scheduler.advance(std::chrono::milliseconds(100));
    QVERIFY(f.leaving().opacity < 1);
    QVERIFY(f.leaving().blurRadius > 0);
    // With the 100 ms above this makes half a second since the swap. By then the old step must be
    // gone and the new one left with no effect on it.
    f.scheduler.advance(std::chrono::milliseconds(400));
    QVERIFY(f.slot->leaving().isEmpty());
    QVERIFY(f.inserted().isIdentity());
}

void TestSurveyViews::tileWithoutEmojiOrSubtitle()
{
    test::VirtualAnimator time;
    SurveyItemView bare(time.animator, SurveyItem{std::nullopt, std::nullopt, u"Student"_qs, std::nullopt},
                        false, orange, Variant::radiobox, [] {});
    // A missing emoji is replaced by a stock one, but a missing subtitle gets no widget at all:
    // subtitle() is null, and a caller has to allow for that.
    QCOMPARE(bare.emoji()->text(), u"😅"_qs);
    QCOMPARE(bare.emoji()->textStyle().size, 21.0);
    QCOMPARE(bare.title()->text(), u"Student"_qs);
    QCOMPARE(bare.title()->textStyle().size, 14.0);
    QCOMPARE(bare.subtitle(), nullptr);

    SurveyItemView withSubtitle(time.animator,
                                SurveyItem{std::nullopt, u"📕"_qs, u"Student"_qs, u"Learns things"_qs}, false,
                                orange, Variant::radiobox, [] {});
    QCOMPARE(withSubtitle.subtitle()->textStyle().size, 11.0);
    for (SurveyItemView* tile : {&bare, &withSubtitle}) {
        // heightForWidth() is negative when a widget's height doesn't depend on its width; the
        // size hint is used then.
        tile->resize(440,
                     tile->heightForWidth(440) > 0 ? tile->heightForWidth(440) : tile->sizeHint().height());
        tile->show();
        QVERIFY(QTest::qWaitForWindowExposed(tile));
    }
    // Nothing is kept for the missing line: the text column is the title alone, and the card is the tallest
    // of emoji, title and mark plus 12 above and below.
    QWidget* bareColumn = bare.title()->parentWidget();
    QCOMPARE(bareColumn->height(), bare.title()->height());
    const int tallest = std::max({bare.emoji()->height(), bareColumn->height(), 24});
    // The 24 inside the maximum is the mark's height; the 24 added here is the padding of 12 above
    // and 12 below.
    QCOMPARE(bare.height(), tallest + 24);
    QVERIFY(withSubtitle.height() > bare.height());
    // Emoji, 4, the column; the mark 12 from the right edge.
    QCOMPARE(bare.emoji()->geometry().left(), 12);
    // right() is the last column inside the emoji, so the next free one is right() + 1, and the
    // gap of 4 comes after that.
    QCOMPARE(bareColumn->geometry().left(), bare.emoji()->geometry().right() + 1 + 4);
    // At a width of 440 the last column is 439, so the mark ends at 427.
    QCOMPARE(bare.mark()->geometry().right(), bare.width() - 1 - 12);
    QCOMPARE(bare.mark()->size(), QSize(24, 24));
}

void TestSurveyViews::longSubtitleWrapsAt320()
{
    test::VirtualAnimator time;
    SurveyItemView tile(time.animator, longItem(), false, orange, Variant::radiobox, [] {});
    // A provisional height, just to get the tile on screen. The real one is set below, and
    // processEvents() then lets pending layout work finish before sizes are read.
    tile.resize(440, 200);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    tile.resize(440, tile.heightForWidth(440));
    QApplication::processEvents();
    ui::Text* subtitle = tile.subtitle();
    QVERIFY(subtitle->width() <= 320);
    // The lower bound shows that the text uses the width it may have and doesn't wrap early into a
    // narrow column.
    QVERIFY(subtitle->width() > 250);
    // Several lines, every one of them shown.
    const int oneLine = ui::Text(u"x"_qs, subtitle->textStyle()).sizeHint().height();
    QVERIFY2(subtitle->height() >= 3 * oneLine, qPrintable(QString::number(subtitle->height())));
    // Exactly the height that the text needs at this width, so no line is cut off and none is left
    // blank.
    QCOMPARE(subtitle->height(), subtitle->heightForWidth(subtitle->width()));
    // The title has no cap of its own: a long one takes the room the row leaves it.
    SurveyItem longTitle = longItem();
    // The title is taken from the subtitle, so this must come before the reset on the next line.
    longTitle.title = longTitle.subtitle->left(120);
    longTitle.subtitle.reset();
    SurveyItemView titled(time.animator, longTitle, false, orange, Variant::radiobox, [] {});
    titled.resize(440, 200);
    titled.show();
    QApplication::processEvents();
    QVERIFY(titled.title()->width() > 320);
}

void TestSurveyViews::markShapes()
{
    // The same item with the two marks differs only where the mark is.
    test::VirtualAnimator time;
    const SurveyItem item{std::nullopt, u"📕"_qs, u"Student"_qs, std::nullopt};
    QImage pictures[2];
    QRect markRect;
    for (const Variant variant : {Variant::checkbox, Variant::radiobox}) {
        SurveyItemView tile(time.animator, item, true, orange, variant, [] {});
        tile.resize(440, tile.sizeHint().height());
        QCOMPARE(tile.mark()->variant(), variant);
        // The comparison serves as the index: 0 holds the checkbox and 1 the radiobox.
        pictures[variant == Variant::radiobox] = grabView(tile, ui::Appearance::light);
        markRect = tile.mark()->geometry();
    }
    // Equal sizes keep the loop below inside both pictures. They also let `markRect`, kept from
    // the last tile, serve for both.
    QCOMPARE(pictures[0].size(), pictures[1].size());
    int differOutside = 0;
    int differInside = 0;
    for (int y = 0; y < pictures[0].height(); ++y)
        for (int x = 0; x < pictures[0].width(); ++x)
            if (pictures[0].pixel(x, y) != pictures[1].pixel(x, y))
                ++(markRect.contains(x, y) ? differInside : differOutside);
    QCOMPARE(differOutside, 0);
    QVERIFY(differInside > 0);
    // A square's corner is filled, a circle's is not.
    const QPoint corner = markRect.topLeft() + QPoint(2, 2);
    // The point is 2 in from the left and the top of a mark 24 wide. That is about 14 pixels from
    // its centre, beyond the radius of 12, so a circle can't reach it while a square does.
    QVERIFY(colorsMatch(pictures[0].pixelColor(corner), orange.resolved(false), 12));
    QVERIFY(!colorsMatch(pictures[1].pixelColor(corner), orange.resolved(false), 12));
}

void TestSurveyViews::clickRunsTheActionOnly()
{
    test::VirtualAnimator time;
    int clicks = 0;
    SurveyItemView tile(time.animator, longItem(), false, orange, Variant::checkbox, [&] { ++clicks; });
    tile.resize(440, tile.heightForWidth(440));
    tile.show();
    // The clicks below go to the window, which has a handle only once the tile has been shown. Qt
    // then picks the child under the point, so a text that kept the press to itself would make the
    // count fail.
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    // Anywhere on the card, the texts included.
    QTest::mouseClick(tile.windowHandle(), Qt::LeftButton, {}, tile.title()->mapTo(&tile, QPoint(4, 4)));
    QCOMPARE(clicks, 1);
    QVERIFY(!tile.isActive());
    QCOMPARE(tile.mark()->markOpacity(), 0.0);
    // The mark ends 12 from the right edge, so 14 from it is just inside the mark: a click there
    // counts like one on the card.
    QTest::mouseClick(tile.windowHandle(), Qt::LeftButton, {}, QPoint(tile.width() - 14, tile.height() / 2));
    QCOMPARE(clicks, 2);
}

void TestSurveyViews::selectedMarkTakesTheColour()
{
    test::VirtualAnimator time;
    const SurveyItem item{std::nullopt, u"📕"_qs, u"Student"_qs, std::nullopt};
    const ui::NamedColor blue = ui::NamedColor::fixed(QColor(0x3B, 0x82, 0xF6));
    SurveyItemView first(time.animator, item, true, orange, Variant::checkbox, [] {});
    SurveyItemView second(time.animator, item, true, blue, Variant::checkbox, [] {});
    SurveyItemView idle(time.animator, item, false, blue, Variant::checkbox, [] {});
    for (SurveyItemView* tile : {&first, &second, &idle})
        tile->resize(440, tile->sizeHint().height());
    // Reads a point 3 in from the mark's left side and halfway down its 24 pixels, which is near
    // the edge and away from the middle.
    const auto markCentre = [](SurveyItemView& tile) {
        const QImage picture = grabView(tile, ui::Appearance::light);
        return picture.pixelColor(tile.mark()->geometry().topLeft() + QPoint(3, 12));
    };
    QVERIFY(colorsMatch(markCentre(first), orange.resolved(false), 8));
    QVERIFY(colorsMatch(markCentre(second), blue.resolved(false), 8));
    // The idle tile was given blue as well, but shows the input colour: the colour passed in
    // appears only on a selected mark.
    QVERIFY(colorsMatch(markCentre(idle), DSInput().resolved(false), 8));
}

void TestSurveyViews::screenshots()
{
    // Declared before the host, so the animator outlives the tiles that were built with it.
    test::VirtualAnimator time;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const SurveyPage* page = surveyPage(u"expectation"_qs);
    QVERIFY(page);
    // The second tile is selected and the third has the other kind of mark, so a single picture
    // covers both marks and both states.
    for (qsizetype i = 0; i < page->content.size(); ++i)
        layout->addWidget(new SurveyItemView(time.animator, page->content[i], i == 1, orange,
                                             i == 2 ? Variant::checkbox : Variant::radiobox, [] {}));
    layout->addWidget(new SurveyItemView(time.animator,
                                         {std::nullopt, std::nullopt, u"No emoji"_qs, std::nullopt}, false,
                                         orange, Variant::checkbox, [] {}));
    auto* title = new QLabel(page->title);
    auto* shell = new SurveyShellView({title, column});
    test::Backdrop host(shell, 0, 640);
    // As high as the frame asks for at this width, so there is no spare height that would move the
    // column down from its top margin.
    host.resize(640, shell->heightForWidth(640));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    test::saveScreenshots(host, u"frame-with-tiles"_qs);
}

QTEST_MAIN(TestSurveyViews)
#include "test_surveyviews.moc"
