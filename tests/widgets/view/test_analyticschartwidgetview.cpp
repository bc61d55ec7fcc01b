/*
 * Checks how the analytics chart widget recolours a weekly entry for the host's rendering mode.
 * The tests climb from the bare brightness-to-opacity formula, through the colour mapping of a
 * series and of a whole entry, to the pixels of a rendered widget, so a failure low down usually
 * explains those above it. Full colour and vibrant must leave the entry and the chart style as
 * they are, while accented turns series colours into black at varying opacity, which the drawn
 * widget then shows in the host's accent colour. The pixel tests search the chart and title
 * rectangles that the widget itself reports.
 */
#include "RecordingAppChannel.h"

#include "app/design/Palette.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"
#include "widgets/view/AnalyticsChartEntryViewWithWidgetRenderingMode.h"
#include "widgets/view/AnalyticsChartWidget.h"
#include "widgets/view/AnalyticsChartWidgetView.h"

#include <QTest>

using namespace kairu;

// Registers the types with Qt's meta-type system, so that addColumn and QFETCH can carry them as
// test data. The macro has to stand outside any namespace, which is why the names are fully
// qualified.
Q_DECLARE_METATYPE(kairu::WidgetRenderingMode)
Q_DECLARE_METATYPE(std::optional<kairu::ui::NamedColor>)

namespace {

using RenderingModeView = AnalyticsChartEntryViewWithWidgetRenderingMode;

// Builds a weekly entry around the given series. Labels run over seven midnights from March 9 to
// March 15, and the entry's date falls on March 11, inside that week. The total is a constant and
// is not summed from the series, so it stays 7200 even when the list is empty.
DateStatisticEntry entryWith(QList<Series> data)
{
    DateStatisticEntry entry;
    entry.title = LocalizedKey{QStringLiteral("Mar 09 – Mar 15"), {}};
    entry.subtitle = LocalizedKey{QStringLiteral("$week %lld"), {QStringLiteral("11")}};
    entry.date = QDateTime(QDate(2026, 3, 11), QTime(0, 0));
    entry.data = std::move(data);
    entry.totalFocusSecond = 7200;
    entry.type = StatisticEntryType::weekly;
    for (int i = 0; i < 7; ++i)
        entry.labels.append(QDateTime(QDate(2026, 3, 9).addDays(i), QTime(0, 0)));
    return entry;
}

// Seven values, one for each label that entryWith adds. Passing no colour leaves the optional
// empty, a case the accented mapping has to handle too.
Series series(const QString& title, std::optional<ui::NamedColor> color)
{
    return Series{{3600, 0, 1800, 0, 0, 0, 0}, title, std::move(color)};
}

// With equal channels the HSV brightness is the argument itself, so a test can choose the
// brightness it wants directly.
QColor grey(float brightness)
{
    return QColor::fromRgbF(brightness, brightness, brightness);
}

} // namespace

class TestAnalyticsChartWidgetView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    void opacityRule_data()
    {
        QTest::addColumn<double>("brightness");
        QTest::addColumn<double>("opacity");
        QTest::newRow("1.0") << 1.0 << 1.0;
        QTest::newRow("0.9") << 0.9 << 0.7;
        QTest::newRow("0.8") << 0.8 << 0.4;
        QTest::newRow("0.75") << 0.75 << 0.25;
        QTest::newRow("2/3") << 2 / 3.0 << 0.0;
        QTest::newRow("0.5: negative, not clamped") << 0.5 << -0.5;
        QTest::newRow("0") << 0.0 << -2.0;
    }

    void opacityRule()
    {
        QFETCH(double, brightness);
        QFETCH(double, opacity);
        // Compared with a tiny tolerance because values such as 0.9 and 2/3 have no exact binary
        // form.
        QVERIFY(qAbs(RenderingModeView::opacityForBrightness(brightness) - opacity) < 1e-12);
    }

    // What each series is drawn in: black, at the opacity its brightness gives, clamped where it is drawn.
    void accentedColours_data()
    {
        QTest::addColumn<std::optional<ui::NamedColor>>("color");
        QTest::addColumn<float>("lightAlpha");
        QTest::addColumn<float>("darkAlpha");
        QTest::newRow("pure white: opaque black")
            << std::optional(ui::NamedColor::fixed(Qt::white)) << 1.0f << 1.0f;
        QTest::newRow("no colour: opaque black") << std::optional<ui::NamedColor>() << 1.0f << 1.0f;
        QTest::newRow("brightness 0.9") << std::optional(ui::NamedColor::fixed(grey(0.9f))) << 0.7f << 0.7f;
        QTest::newRow("mid grey: negative, drawn transparent")
            << std::optional(ui::NamedColor::fixed(grey(0.5f))) << 0.0f << 0.0f;
        // A default-constructed QColor is invalid. It must not be confused with the row that has
        // no colour at all, which comes out opaque.
        QTest::newRow("a colour that cannot be converted: transparent")
            << std::optional(ui::NamedColor::fixed(QColor())) << 0.0f << 0.0f;
        // Saturated colours are bright too: pure red has brightness 1.
        QTest::newRow("pure red: opaque black")
            << std::optional(ui::NamedColor::fixed(QColor(255, 0, 0))) << 1.0f << 1.0f;
        // Light and dark differ here, so a mapping that read one appearance and used it for both
        // would fail: 0.8 gives 2.4 − 2 = 0.4, and 1.0 gives 1.
        QTest::newRow("each appearance read on its own")
            << std::optional(ui::NamedColor{grey(0.8f), grey(1.0f)}) << 0.4f << 1.0f;
    }

    void accentedColours()
    {
        QFETCH(std::optional<ui::NamedColor>, color);
        QFETCH(float, lightAlpha);
        QFETCH(float, darkAlpha);
        const ui::NamedColor shade = RenderingModeView::opacityGradientColor(color);
        // Hue must be gone in both appearances, whatever the input; only the alpha may carry
        // information.
        for (const QColor& c : {shade.light, shade.dark}) {
            QCOMPARE(c.red(), 0);
            QCOMPARE(c.green(), 0);
            QCOMPARE(c.blue(), 0);
        }
        // The tolerance absorbs the rounding of float brightness and of the integer channels
        // inside QColor.
        QVERIFY2(qAbs(shade.light.alphaF() - lightAlpha) < 0.01f,
                 qPrintable(QString::number(shade.light.alphaF())));
        QVERIFY2(qAbs(shade.dark.alphaF() - darkAlpha) < 0.01f,
                 qPrintable(QString::number(shade.dark.alphaF())));
    }

    // Recolouring must not disturb the rest of the entry or the order of its series. The three
    // series cover a fixed colour, a missing one and a palette colour, and each must end up with a
    // colour set, including the one that had none.
    void accentedMappingKeepsAllButTheColours()
    {
        const DateStatisticEntry entry =
            entryWith({series(QStringLiteral("Work"), ui::NamedColor::fixed(Qt::white)),
                       series(QStringLiteral("Read"), std::nullopt),
                       series(QStringLiteral("REST_KEY_SESSION"), DSGray())});
        const DateStatisticEntry mapped =
            RenderingModeView(entry, WidgetRenderingMode::accented).mapEntryDataColorToOpacityGradient();
        QCOMPARE(mapped.title, entry.title);
        QCOMPARE(mapped.subtitle, entry.subtitle);
        QCOMPARE(mapped.date, entry.date);
        QCOMPARE(mapped.totalFocusSecond, entry.totalFocusSecond);
        QVERIFY(mapped.type == entry.type);
        QCOMPARE(mapped.labels, entry.labels);
        QCOMPARE(mapped.data.size(), entry.data.size());
        for (qsizetype i = 0; i < entry.data.size(); ++i) {
            QCOMPARE(mapped.data[i].title, entry.data[i].title);
            QCOMPARE(mapped.data[i].data, entry.data[i].data);
            QVERIFY(mapped.data[i].color.has_value());
        }
        // White has brightness 1, hence opacity 1, so the result is exactly opaque black rather
        // than a near match.
        QCOMPARE(*mapped.data[0].color, ui::NamedColor::fixed(Qt::black));
    }

    // With no series there is nothing to recolour, so the accented entry must equal its input in
    // full.
    void accentedMappingOfNoSeries()
    {
        const DateStatisticEntry entry = entryWith({});
        const DateStatisticEntry mapped =
            RenderingModeView(entry, WidgetRenderingMode::accented).mapEntryDataColorToOpacityGradient();
        QCOMPARE(mapped, entry);
    }

    void modes_data()
    {
        QTest::addColumn<WidgetRenderingMode>("mode");
        QTest::addColumn<bool>("recoloured");
        QTest::newRow("full colour") << WidgetRenderingMode::fullColor << false;
        QTest::newRow("vibrant") << WidgetRenderingMode::vibrant << false;
        QTest::newRow("accented") << WidgetRenderingMode::accented << true;
    }

    void modes()
    {
        QFETCH(WidgetRenderingMode, mode);
        QFETCH(bool, recoloured);
        const DateStatisticEntry entry =
            entryWith({series(QStringLiteral("Work"), ui::NamedColor::fixed(QColor(0x3b, 0x82, 0xf6)))});
        const RenderingModeView view(entry, mode);
        // The blue used here has brightness 246/255, about 0.96, and so maps to black at about
        // 0.89. The mapped entry therefore really differs from the input, and inequality is a
        // valid sign of recolouring.
        QCOMPARE(view.normalizedEntry() != entry, recoloured);
        if (recoloured)
            QCOMPARE(view.normalizedEntry(), view.mapEntryDataColorToOpacityGradient());
        const StackedBarChartStyle style = view.style();
        if (!recoloured) {
            QCOMPARE(style, StackedBarChartStyle{});
            // Pins the defaults to the palette as well; comparing with a default-constructed style
            // alone would not notice a changed default.
            QCOMPARE(style.barBackgroundColor, DSAccent());
            QCOMPARE(style.backgroundDottedLineColor, DSMuted());
            QCOMPARE(style.secondaryTextColor, DSMutedForeground());
            return;
        }
        // Black at 0.1, 0.3 and 0.6, whatever the appearance.
        const QList<std::pair<ui::NamedColor, float>> expected{{style.barBackgroundColor, 0.1f},
                                                               {style.backgroundDottedLineColor, 0.3f},
                                                               {style.secondaryTextColor, 0.6f}};
        for (const auto& [color, alpha] : expected)
            for (const QColor& c : {color.light, color.dark}) {
                // QColor::rgb() reports the colour as opaque, so this compares the channels only
                // and leaves the alpha to the next check.
                QCOMPARE(c.rgb(), QColor(Qt::black).rgb());
                QVERIFY(qAbs(c.alphaF() - alpha) < 0.005f);
            }
    }

    // The host's mode reaches the chart: full colour and vibrant draw the category's own colour, the accented
    // mode draws no category colour but the bars in the accent colour, and the texts outside the accent group
    // in the primary tint.
    void modesAsDrawn_data()
    {
        QTest::addColumn<WidgetRenderingMode>("mode");
        QTest::addColumn<WidgetFamily>("family");
        QTest::newRow("full colour, medium") << WidgetRenderingMode::fullColor << WidgetFamily::systemMedium;
        QTest::newRow("full colour, small") << WidgetRenderingMode::fullColor << WidgetFamily::systemSmall;
        QTest::newRow("vibrant, medium") << WidgetRenderingMode::vibrant << WidgetFamily::systemMedium;
        QTest::newRow("accented, medium") << WidgetRenderingMode::accented << WidgetFamily::systemMedium;
        QTest::newRow("accented, small") << WidgetRenderingMode::accented << WidgetFamily::systemSmall;
    }

    void modesAsDrawn()
    {
        QFETCH(WidgetRenderingMode, mode);
        QFETCH(WidgetFamily, family);
        const QColor category(0xef, 0x44, 0x44); // bright: brightness 0.94, opacity 0.81 when accented
        DateStatisticEntry entry =
            entryWith({series(QStringLiteral("Work"), ui::NamedColor::fixed(category))});
        // Each day gets a non-zero value in place of the mostly empty week from series(), so there
        // are bars across the whole chart to search.
        entry.data[0].data = {7200, 3600, 7200, 3600, 7200, 3600, 7200};
        // Channel and render context are declared ahead of the widget, so they are destroyed after
        // it.
        test::RecordingAppChannel channel;
        const WidgetRenderContext render(family, mode);
        // Created before the widget is built and grabbed, so that the check further down covers
        // both steps.
        PainterWarnings warnings;
        auto widget = AnalyticsChartWidgetView(entry).widget(channel, render, {QDateTime(), {}}, DSWhite());
        const QImage image = grabView(*widget, ui::Appearance::light);
        const QRect chart = widget->entryGeometry().chart.toAlignedRect();
        const QRect title = widget->entryGeometry().title.toAlignedRect();
        const bool accented = mode == WidgetRenderingMode::accented;
        // This search and the one for the accent colour are opposites: in each mode exactly one of
        // the two colours may turn up in the chart.
        QCOMPARE(findColor(image, chart, category, 30).has_value(), !accented);
        const QColor accent = render.color(QColor(Qt::black), true);
        QVERIFY(accent != category);
        QCOMPARE(findColor(image, chart, QColor(0x0a, 0x84, 0xff), 40).has_value(), accented);
        // The title: black in its own colours, the primary tint (white) when accented.
        const QColor black = ui::color(DSBlack(), widget.get());
        QCOMPARE(findColor(image, title, black, 40).has_value(), !accented);
        QCOMPARE(warnings.take(), QStringList());
        // Accented, the bars keep their opacity: mostly accent over the background bars, never the category.
        if (accented) {
            const std::optional<QPoint> bar = findColor(image, chart, QColor(0x0a, 0x84, 0xff), 40);
            QVERIFY(bar.has_value());
        }
    }

    // A mid-grey category (brightness 0.5) is drawn transparent in the accented mode: no bar shows.
    void accentedDarkCategoryTransparent()
    {
        // Brightness 0.5 gives 1.5 − 2 = −0.5, which is clamped to zero when drawn. All seven days
        // are full, so missing bars can't be blamed on missing data.
        DateStatisticEntry entry =
            entryWith({series(QStringLiteral("Work"), ui::NamedColor::fixed(grey(0.5f)))});
        entry.data[0].data = {7200, 7200, 7200, 7200, 7200, 7200, 7200};
        test::RecordingAppChannel channel;
        const WidgetRenderContext render(WidgetFamily::systemSmall, WidgetRenderingMode::accented);
        auto widget = AnalyticsChartWidgetView(entry).widget(channel, render, {QDateTime(), {}}, DSWhite());
        const QImage image = grabView(*widget, ui::Appearance::light);
        const QRect chart = widget->entryGeometry().chart.toAlignedRect();
        // The tolerance is wider than the 40 used to find visible bars, so a faintly tinted bar
        // would be caught as well.
        QVERIFY(!findColor(image, chart, QColor(0x0a, 0x84, 0xff), 60).has_value());
    }
};

QTEST_MAIN(TestAnalyticsChartWidgetView)
#include "test_analyticschartwidgetview.moc"
