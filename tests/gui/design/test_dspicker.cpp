/*
 * Checks that the picker and a variable owned by the caller stay in step in the styles it can
 * draw: a choice is written to the variable at once, while a change by the owner shows after a
 * sync. Most tests build the picker with minutePicker() around a local int and then drive it by
 * method, mouse or key. The last two render it on a backdrop and measure pixels, for the contrast
 * of the inline rows and for the card behind the selected segment.
 */
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/DSPicker.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "ViewFixtures.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>

using namespace kairu;
using ui::Appearance;

Q_DECLARE_METATYPE(std::optional<kairu::PickerStyle>)

namespace {

const QList<int> minutes{5, 10, 15};

// Turns a value into its label, so 5 becomes "5 min"; styles() expects these texts back from
// labels().
QString minuteKey(const int& value)
{
    return QString::number(value) + QStringLiteral(" min");
}

// The binding refers to the caller's variable instead of copying it, so that variable must outlive
// the picker made from these parameters.
DSPicker::Params<int> minutePicker(int& selection, std::optional<PickerStyle> variant)
{
    return {QStringLiteral("$session"), ui::Binding<int>::to(selection), minutes, minuteKey, variant};
}

} // namespace

class TestDSPicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void styles_data();
    void styles();
    void segmentedClicksAndKeys();
    void inlineRowsFollowTheBinding();
    void inlineRowsReadable_data() { test::addAppearanceRows(); }
    void inlineRowsReadable();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

void TestDSPicker::styles_data()
{
    QTest::addColumn<std::optional<PickerStyle>>("variant");
    QTest::addColumn<PickerStyle>("drawn");
    QTest::addColumn<int>("menus");
    QTest::addColumn<int>("radios");
    // With no variant given, the picker reports Automatic and is built around a combo box, like
    // Menu.
    QTest::newRow("absent: automatic") << std::optional<PickerStyle>() << PickerStyle::Automatic << 1 << 0;
    QTest::newRow("menu") << std::optional<PickerStyle>(PickerStyle::Menu) << PickerStyle::Menu << 1 << 0;
    // No combo box and no radio buttons: its segments are not child widgets of either kind, so the
    // tests find them through segmentedPickerGeometry().
    QTest::newRow("segmented") << std::optional<PickerStyle>(PickerStyle::Segmented) << PickerStyle::Segmented
                               << 0 << 0;
    QTest::newRow("inline") << std::optional<PickerStyle>(PickerStyle::Inline) << PickerStyle::Inline << 0
                            << 3;
}

void TestDSPicker::styles()
{
    QFETCH(std::optional<PickerStyle>, variant);
    QFETCH(PickerStyle, drawn);
    QFETCH(int, menus);
    QFETCH(int, radios);
    int selection = 10;
    DSPicker picker(minutePicker(selection, variant));
    QCOMPARE(picker.style(), drawn);
    QCOMPARE(picker.findChildren<QComboBox*>().size(), menus);
    QCOMPARE(picker.findChildren<QRadioButton*>().size(), radios);
    QCOMPARE(picker.labels(), (QStringList{"5 min", "10 min", "15 min"}));
    // 10 is the second of 5, 10 and 15, hence index 1.
    QCOMPARE(picker.shownIndex(), 1);

    // The user's choice goes into the binding; the owner's change comes in on a sync.
    picker.choose(2);
    QCOMPARE(selection, 15);
    QCOMPARE(picker.shownIndex(), 2);
    selection = 5;
    // A plain int gives no notice when it is assigned, so the test asks for a sync itself, and
    // flush() carries it out before the next check.
    ui::scheduleSync(&picker);
    ui::flush();
    QCOMPARE(picker.shownIndex(), 0);
    if (auto* menu = picker.findChild<QComboBox*>())
        QCOMPARE(menu->currentIndex(), 0);
    // A value that is none of the choices selects nothing.
    selection = 7;
    ui::scheduleSync(&picker);
    ui::flush();
    QCOMPARE(picker.shownIndex(), -1);
    // Just the inline style has radio buttons; for the others the list is empty and the loop
    // checks nothing.
    for (QRadioButton* radio : picker.findChildren<QRadioButton*>())
        QVERIFY(!radio->isChecked());
}

void TestDSPicker::segmentedClicksAndKeys()
{
    int selection = 5;
    DSPicker picker(minutePicker(selection, PickerStyle::Segmented));
    picker.resize(180, 30);
    const SegmentedPickerGeometry g = segmentedPickerGeometry(QSizeF(picker.size()), 3);
    QCOMPARE(g.segments.size(), 3);
    // Three segments share the width of 180 equally.
    QCOMPARE(g.segments[1].width(), 60.0);
    QTest::mouseClick(&picker, Qt::LeftButton, {}, g.segments[2].center().toPoint());
    QCOMPARE(selection, 15);
    QTest::keyClick(&picker, Qt::Key_Left);
    QCOMPARE(selection, 10);
    QTest::keyClick(&picker, Qt::Key_Left);
    // The first of these two presses goes from 10 to 5. The second finds no choice further left
    // and must stay there instead of wrapping round to 15.
    QTest::keyClick(&picker, Qt::Key_Left);
    QCOMPARE(selection, 5);
    // Above the track is no segment.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(150, 1));
    // x = 150 lies in the third segment's columns, 120 to 180, so a hit test that looked at x
    // alone would have chosen 15.
    QCOMPARE(selection, 5);
}

void TestDSPicker::inlineRowsFollowTheBinding()
{
    QString selection = QStringLiteral("b");
    DSPicker picker(DSPicker::Params<QString>{QStringLiteral("$session"),
                                              ui::Binding<QString>::to(selection),
                                              {"a", "b"},
                                              [](const QString& key) { return key; },
                                              PickerStyle::Inline});
    // The checks below count on the rows being found in the order of the choices.
    const QList<QRadioButton*> rows = picker.findChildren<QRadioButton*>();
    QVERIFY(rows[1]->isChecked());
    // One click must do both: write "a" to the variable and uncheck the other row.
    rows[0]->click();
    QCOMPARE(selection, QStringLiteral("a"));
    QVERIFY(rows[0]->isChecked());
    QVERIFY(!rows[1]->isChecked());
}

namespace {

// WCAG's contrast ratio of two opaque colours.
double contrast(const QColor& a, const QColor& b)
{
    // Each channel is first turned from its sRGB value into linear light, then weighted. The
    // weights add up to 1, so white gives 1 and black 0.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
    // give 1, and black on white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast any pixel of `area` makes with `background`.
double strongestContrast(const QImage& image, const QRect& area, const QColor& background)
{
    // 1 is the lowest possible ratio, so an empty area reports no contrast at all.
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, contrast(image.pixelColor(x, y), background));
    return best;
}

} // namespace

// Each row's control (the first 16 points, unchecked) and its label stand out from the background by at least
// 4.5:1 in either appearance.
void TestDSPicker::inlineRowsReadable()
{
    QFETCH(Appearance, appearance);
    int selection = 10;
    auto* picker = new DSPicker(minutePicker(selection, PickerStyle::Inline));
    picker->setFixedWidth(200);
    test::Backdrop backdrop(picker);
    const QImage image = grabView(backdrop, appearance);
    const QColor background = image.pixelColor(2, 2);
    const QList<QRadioButton*> rows = picker->findChildren<QRadioButton*>();
    QCOMPARE(rows.size(), 3);
    for (QRadioButton* row : rows) {
        // The frame is in the backdrop's coordinates and is used directly on the image, which
        // needs one image pixel for each point.
        const QRect frame(row->mapTo(&backdrop, QPoint()), row->size());
        const QRect control(frame.topLeft(), QSize(16, frame.height()));
        // Starts 4 past the control's 16, so that the control's edge cannot pass for a readable
        // label.
        const QRect label(frame.left() + 20, frame.top(), frame.width() - 20, frame.height());
        // The strongest pixel counts and not the average, because smoothed edges of thin strokes
        // are paler than the stroke itself.
        const double forControl = strongestContrast(image, control, background);
        const double forLabel = strongestContrast(image, label, background);
        QVERIFY2(forControl >= 4.5, qPrintable(u"%1: control %2"_qs.arg(row->text()).arg(forControl)));
        QVERIFY2(forLabel >= 4.5, qPrintable(u"%1: label %2"_qs.arg(row->text()).arg(forLabel)));
    }
    saveScreenshot(backdrop, QStringLiteral("inline-rows"));
}

void TestDSPicker::screenshots()
{
    QFETCH(Appearance, appearance);
    int selection = 10;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // Kept in a variable because its size and position are needed again after the grab. All three
    // pickers are bound to the same int.
    auto* segmented = new DSPicker(minutePicker(selection, PickerStyle::Segmented));
    layout->addWidget(new DSPicker(minutePicker(selection, PickerStyle::Menu)));
    layout->addWidget(segmented);
    layout->addWidget(new DSPicker(minutePicker(selection, PickerStyle::Inline)));
    column->setFixedWidth(220);
    test::Backdrop backdrop(column);
    const QImage image = grabView(backdrop, appearance);
    saveScreenshot(backdrop, QStringLiteral("menu-segmented-inline"));
    // The selected middle segment is a raised card on the track.
    const SegmentedPickerGeometry g = segmentedPickerGeometry(QSizeF(segmented->size()), 3);
    // The selection is 10, so segment 1 carries the card and segment 0 shows the bare track. Both
    // points have the same offset from their segment's corner.
    const QPoint track = segmented->mapTo(&backdrop, g.segments[0].topLeft().toPoint() + QPoint(6, 4));
    const QPoint card = segmented->mapTo(&backdrop, g.segments[1].topLeft().toPoint() + QPoint(6, 4));
    QCOMPARE(checkPixels(image, {{"track", track, ui::color(DSInput(), &backdrop)},
                                 {"selected", card, ui::color(DSWhite(), &backdrop)}}),
             QString());
}

QTEST_MAIN(TestDSPicker)
#include "test_dspicker.moc"
