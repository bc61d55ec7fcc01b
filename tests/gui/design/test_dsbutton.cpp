/*
 * Tests the buttons at three depths: plain functions that turn flags, accent and appearance into a
 * look or a width, live widgets that are clicked and hovered, and pixels grabbed from the host
 * around them. A slot with a _data partner reads its columns back by name, so names and types must
 * agree in both. Widget tests build a ButtonFixture first, because the buttons refer to its
 * animator and theme for as long as they live. Tests that compare colours after a hover turn
 * animation off beforehand, and the last slot just saves pictures.
 */
#include "ControlFixture.h"

#include "gui/design/ActivityIndicator.h"
#include "gui/design/DSButton.h"
#include "gui/design/MainButton.h"
#include "gui/design/SecondaryButton.h"
#include "gui/design/SmallButton.h"
#include "gui/design/WhiteSecondaryButton.h"
#include "platform/ui/TextLayout.h"

#include <QHBoxLayout>
#include <QTranslator>
#include <QVBoxLayout>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;
using ui::Appearance;

namespace {

const ui::NamedColor accent = ui::NamedColor::fixed(QColor(0xD8, 0x43, 0x43));
const ui::NamedColor custom = ui::NamedColor::fixed(QColor(20, 120, 200));
const ui::NamedColor ink = ui::NamedColor::fixed(QColor(10, 10, 10));
const ui::NamedColor white90 = ui::NamedColor::fixed(Qt::white).withOpacity(0.9);
const ui::NamedColor white = ui::NamedColor::fixed(Qt::white);

// Translations the test can change while buttons live.
class Table : public QTranslator
{
public:
    // Keyed by the text id alone. A change here reaches the next lookup, which lets a test tell a
    // caption fixed at construction from one looked up later.
    QHash<QString, QString> texts;
    // Context, disambiguation and plural count are ignored. An unknown id gives a null string,
    // which Qt takes as no translation: it asks the other installed translators and in the end
    // returns the id itself.
    QString translate(const char*, const char* id, const char*, int) const override
    {
        return texts.value(QString::fromUtf8(id));
    }
    // A QTranslator with no file loaded calls itself empty, and Qt sends no LanguageChange event
    // when an empty one is installed.
    bool isEmpty() const override { return false; }
};

// Starts from default flags, sets the type and lets the edit change the rest in place, so a row
// names just what differs from the defaults. The edit must take its argument by reference, or its
// changes are lost with the copy.
DSButtonFlags flags(ButtonType type, auto edit)
{
    DSButtonFlags f;
    f.type = type;
    edit(f);
    return f;
}

// The rows that expect a glow are dark ones, yet the light variant is read here; that works
// because the colours passed in are made from one single colour with fixed().
QColor glowOf(const ui::NamedColor& color)
{
    return color.withOpacity(dsButtonGlowOpacity).light;
}

// A button (and its theme) in a host, with room around it for its outline and glow.
struct ButtonFixture : VirtualAnimator, ThemeFixture
{
    // Bases are built before the members and destroyed after them, so the host and the buttons in
    // it go away while the animator and theme they refer to still exist.
    explicit ButtonFixture(QSize hostSize = QSize(300, 100),
                           std::optional<ui::NamedColor> fill = DSBackground())
        : ThemeFixture(accent), host(hostSize, fill)
    {
    }

    // Overwrites any action in the props with the click counter. A test that needs its own action
    // has to put the button into the host directly. The lambda keeps a pointer to the fixture, so
    // the fixture must not be copied or moved while the button lives.
    DSButton* place(DSButton::Props props, QPoint at = QPoint(30, 30))
    {
        props.action = [this] { ++clicks; };
        return host.place(new DSButton(animator, *theme, std::move(props)), at);
    }

    Host host;
    // Shared by all buttons added through place(), so a test that counts clicks should add one
    // button that way.
    int clicks = 0;
};

} // namespace

// Makes these types usable as test data columns. The macro specialises a Qt template, so it must
// stay outside the anonymous namespace above.
Q_DECLARE_METATYPE(DSButtonFlags)
Q_DECLARE_METATYPE(SmallButton::SizeVariant)
Q_DECLARE_METATYPE(SmallButtonType)

class TestDSButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once, before any of the other slots.
    void initTestCase() { initViewTests(); }
    void colours_data();
    void colours();
    void widths_data();
    void widths();
    void widthInContainers_data();
    void widthInContainers();
    void captionIsChosenOnce();
    void loadingOrDisabledDropsClicks_data();
    void loadingOrDisabledDropsClicks();
    void disabledStillDarkensOnHover();
    void glowOnlyInTheDarkForMain_data();
    void glowOnlyInTheDarkForMain();
    void secondaryOutlineStraddlesTheEdge_data();
    void secondaryOutlineStraddlesTheEdge();
    void presets();
    void smallButtonSizes_data();
    void smallButtonSizes();
    void smallButtonBackgrounds_data();
    void smallButtonBackgrounds();
    void nakedShowsOnlyWhenHovered();
    void screenshots();
};

void TestDSButton::colours_data()
{
    QTest::addColumn<DSButtonFlags>("flags");
    QTest::addColumn<Appearance>("appearance");
    QTest::addColumn<ui::NamedColor>("background");
    QTest::addColumn<ui::NamedColor>("caption");
    QTest::addColumn<QColor>("glow");
    QTest::addColumn<qreal>("textShadow"); // 0: none
    QTest::addColumn<double>("opacity");
    const QColor none(Qt::transparent);
    // White at an alpha of 0.0001, which is invisible on screen but still a different value from
    // fully transparent; it is the fill expected of a plain secondary button.
    const ui::NamedColor almostClear = white.withOpacity(0.0001);
    const auto main = [](auto edit) { return flags(ButtonType::main, edit); };
    const auto secondary = [](auto edit) { return flags(ButtonType::secondary, edit); };
    const auto keep = [](DSButtonFlags&) {};
    // In the main rows the text shadow has radius 3 in light and 5 in dark, whether or not a glow
    // is asked for; secondary captions have none.
    QTest::newRow("main, light") << main(keep) << Appearance::light << accent << white90 << none << 3.0
                                 << 1.0;
    QTest::newRow("main, dark, no shadow asked")
        << main(keep) << Appearance::dark << accent << white90 << none << 5.0 << 1.0;
    // The glow needs three things at once: a main button, renderShadow and the dark appearance.
    // The next two rows each take one of them away.
    QTest::newRow("main glows in the dark")
        << main([](auto& f) { f.renderShadow = true; }) << Appearance::dark << accent << white90
        << glowOf(accent) << 5.0 << 1.0;
    QTest::newRow("main never glows in the light")
        << main([](auto& f) { f.renderShadow = true; }) << Appearance::light << accent << white90 << none
        << 3.0 << 1.0;
    QTest::newRow("secondary never glows")
        << secondary([](auto& f) { f.renderShadow = true; }) << Appearance::dark << almostClear
        << DSDuplicateLightGray() << none << 0.0 << 1.0;
    QTest::newRow("secondary white caption")
        << secondary([](auto& f) { f.isSecondaryWhite = true; }) << Appearance::light << almostClear
        << white90 << none << 0.0 << 1.0;
    QTest::newRow("white main: caption takes the accent")
        << main([](auto& f) { f.isWhite = true; }) << Appearance::light << white << accent << none << 3.0
        << 1.0;
    // The glow takes the colour of the fill, so a white button glows white although its caption
    // has the accent.
    QTest::newRow("white main glows white") << main([](auto& f) {
        f.isWhite = true;
        f.renderShadow = true;
    }) << Appearance::dark << white << accent
                                            << glowOf(white) << 5.0 << 1.0;
    // A custom background replaces the white fill, but isWhite still decides the caption, which
    // stays in the accent.
    QTest::newRow("white with custom background") << main([](auto& f) {
        f.isWhite = true;
        f.customBackground = custom;
    }) << Appearance::light << custom << accent << none
                                                  << 3.0 << 1.0;
    // Both caption settings are given here, so the row fixes their order: an explicit textColor is
    // used before isSecondaryWhite is looked at.
    QTest::newRow("text colour wins over secondary white") << secondary([](auto& f) {
        f.isSecondaryWhite = true;
        f.textColor = ink;
    }) << Appearance::light << almostClear << ink << none << 0.0
                                                           << 1.0;
    QTest::newRow("white secondary keeps the grey caption")
        << secondary([](auto& f) { f.isWhite = true; }) << Appearance::light << white << almostClear << none
        << 0.0 << 1.0;
    // Disabling leaves the colours alone and lowers the opacity of the whole look, so the same
    // colour values as in the first row are expected.
    QTest::newRow("disabled at 60 %") << main([](auto& f) { f.isDisabled = true; }) << Appearance::light
                                      << accent << white90 << none << 3.0 << 0.6;
}

void TestDSButton::colours()
{
    QFETCH(DSButtonFlags, flags);
    QFETCH(Appearance, appearance);
    QFETCH(ui::NamedColor, background);
    QFETCH(ui::NamedColor, caption);
    QFETCH(QColor, glow);
    QFETCH(qreal, textShadow);
    QFETCH(double, opacity);
    // The look is worked out without a widget, so neither a theme nor a window can influence the
    // result.
    const DSButtonLook look = dsButtonLook(flags, accent, appearance);
    QCOMPARE(look.background, background);
    QCOMPARE(look.caption, caption);
    // Alpha is compared first because the colour hidden behind an alpha of 0 does not matter; the
    // full colour is compared just where a glow is expected.
    QCOMPARE(look.glow.alpha(), glow.alpha());
    if (glow.alpha())
        QCOMPARE(look.glow, glow);
    // QCOMPARE returns from the slot on a mismatch, so the optional is read below just when it
    // does hold a shadow.
    QCOMPARE(look.captionStyle.shadow.has_value(), textShadow > 0);
    if (textShadow > 0) {
        QCOMPARE(look.captionStyle.shadow->radius, textShadow);
        QCOMPARE(look.captionStyle.shadow->color, QColor(0, 0, 0, 128));
        QCOMPARE(look.captionStyle.shadow->offset, QPointF());
    }
    QCOMPARE(look.opacity, opacity);
    // From here on the values are the same in all rows: no flag and no appearance may change the
    // caption's font.
    QVERIFY(look.captionStyle.text.upperCase);
    QCOMPARE(look.captionStyle.text.size, 11.0);
    QCOMPARE(look.captionStyle.text.tracking, 0.2);
    QVERIFY(look.captionStyle.text.weight == ui::FontWeight::bold);
}

void TestDSButton::widths_data()
{
    // The rows fit one rule: take the offered width, cap it at 240 when extended or 180 when not,
    // then raise it to the label plus 24 if that is more.
    QTest::addColumn<qreal>("offered");
    QTest::addColumn<qreal>("label");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<qreal>("width");
    QTest::newRow("narrow container") << 150.0 << 40.0 << true << 150.0;
    QTest::newRow("wide container, extended") << 400.0 << 40.0 << true << 240.0;
    QTest::newRow("wide container, not extended") << 400.0 << 40.0 << false << 180.0;
    // 120 + 24 = 144 is more than the 100 offered, so the button outgrows its container rather
    // than cut its caption.
    QTest::newRow("never narrower than the label") << 100.0 << 120.0 << true << 144.0;
    // The cap gives 180, but 200 + 24 = 224 is more, so the label's need is applied after the cap.
    QTest::newRow("long label passes the maximum") << 400.0 << 200.0 << false << 224.0;
}

void TestDSButton::widths()
{
    QFETCH(qreal, offered);
    QFETCH(qreal, label);
    QFETCH(bool, extended);
    QFETCH(qreal, width);
    QCOMPARE(dsButtonWidth(offered, label, extended), width);
}

void TestDSButton::widthInContainers_data()
{
    // The same limits as in widths(), this time reached through a real layout. The captions are
    // short, so each row ends at the container's width or at the cap.
    QTest::addColumn<int>("container");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<int>("width");
    QTest::newRow("150, extended") << 150 << true << 150;
    QTest::newRow("400, extended") << 400 << true << 240;
    QTest::newRow("400, not extended") << 400 << false << 180;
}

void TestDSButton::widthInContainers()
{
    QFETCH(int, container);
    QFETCH(bool, extended);
    QFETCH(int, width);
    ButtonFixture f;
    // Declared after the fixture and so destroyed before it, together with the button that the
    // layout makes its child.
    QWidget box;
    auto* row = new QHBoxLayout(&box);
    // The layout's default margins would take away part of the container, and the row with 150
    // would come out narrower.
    row->setContentsMargins(0, 0, 0, 0);
    DSButton::Props props{.text = QStringLiteral("$ok"), .extended = extended};
    auto* button = new DSButton(f.animator, *f.theme, props);
    row->addWidget(button);
    box.resize(container, 60);
    box.show();
    // The layout does its pending work when the box is shown, so the button's size means nothing
    // before this point.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(button->width(), width);
    QCOMPARE(button->height(), 36);
}

void TestDSButton::captionIsChosenOnce()
{
    Table table;
    table.texts.insert(QStringLiteral("$save"), QStringLiteral("Save"));
    // This has to come before the buttons are made, because DSButton looks its text up while it is
    // constructed.
    QCoreApplication::installTranslator(&table);
    ButtonFixture f;
    DSButton* looked = f.place({.text = QStringLiteral("$save")});
    // With rawText given, text is not used. The %1 and <b> would expose any step that fills in
    // arguments or strips markup.
    DSButton* raw = f.place({.text = QStringLiteral("$save"), .rawText = QStringLiteral("save as %1 <b>")});
    // Nothing is in the table for this id, so the id itself becomes the caption.
    DSButton* missing = f.place({.text = QStringLiteral("$no_such_key")});
    auto* small =
        f.host.place(new SmallButton(f.animator, *f.theme, {.text = QStringLiteral("$save")}), {0, 0});
    QCOMPARE(looked->caption(), QStringLiteral("Save"));
    QCOMPARE(raw->caption(), QStringLiteral("save as %1 <b>"));
    QCOMPARE(missing->caption(), QStringLiteral("$no_such_key"));
    QCOMPARE(small->caption(), QStringLiteral("Save"));

    // Just the table changes; no LanguageChange event is sent. A button that now says Keep must
    // have asked again by itself.
    table.texts.insert(QStringLiteral("$save"), QStringLiteral("Keep"));
    QCOMPARE(looked->caption(), QStringLiteral("Save")); // looked up once, when made
    QCOMPARE(small->caption(), QStringLiteral("Keep"));  // looked up when painted
    // A failed comparison above returns before this line; the destructor of QTranslator then takes
    // the table out.
    QCoreApplication::removeTranslator(&table);
}

void TestDSButton::loadingOrDisabledDropsClicks_data()
{
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<int>("clicks");
    QTest::newRow("plain") << false << false << 1;
    QTest::newRow("loading") << true << false << 0;
    QTest::newRow("disabled") << false << true << 0;
    QTest::newRow("both") << true << true << 0;
}

void TestDSButton::loadingOrDisabledDropsClicks()
{
    QFETCH(bool, loading);
    QFETCH(bool, disabled);
    QFETCH(int, clicks);
    ButtonFixture f;
    DSButton* button = f.place({.text = QStringLiteral("$ok"), .isLoading = loading, .isDisabled = disabled});
    QVERIFY(f.host.showExposed());
    // The indicator child exists in all four rows and just its visibility follows isLoading.
    // isVisible() is also false while a parent is hidden, so the host has to be shown first.
    QCOMPARE(button->findChild<ActivityIndicator*>()->isVisible(), loading);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QCOMPARE(f.clicks, clicks);
    // Neither the spinner nor the disabled state may change the height, or the layout around the
    // button would jump.
    QCOMPARE(button->height(), 36);

    // The same click counts once the caller clears both.
    button->setIsLoading(false);
    button->setIsDisabled(false);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    // The counter is not reset between the two clicks: the plain row goes from 1 to 2, the others
    // from 0 to 1.
    QCOMPARE(f.clicks, clicks + 1);
}

void TestDSButton::disabledStillDarkensOnHover()
{
    ButtonFixture f(QSize(300, 100), ui::NamedColor::fixed(Qt::white));
    // With animation running, a grab right after the pointer moves could catch a colour on its way
    // to the final one.
    f.settings.setDisableAnimation(true);
    DSButton* button = f.place({.text = QStringLiteral("$ok"), .isDisabled = true});
    QVERIFY(f.host.showExposed());
    const QPoint fill(30 + 20, 30 + 8); // left of the caption, inside the capsule
    QColor dimmed = accent.light;
    dimmed.setAlphaF(0.6f);
    // Over the white host the accent's red of 216 becomes about 0.6 * 216 + 0.4 * 255 = 232, and
    // its green of 67 about 142. Comparing the returned text with an empty string makes a mismatch
    // print its details.
    QCOMPARE(
        checkPixels(grabView(f.host, Appearance::light), {{"at 60 %", fill, blend(Qt::white, dimmed)}}, 3),
        QString());
    // The pointer first goes to a spot outside the button, so that the next move crosses the edge
    // and counts as entering it.
    f.host.pointTo({5, 5});
    f.host.pointTo(fill);
    QVERIFY(button->isHovered());
    // The order matters: hovering darkens the accent itself, and the 60 % then applies to the
    // darkened colour.
    QColor darker = darkened(accent.light, 1);
    darker.setAlphaF(0.6f);
    QCOMPARE(
        checkPixels(grabView(f.host, Appearance::light), {{"darker", fill, blend(Qt::white, darker)}}, 3),
        QString());
    saveScreenshot(f.host, QStringLiteral("disabled-hovered"));
}

void TestDSButton::glowOnlyInTheDarkForMain_data()
{
    QTest::addColumn<ButtonType>("type");
    QTest::addColumn<bool>("renderShadow");
    QTest::addColumn<Appearance>("appearance");
    QTest::addColumn<bool>("glows");
    // Each later row changes one condition of this one, so a failure points at the condition that
    // was ignored.
    QTest::newRow("main, dark") << ButtonType::main << true << Appearance::dark << true;
    QTest::newRow("main, light") << ButtonType::main << true << Appearance::light << false;
    QTest::newRow("main, dark, not asked") << ButtonType::main << false << Appearance::dark << false;
    QTest::newRow("secondary, dark") << ButtonType::secondary << true << Appearance::dark << false;
}

void TestDSButton::glowOnlyInTheDarkForMain()
{
    QFETCH(ButtonType, type);
    QFETCH(bool, renderShadow);
    QFETCH(Appearance, appearance);
    QFETCH(bool, glows);
    ButtonFixture f;
    // rawText fixes the caption, and with it the width the label needs, whatever the text id
    // translates to.
    DSButton* button = f.place({.text = QStringLiteral("$start_session"),
                                .rawText = QStringLiteral("Start session"),
                                .type = type,
                                .extended = false,
                                .renderShadow = renderShadow});
    const QImage image = grabView(f.host, appearance);
    // Just above the capsule, along the caption: the host's colour unless the caption glows, faintly tinted
    // toward the accent (redder than the grey host) where it does.
    const QColor host = resolved(DSBackground(), appearance);
    // Starts 40 in from either side to stay clear of the rounded ends, and stops at the row just
    // above the button. The width must stay above 80, or the band is empty and no glow can be
    // found.
    const QRect band(button->geometry().left() + 40, button->geometry().top() - 6, button->width() - 80, 6);
    int tint = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence the <= in both
    // loops.
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x) {
            const QColor seen = image.pixelColor(x, y);
            // Takes the host's own red minus green away from that of the pixel, so a grey change
            // in brightness cancels out and a tint toward red adds up.
            tint += (seen.red() - seen.green()) - (host.red() - host.green());
        }
    // The glow is too faint to judge from one pixel, so the sum decides. A button 180 wide would
    // give 100 by 6 = 600 pixels, where an average excess of a third of a colour step reaches 200.
    QVERIFY2((tint > 200) == glows, qPrintable(QString::number(tint)));
    saveScreenshot(
        f.host,
        QStringLiteral("glow-%1-%2").arg(type == ButtonType::main ? "main" : "secondary").arg(renderShadow));
}

void TestDSButton::secondaryOutlineStraddlesTheEdge_data()
{
    QTest::addColumn<bool>("white");
    QTest::addColumn<ui::NamedColor>("outline");
    QTest::newRow("secondary") << false << DSInput();
    QTest::newRow("white secondary") << true << white90;
}

void TestDSButton::secondaryOutlineStraddlesTheEdge()
{
    QFETCH(bool, white);
    QFETCH(ui::NamedColor, outline);
    // A strong host colour shows that the middle of the button is see-through: two pixels inside
    // the edge it must come back unchanged.
    ButtonFixture f(QSize(300, 100), ui::NamedColor::fixed(QColor(90, 40, 160)));
    SecondaryButton::Props props{.text = QStringLiteral("$cancel")};
    DSButton* button = white ? f.host.place(new WhiteSecondaryButton(f.animator, *f.theme, props), {30, 30})
                             : f.host.place(new SecondaryButton(f.animator, *f.theme, props), {30, 30});
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        const QImage image = grabView(f.host, appearance);
        // The outline can be translucent, as white90 is, so the expected pixel is the outline
        // blended over the host and not the outline's own colour.
        const QColor line = blend(QColor(90, 40, 160), resolved(outline, appearance));
        // At the middle of the button the top edge is straight. With the button at y = 30, the
        // outline must cover rows 29 and 30, one on each side of the edge, and leave rows 28 and
        // 32 in the host's colour.
        const int x = button->geometry().center().x();
        const int top = button->geometry().top();
        QCOMPARE(checkPixels(image,
                             {{"just outside", {x, top - 1}, line},
                              {"just inside", {x, top}, line},
                              {"two outside", {x, top - 2}, QColor(90, 40, 160)},
                              {"two inside", {x, top + 2}, QColor(90, 40, 160)}},
                             3),
                 QString());
        saveScreenshot(f.host, white ? QStringLiteral("white-secondary") : QStringLiteral("secondary"));
    }
}

void TestDSButton::presets()
{
    ButtonFixture f;
    int ran = 0;
    // This button lives on the stack after the fixture, so it is destroyed first. It is never
    // shown; the test reads its values and triggers it directly.
    MainButton main(f.animator, *f.theme, {.text = QStringLiteral("$ok"), .action = [&ran] { ++ran; }});
    QCOMPARE(main.look().background, accent);
    QCOMPARE(main.look().glow.alpha(), 0); // a window outside any appearance is light
    // The braces fill the flags by position, so adding or moving a field in that struct changes
    // what this line asks.
    QVERIFY(dsButtonGlows({ButtonType::main, false, false, true, false, {}, {}}, Appearance::dark));
    // The presets are checked as plain data, without making a button: empty props must still come
    // out with the preset's own values.
    QCOMPARE(MainButton::buttonProps({}).renderShadow, true);
    QCOMPARE(MainButton::buttonProps({}).extended, true);
    QCOMPARE(SecondaryButton::buttonProps({}, false).type, ButtonType::secondary);
    QCOMPARE(SecondaryButton::buttonProps({}, true).isSecondaryWhite, true);
    main.trigger();
    QCOMPARE(ran, 1);
    // trigger() involves no mouse, so the count staying at 1 shows that loading blocks the action
    // itself and not just the clicks.
    main.setIsLoading(true);
    main.trigger();
    QCOMPARE(ran, 1);
    // The accent follows the theme.
    f.theme->setActiveColor(DSGray());
    // The button was made while the theme still had the accent, so the colour must not be fixed at
    // construction.
    QCOMPARE(main.params().backgroundColor, DSGray());
}

void TestDSButton::smallButtonSizes_data()
{
    QTest::addColumn<SmallButton::SizeVariant>("size");
    QTest::addColumn<int>("height");
    QTest::addColumn<qreal>("padding");
    QTest::newRow("base") << SmallButton::SizeVariant::base << 36 << 20.0;
    QTest::newRow("compact") << SmallButton::SizeVariant::compact << 32 << 12.0;
}

void TestDSButton::smallButtonSizes()
{
    QFETCH(SmallButton::SizeVariant, size);
    QFETCH(int, height);
    QFETCH(qreal, padding);
    ButtonFixture f;
    SmallButton button(f.animator, *f.theme, {.size = size, .text = QStringLiteral("Done later")});
    const qreal text = ui::measureText(QStringLiteral("Done later"), SmallButton::captionStyle()).width();
    // Padding counts on both sides and the sum is rounded up, so that the text is not cut: 60.3 of
    // text with a padding of 20 makes 100.3 and gives 101.
    QCOMPARE(button.sizeHint(), QSize(int(std::ceil(text + 2 * padding)), height));
    // The radius is the same for both sizes: exactly half the height of base, and more than half
    // the 32 of compact.
    QCOMPARE(button.params().cornerRadius, 18.0);
    QVERIFY(!SmallButton::captionStyle().upperCase); // kept as typed
    QCOMPARE(SmallButton::captionStyle().size, 12.0);
}

void TestDSButton::smallButtonBackgrounds_data()
{
    QTest::addColumn<SmallButtonType>("type");
    QTest::addColumn<ui::NamedColor>("themeColour");
    QTest::addColumn<ui::NamedColor>("background");
    QTest::newRow("primary follows the accent") << SmallButtonType::Primary << accent << accent;
    // The button knows nothing of breaks; it looks secondary because the theme's active colour is
    // then the same grey.
    QTest::newRow("primary during a break looks secondary")
        << SmallButtonType::Primary << DSGray() << DSGray();
    QTest::newRow("secondary") << SmallButtonType::Secondary << accent << DSGray();
    QTest::newRow("naked") << SmallButtonType::Naked << accent << ui::NamedColor::fixed(Qt::transparent);
}

void TestDSButton::smallButtonBackgrounds()
{
    QFETCH(SmallButtonType, type);
    QFETCH(ui::NamedColor, themeColour);
    QFETCH(ui::NamedColor, background);
    ButtonFixture f;
    SmallButton button(f.animator, *f.theme, {.type = type, .text = QStringLiteral("$close")});
    // Set after the button is made, so the grey row also shows that a primary button takes up a
    // later change of theme.
    f.theme->setActiveColor(themeColour);
    QCOMPARE(button.params().backgroundColor, background);
}

void TestDSButton::nakedShowsOnlyWhenHovered()
{
    ButtonFixture f(QSize(200, 80), ui::NamedColor::fixed(Qt::white));
    f.settings.setDisableAnimation(true);
    int clicks = 0;
    // Goes into the host directly because the fixture's place() would replace the action with its
    // own counter.
    auto* button = f.host.place(new SmallButton(f.animator, *f.theme,
                                                {.type = SmallButtonType::Naked,
                                                 .size = SmallButton::SizeVariant::compact,
                                                 .text = QStringLiteral("Skip"),
                                                 .action = [&clicks] { ++clicks; }}),
                                {20, 20});
    QVERIFY(f.host.showExposed());
    // Half-way down a compact button 32 high, and 6 in from its left edge, which lies inside the
    // padding of 12 and so clear of the caption.
    const QPoint fill(20 + 6, 20 + 16);
    // At rest the fill is transparent, so the white of the host must show through unchanged.
    QCOMPARE(grabView(f.host, Appearance::light).pixelColor(fill), QColor(Qt::white));
    f.host.pointTo({2, 2});
    f.host.pointTo(fill);
    QVERIFY(button->isHovered());
    QCOMPARE(checkPixels(grabView(f.host, Appearance::light), {{"hovered", fill, darkened(Qt::white, 1)}}, 2),
             QString());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, 16));
    QCOMPARE(clicks, 1);
}

void TestDSButton::screenshots()
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        // A new fixture for each appearance, so no widget state carries over from the light
        // picture to the dark one.
        ButtonFixture f(QSize(560, 330));
        auto* grid = new QVBoxLayout(&f.host);
        grid->setContentsMargins(30, 20, 30, 20);
        grid->setSpacing(14);
        // The new line belongs to the grid as soon as it is added, so nothing here has to delete
        // it.
        const auto row = [&] {
            auto* line = new QHBoxLayout;
            line->setSpacing(24);
            grid->addLayout(line);
            return line;
        };
        QHBoxLayout* first = row();
        first->addWidget(new MainButton(f.animator, *f.theme, {.text = QStringLiteral("Start session")}));
        first->addWidget(new MainButton(
            f.animator, *f.theme, {.text = QStringLiteral("Start"), .isLoading = true, .extended = false}));
        QHBoxLayout* second = row();
        second->addWidget(new SecondaryButton(f.animator, *f.theme, {.text = QStringLiteral("Not now")}));
        second->addWidget(
            new DSButton(f.animator, *f.theme,
                         {.text = QStringLiteral("Disabled"), .isDisabled = true, .extended = false}));
        QHBoxLayout* third = row();
        // The white variants need a coloured ground to be visible, so they get a nested host
        // filled with the accent.
        auto* coloured = new Host(QSize(500, 60), accent);
        // 12 above and 12 below a button 36 high make exactly 60.
        coloured->setFixedHeight(60);
        auto* onColour = new QHBoxLayout(coloured);
        onColour->setContentsMargins(16, 12, 16, 12);
        onColour->setSpacing(24);
        onColour->addWidget(new WhiteSecondaryButton(f.animator, *f.theme,
                                                     {.text = QStringLiteral("Skip"), .extended = false}));
        onColour->addWidget(new DSButton(
            f.animator, *f.theme, {.text = QStringLiteral("Continue"), .extended = false, .isWhite = true}));
        third->addWidget(coloured);
        QHBoxLayout* fourth = row();
        fourth->addWidget(new SmallButton(f.animator, *f.theme, {.text = QStringLiteral("Save")}));
        fourth->addWidget(new SmallButton(
            f.animator, *f.theme, {.type = SmallButtonType::Secondary, .text = QStringLiteral("Cancel")}));
        fourth->addWidget(new SmallButton(f.animator, *f.theme,
                                          {.type = SmallButtonType::Naked,
                                           .size = SmallButton::SizeVariant::compact,
                                           .text = QStringLiteral("Naked")}));
        fourth->addWidget(
            new SmallButton(f.animator, *f.theme,
                            {.size = SmallButton::SizeVariant::compact, .text = QStringLiteral("Compact")}));
        // Takes up the spare width, so that the small buttons keep their natural sizes at the
        // left.
        fourth->addStretch();
        // The grabbed image is dropped and nothing is compared: a changed look does not fail this
        // slot, so the saved pictures have to be looked at.
        grabView(f.host, appearance);
        saveScreenshot(f.host, QStringLiteral("buttons"));
    }
}

QTEST_MAIN(TestDSButton)
#include "test_dsbutton.moc"
