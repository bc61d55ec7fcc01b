/*
 * Checks the mood picker and its three tiles: layout, selection, clicks, animation, emoji drawing
 * and storage. PickerFixture binds a picker to a plain value: a click goes through the picker to
 * the setter, which stores the value and counts the write, and the highlights then follow on a
 * virtual clock that moves only when a test advances it. Clicks and pixel checks need the window
 * shown first. storedDefaultMood binds the picker to the settings' repository instead, whose
 * defaults initTestCase has redirected to a temporary directory.
 */
#include "app/design/Palette.h"
#include "app/notify/types/BackgroundNoiseRepositories.h"
#include "gui/todo/MoodEmoji.h"
#include "gui/todo/MoodEmojiPicker.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/EmojiFont.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;
using T = SessionTaskType;

// Lets the enum travel in a QVariant, which the test tables and QFETCH need. The macro specializes
// a template, so it must stand outside any namespace and use the qualified name.
Q_DECLARE_METATYPE(kairu::SessionTaskType)

namespace {

// The picker on a plain background, bound to a value the test owns; writes are counted.
struct PickerFixture : VirtualAnimator
{
    // The VirtualAnimator base is constructed first, so animator is ready when the picker takes
    // it.
    explicit PickerFixture(T initial, bool disableAnimation = false) : VirtualAnimator(disableAnimation)
    {
        // Set before the picker is built, because the picker shows the bound value from its
        // construction on.
        value = initial;
        // The window is the picker's parent and deletes it; the raw pointer only observes.
        picker = new MoodEmojiPicker(animator,
                                     {[this] { return value; },
                                      [this](const T& type) {
                                          value = type;
                                          ++writes;
                                      }},
                                     &window);
        // Twenty extra points and the move by 10 leave a margin of 10 on each side. Pixel
        // positions in the window are therefore tile positions plus 10.
        window.resize(picker->sizeHint() + QSize(20, 20));
        picker->move(10, 10);
        picker->resize(picker->sizeHint());
    }

    // Call it before a click or a grab; false means the window was not exposed in time.
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    // A click at `at` inside tile `index`, in the tile's coordinates.
    void click(int index, QPoint at) { QTest::mouseClick(picker->tiles().at(index), Qt::LeftButton, {}, at); }
    // One level per tile from left to right: 0 without highlight, 1 with the full one, something
    // between during a cross-fade.
    QList<double> highlights() const
    {
        QList<double> levels;
        for (const MoodEmoji* tile : picker->tiles())
            levels << tile->highlight();
        return levels;
    }

    // An opaque, known colour beneath the translucent highlight; without it the blended colour
    // could not be predicted.
    class Backdrop final : public QWidget
    {
    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter(this).fillRect(rect(), ui::color(DSBackground(), this));
        }
    };
    Backdrop window;
    MoodEmojiPicker* picker = nullptr;
    T value = T::partialFocus;
    // Counts each call of the setter, even one that writes the same value, so needless writes show
    // up.
    int writes = 0;
};

// The levels at rest with one tile chosen: only(2) is {0, 0, 1}. A negative index, such as -1 from
// indexOf, gives {0, 0, 0}, no tile chosen.
QList<double> only(int index)
{
    QList<double> levels{0, 0, 0};
    if (index >= 0)
        levels[index] = 1;
    return levels;
}

// `over` drawn at its alpha on the opaque `under`.
QColor blend(const QColor& under, const QColor& over)
{
    // Each channel is u * (1 - a) + o * a, rounded: 200 under 100 at alpha 0.25 gives 150 + 25 =
    // 175. The alpha of under is not used, so it has to be opaque.
    const double a = over.alphaF();
    const auto mix = [a](int u, int o) { return int(std::lround(u * (1 - a) + o * a)); };
    return QColor(mix(under.red(), over.red()), mix(under.green(), over.green()),
                  mix(under.blue(), over.blue()));
}

// Whether a pixel is clearly coloured: the emoji faces are yellow, which no grey of the palette is.
bool isColourful(const QColor& color)
{
    // Saturation and value run from 0 to 255. A pure grey has saturation 0 and fails the first
    // test; the others drop dark and half-transparent edge pixels.
    return color.saturation() > 120 && color.value() > 120 && color.alpha() > 200;
}

} // namespace

class TestMoodEmojiPicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The stored default mood lives in a domain of this test's own.
        QVERIFY(m_dir.isValid());
        // Replaced before the view setup and before a repository is made, so the tests neither
        // read nor overwrite the user's own defaults.
        UserDefaults::setStandard(std::make_shared<UserDefaults>(m_dir.filePath(u"standard.json"_qs)));
        initViewTests();
    }

    // The tile is 80 x 80 and each part is centred across it at (80 - width) / 2: 24 for the
    // emoji, 10 for the label. The label starts at 16 + 30 + 4 = 50.
    void geometry_data()
    {
        QTest::addColumn<QSizeF>("emoji");
        QTest::addColumn<QSizeF>("label");
        QTest::addColumn<QRectF>("emojiBox");
        QTest::addColumn<QRectF>("labelBox");
        // 30 + 4 + 14 = 48 points tall, so 16 above and below.
        QTest::newRow("emoji over the label")
            << QSizeF(32, 30) << QSizeF(60, 14) << QRectF(24, 16, 32, 30) << QRectF(10, 50, 60, 14);
        // An empty emoji takes its gap away too: the label stands at (80 - 14) / 2 = 33.
        QTest::newRow("without the emoji face: the label alone, centred")
            << QSizeF() << QSizeF(60, 14) << QRectF() << QRectF(10, 33, 60, 14);
        // (80 - 100) / 2 = -10: the label is neither clipped nor shifted, but sticks out 10 on
        // both sides.
        QTest::newRow("a label wider than the tile overflows evenly")
            << QSizeF(32, 30) << QSizeF(100, 14) << QRectF(24, 16, 32, 30) << QRectF(-10, 50, 100, 14);
    }

    void geometry()
    {
        QFETCH(QSizeF, emoji);
        QFETCH(QSizeF, label);
        QFETCH(QRectF, emojiBox);
        QFETCH(QRectF, labelBox);
        const MoodEmojiGeometry g = moodEmojiGeometry(emoji, label);
        QCOMPARE(g.tile, QRectF(0, 0, 80, 80));
        QCOMPARE(g.emoji, emojiBox);
        QCOMPARE(g.label, labelBox);
    }

    void selectionHighlightsOneTile_data()
    {
        QTest::addColumn<T>("bound");
        QTest::addColumn<int>("highlighted");
        QTest::newRow("distracted") << T::endEarly << 0;
        QTest::newRow("neutral") << T::partialFocus << 1;
        QTest::newRow("focused") << T::fullFocus << 2;
        // Pause and rest can be bound although no tile offers them; -1 stands for no highlight.
        QTest::newRow("pause: none") << T::pause << -1;
        QTest::newRow("rest: none") << T::rest << -1;
    }

    // Distracted, neutral, focused from left to right, 20 points apart, whatever is bound; the bound one on
    // its faint rounded highlight.
    void selectionHighlightsOneTile()
    {
        QFETCH(T, bound);
        QFETCH(int, highlighted);
        PickerFixture f(bound);
        QVERIFY(f.show());
        const QList<MoodEmoji*>& tiles = f.picker->tiles();
        QCOMPARE(tiles.size(), 3);
        const QList<T> order{T::endEarly, T::partialFocus, T::fullFocus};
        for (int i = 0; i < 3; ++i) {
            // Compared as strings, so that a failure prints the names of the moods.
            QCOMPARE(toString(tiles[i]->type()), toString(order[i]));
            // 80 wide plus 20 between makes a step of 100: tiles at 0, 100 and 200.
            QCOMPARE(tiles[i]->geometry(), QRect(i * 100, 0, 80, 80));
            QCOMPARE(tiles[i]->isActive(), i == highlighted);
        }
        // The clock has not been advanced, so the initial selection must appear without an
        // animation.
        QCOMPARE(f.highlights(), only(highlighted));
        for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
            const QImage image = grabView(f.window, appearance);
            const QColor background =
                ui::NamedColor(DSBackground()).resolved(appearance == ui::Appearance::dark);
            QColor highlight = MoodEmoji::activeColor().resolved(appearance == ui::Appearance::dark);
            // The colour carries its opacity as alpha, which blend then reads to work out the
            // expected pixel.
            highlight.setAlphaF(MoodEmoji::activeOpacity);
            for (int i = 0; i < 3; ++i) {
                // Off the glyphs, inside the rounding: the highlight or the plain background; a cut corner
                // is always the background.
                const QPoint inside(10 + i * 100 + 8, 10 + 6);
                const QPoint corner(10 + i * 100, 10);
                const QColor expected = i == highlighted ? blend(background, highlight) : background;
                QCOMPARE(checkPixels(image,
                                     {{u"inside"_qs, inside, expected}, {u"corner"_qs, corner, background}},
                                     2),
                         QString());
            }
        }
    }

    // The test starts at partialFocus, so that value as the expected one means the click was
    // ignored.
    void clickInTheRoundedShape_data()
    {
        QTest::addColumn<int>("tile");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<T>("expected");
        QTest::newRow("the distracted emoji") << 0 << QPoint(40, 30) << T::endEarly;
        QTest::newRow("the focused label") << 2 << QPoint(40, 58) << T::fullFocus;
        QTest::newRow("an empty stretch of the tile") << 2 << QPoint(40, 4) << T::fullFocus;
        QTest::newRow("the left edge") << 0 << QPoint(0, 40) << T::endEarly;
        QTest::newRow("the bottom edge") << 2 << QPoint(40, 79) << T::fullFocus;
        // With the row for (1, 1) this brackets the rounding on the diagonal: (3, 3) is still in
        // the shape, (1, 1) is out.
        QTest::newRow("inside the rounding") << 0 << QPoint(3, 3) << T::endEarly;
        QTest::newRow("the cut top-left corner") << 0 << QPoint(1, 0) << T::partialFocus;
        QTest::newRow("the cut bottom-right corner") << 2 << QPoint(79, 79) << T::partialFocus;
        QTest::newRow("just outside the rounding") << 2 << QPoint(1, 1) << T::partialFocus;
    }

    // The whole rounded tile takes the click, not only its glyphs; a cut corner does not.
    void clickInTheRoundedShape()
    {
        QFETCH(int, tile);
        QFETCH(QPoint, at);
        QFETCH(T, expected);
        PickerFixture f(T::partialFocus);
        QVERIFY(f.show());
        f.click(tile, at);
        QCOMPARE(toString(f.value), toString(expected));
        // An ignored click must not reach the setter at all, not even to write the old value
        // again.
        QCOMPARE(f.writes, expected == T::partialFocus ? 0 : 1);
        // Long enough for the cross-fade to end, so the levels are exactly 0 and 1.
        f.scheduler.advance(1s);
        // The index in reflectionCases is also the tile's index. A click in a cut corner leaves
        // only(1).
        QCOMPARE(f.highlights(), only(int(SessionTaskTypes::reflectionCases().indexOf(expected))));
    }

    // The chosen tile again: no write, nothing moves.
    void clickOnTheSelectedTileChangesNothing()
    {
        PickerFixture f(T::fullFocus);
        QVERIFY(f.show());
        f.click(2, QPoint(40, 40));
        QCOMPARE(f.writes, 0);
        QCOMPARE(toString(f.value), toString(T::fullFocus));
        // Asked before the clock moves, so even an animation between equal levels would be
        // noticed.
        QVERIFY(!f.animator.isAnimating());
        QCOMPARE(f.highlights(), only(2));
    }

    void choiceAnimates_data()
    {
        QTest::addColumn<bool>("disableAnimation");
        QTest::newRow("animation on: the highlights cross-fade") << false;
        QTest::newRow("animation off: at once") << true;
    }

    // The value is written at once either way; the highlights follow with the default animation unless the
    // user turned animation off.
    void choiceAnimates()
    {
        QFETCH(bool, disableAnimation);
        PickerFixture f(T::partialFocus, disableAnimation);
        QVERIFY(f.show());
        f.click(0, QPoint(40, 40));
        QCOMPARE(toString(f.value), toString(T::endEarly));
        // The clock stays still here: with animation off the final levels must already be set.
        if (disableAnimation) {
            QCOMPARE(f.highlights(), only(0));
            return;
        }
        // No virtual time has passed since the click, so the value is new while the highlight
        // still sits on the old tile.
        QCOMPARE(f.highlights(), only(1));
        // Has to fall within the animation's duration; if that dropped to 80 ms or less, the
        // levels would no longer be in between.
        f.scheduler.advance(80ms);
        const QList<double> midway = f.highlights();
        QVERIFY2(midway[0] > 0 && midway[0] < 1 && midway[1] > 0 && midway[1] < 1,
                 qPrintable(QStringLiteral("%1 %2").arg(midway[0]).arg(midway[1])));
        f.scheduler.advance(1s);
        QCOMPARE(f.highlights(), only(0));
    }

    // The owner's own change shows on the next sync.
    void followsTheOwner()
    {
        PickerFixture f(T::partialFocus);
        QVERIFY(f.show());
        // Assigned directly, past the setter, so writes stays 0 and the picker hears nothing of it
        // by itself.
        f.value = T::rest;
        ui::scheduleSync(f.picker);
        // Runs the scheduled sync now instead of waiting for the event loop; the advance then lets
        // the old highlight fade out.
        ui::flush();
        f.scheduler.advance(1s);
        QCOMPARE(f.highlights(), only(-1));
        QCOMPARE(f.writes, 0);
    }

    void emojiDrawnInColour_data()
    {
        QTest::addColumn<int>("tile");
        QTest::newRow("distracted") << 0;
        QTest::newRow("neutral") << 1;
        QTest::newRow("focused") << 2;
    }

    // The moods come from the registered colour face, not as black outlines or as missing glyphs.
    void emojiDrawnInColour()
    {
        QFETCH(int, tile);
        // Checked first, so that a missing font is reported by name and not as a puzzling pixel
        // count.
        QVERIFY2(ui::EmojiFont::family(), "the colour emoji face is not registered (fonts-noto-color-emoji)");
        PickerFixture f(T::partialFocus);
        QVERIFY(f.show());
        MoodEmoji* mood = f.picker->tiles().at(tile);
        const MoodEmojiGeometry g = mood->tileGeometry();
        QVERIFY(!g.emoji.isEmpty());
        const QImage image = grabView(*mood, ui::Appearance::light);
        // Starts as a null rectangle, which a union ignores, so it grows into the bounding box of
        // the coloured pixels alone.
        QRect colourful;
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (isColourful(image.pixelColor(x, y))) {
                    colourful |= QRect(x, y, 1, 1);
                    ++count;
                }
        // A yellow face about as big as the 27-pixel face draws it, in the emoji's box; the label stays grey.
        QVERIFY2(count > 200, qPrintable(QString::number(count)));
        // Count and extent work together: a small dense blob fails here, a few scattered pixels
        // fail the count.
        QVERIFY2(colourful.width() >= 20 && colourful.height() >= 20,
                 qPrintable(QStringLiteral("%1 x %2").arg(colourful.width()).arg(colourful.height())));
        // One point of slack allows for soft edges. Image pixels are compared with tile
        // coordinates, so this relies on a grab at one pixel per point. A coloured pixel in the
        // label would stretch the box and fail as well.
        QVERIFY(g.emoji.adjusted(-1, -1, 1, 1).contains(QRectF(colourful)));
    }

    void storedDefaultMood_data()
    {
        QTest::addColumn<QByteArray>("stored"); // empty: nothing stored
        QTest::addColumn<int>("highlighted");
        QTest::newRow("nothing stored: neutral") << QByteArray() << 1;
        // The stored form is JSON, so the quotes belong to the bytes.
        QTest::newRow("focused") << QByteArray("\"fullFocus\"") << 2;
        QTest::newRow("distracted") << QByteArray("\"endEarly\"") << 0;
        QTest::newRow("an unknown mood reads as neutral") << QByteArray("\"sleepy\"") << 1;
        QTest::newRow("not JSON reads as neutral") << QByteArray("{fullFocus") << 1;
        QTest::newRow("a number reads as neutral") << QByteArray("3") << 1;
        QTest::newRow("rest highlights none") << QByteArray("\"rest\"") << -1;
        QTest::newRow("pause highlights none") << QByteArray("\"pause\"") << -1;
    }

    // The default mood through the settings' repository: what it reads is shown, a click saves through it.
    void storedDefaultMood()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, highlighted);
        const auto repository = BackgroundNoiseRepositories::userSelectedDefaultMoodRepository();
        const std::shared_ptr<UserDefaults> defaults = UserDefaults::standard();
        const QString key = u"userSelectedDefaultMood"_qs;
        // Each row ends with endEarly saved, so the row for nothing stored has to remove the key
        // and not just leave it alone.
        if (stored.isEmpty())
            defaults->removeObject(key);
        else
            QVERIFY(defaults->setData(key, stored));
        // Declared before the picker, so the animator outlives it.
        VirtualAnimator time;
        MoodEmojiPicker picker(time.animator,
                               {[repository] { return repository->get(); },
                                [repository](const T& type) { (void)repository->save(type); }});
        // Read straight after construction, with no sync and no event loop: the picker must have
        // asked the repository already.
        QList<double> levels;
        for (const MoodEmoji* tile : picker.tiles())
            levels << tile->highlight();
        QCOMPARE(levels, only(highlighted));
        picker.resize(picker.sizeHint());
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        // In the row that starts with endEarly this tile is already chosen. The stored bytes are
        // then the ones set above, and the checks below hold all the same.
        QTest::mouseClick(picker.tiles().at(0), Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(toString(repository->get()), toString(T::endEarly));
        // Reads the raw bytes past the repository, to pin the saved format: a JSON string, as in
        // the table.
        QCOMPARE(defaults->object(key).toByteArray(), QByteArray("\"endEarly\""));
    }

    // One picture per selection, light and dark.
    void screenshots_data()
    {
        QTest::addColumn<T>("bound");
        QTest::addColumn<QString>("name");
        QTest::newRow("distracted") << T::endEarly << u"distracted"_qs;
        QTest::newRow("neutral") << T::partialFocus << u"neutral"_qs;
        QTest::newRow("focused") << T::fullFocus << u"focused"_qs;
        QTest::newRow("rest") << T::rest << u"none"_qs;
    }

    void screenshots()
    {
        QFETCH(T, bound);
        QFETCH(QString, name);
        PickerFixture f(bound);
        QVERIFY(f.show());
        for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
            ui::Theme::forceAppearance(&f.window, appearance);
            saveScreenshot(f.window, name);
        }
        // Drops the forced appearance again before the window goes away.
        ui::Theme::forceAppearance(&f.window, std::nullopt);
    }

private:
    // Removes its directory when destroyed, so it is a member and lasts as long as the tests that
    // use the defaults in it.
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestMoodEmojiPicker)
#include "test_moodemojipicker.moc"
