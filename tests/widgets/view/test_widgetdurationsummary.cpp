#include "app/design/Palette.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"
#include "widgets/view/WidgetDurationSummary.h"

#include <QApplication>
#include <QPainter>
#include <QScopeGuard>
#include <QTest>
#include <QTranslator>
#include <QWidget>
#include <memory>
#include <optional>

using namespace kairu;

Q_DECLARE_METATYPE(kairu::WidgetFamily)

namespace {

// Translations that differ from their keys, so a key shown verbatim is caught.
class Table : public QTranslator
{
public:
    QHash<QString, QString> texts{{QStringLiteral("$total_focus"), QStringLiteral("Total focus")},
                                  {QStringLiteral("$avg_focus/day"), QStringLiteral("Avg focus/day")},
                                  {QStringLiteral("H"), QStringLiteral("h")},
                                  {QStringLiteral("M"), QStringLiteral("m")}};
    QString translate(const char*, const char* id, const char*, int) const override
    {
        return texts.value(QString::fromUtf8(id));
    }
    bool isEmpty() const override { return false; }
};

QString familyName(WidgetFamily family)
{
    return family == WidgetFamily::systemSmall ? QStringLiteral("small") : QStringLiteral("medium");
}

// The lowest row of `box` mostly covered by ink over `backdrop`: where the text of that box stands on its
// baseline.
int lowestInkRow(const QImage& image, const QRect& box, const QColor& backdrop)
{
    for (int y = qMin(box.bottom(), image.height() - 1); y >= box.top(); --y)
        for (int x = qMax(0, box.left()); x <= qMin(box.right(), image.width() - 1); ++x)
            if (!colorsMatch(image.pixelColor(x, y), backdrop, 60))
                return y;
    return -1;
}

// Fills itself with one colour, or with the widget's white in the appearance painted when given none.
class Backdrop final : public QWidget
{
public:
    explicit Backdrop(std::optional<QColor> colour = std::nullopt) : m_colour(colour) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), m_colour.value_or(ui::color(DSWhite(), this)));
    }

private:
    std::optional<QColor> m_colour;
};

QRect outer(const QRectF& box)
{
    return box.toAlignedRect();
}

} // namespace

class TestWidgetDurationSummary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QCoreApplication::installTranslator(&m_table);
    }

    void figure_data()
    {
        QTest::addColumn<WidgetFamily>("family");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<qint64>("minutes");
        // Each part as number then unit, "n" and "u" marking which size each run takes.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("kinds");
        struct Case
        {
            const char* name;
            qint64 hours;
            qint64 minutes;
            QStringList texts;
            const char* kinds;
        };
        const QList<Case> cases{
            {"zero still shows", 0, 0, {"0", "m"}, "nu"},
            {"minutes only", 0, 45, {"45", "m"}, "nu"},
            {"whole hours, no minutes part", 1, 0, {"1", "h"}, "nu"},
            {"hours and minutes, minutes unpadded", 3, 5, {"3", "h", "5", "m"}, "nunu"},
            {"30 hours are not turned into days", 30, 0, {"30", "h"}, "nu"},
            {"75 minutes are not carried into hours", 0, 75, {"75", "m"}, "nu"},
            {"no digit grouping", 12345, 0, {"12345", "h"}, "nu"},
            {"negative hours, zero minutes: empty row", -2, 0, {}, ""},
            {"negative hours, negative minutes: empty row", -2, -5, {}, ""},
            {"negative hours, positive minutes: minutes only", -2, 15, {"15", "m"}, "nu"},
        };
        for (const WidgetFamily family : {WidgetFamily::systemSmall, WidgetFamily::systemMedium})
            for (const Case& c : cases)
                QTest::addRow("%s, %s", c.name, qPrintable(familyName(family)))
                    << family << c.hours << c.minutes << c.texts << QString::fromLatin1(c.kinds);
    }

    void figure()
    {
        QFETCH(WidgetFamily, family);
        QFETCH(qint64, hours);
        QFETCH(qint64, minutes);
        QFETCH(QStringList, texts);
        QFETCH(QString, kinds);
        // A locale that groups digits, which the figure must not do.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const WidgetDurationSummary summary(family, QStringLiteral("$total_focus"), {hours, minutes});
        const QList<WidgetDurationSummary::Run> runs = summary.figure();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const bool small = family == WidgetFamily::systemSmall;
        QStringList shown;
        for (qsizetype i = 0; i < runs.size(); ++i) {
            shown.append(runs.at(i).text);
            const qreal expected = kinds.at(i) == u'n' ? (small ? 12 : 16) : (small ? 6 : 8);
            QCOMPARE(runs.at(i).size, expected);
        }
        QCOMPARE(shown, texts);
        QCOMPARE(WidgetDurationSummary::captionSize(family), small ? 6.0 : 8.0);
        QCOMPARE(summary.captionText(), QStringLiteral("TOTAL FOCUS"));

        // Laid out edge to edge on one baseline, under the caption.
        const WidgetDurationSummaryGeometry geometry = summary.geometry();
        QCOMPARE(geometry.runs.size(), runs.size());
        for (qsizetype i = 1; i < geometry.runs.size(); ++i)
            QCOMPARE(geometry.runs.at(i).left(), geometry.runs.at(i - 1).right());
        QCOMPARE(geometry.baseline > geometry.caption.bottom(), !runs.isEmpty());
    }

    // The caption keeps one line however long it is: cut with an ellipsis to the width given, as high as
    // a short one; the figure is not cut.
    void longCaptionIsCutToOneLine()
    {
        m_table.texts.insert(QStringLiteral("$long"),
                             QStringLiteral("Average focus per active day over the whole period"));
        const WidgetDurationSummary longOne(WidgetFamily::systemMedium, QStringLiteral("$long"), {2, 30});
        const WidgetDurationSummary shortOne(WidgetFamily::systemMedium, QStringLiteral("$total_focus"),
                                             {2, 30});
        const WidgetDurationSummaryGeometry cut = longOne.geometry(60);
        QVERIFY(cut.captionText.endsWith(QChar(0x2026)));
        QVERIFY(cut.caption.width() <= 60);
        QCOMPARE(cut.caption.height(), shortOne.geometry(60).caption.height());
        QCOMPARE(cut.baseline, shortOne.geometry(60).baseline);
        QCOMPARE(cut.runs, longOne.geometry().runs);

        std::unique_ptr<QWidget> view(longOne.body(WidgetRenderContext(WidgetFamily::systemMedium)));
        view->resize(60, view->sizeHint().height());
        QCOMPARE(view->height(), int(std::ceil(shortOne.geometry().size.height())));
        // Squeezed, the view gives way down to its figure, not to its caption.
        QCOMPARE(view->minimumSizeHint().width(), int(std::ceil(longOne.geometry().runs.last().right())));
    }

    // Painted: digits and letters of both sizes stand on one baseline; the caption grey, the figure black.
    void paintedOnOneBaseline_data()
    {
        QTest::addColumn<WidgetFamily>("family");
        QTest::addColumn<ui::Appearance>("appearance");
        for (const WidgetFamily family : {WidgetFamily::systemSmall, WidgetFamily::systemMedium})
            for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark})
                QTest::addRow("%s, %s", qPrintable(familyName(family)),
                              appearance == ui::Appearance::dark ? "dark" : "light")
                    << family << appearance;
    }

    void paintedOnOneBaseline()
    {
        QFETCH(WidgetFamily, family);
        QFETCH(ui::Appearance, appearance);
        const bool dark = appearance == ui::Appearance::dark;
        const WidgetDurationSummary summary(family, QStringLiteral("$total_focus"), {2, 30});
        // On a backdrop of a colour of its own, which shows through wherever nothing is drawn.
        const QColor backdrop(255, 0, 255);
        Backdrop frame(backdrop);
        QWidget* view = summary.body(WidgetRenderContext(family));
        view->setParent(&frame);
        view->resize(view->sizeHint());
        frame.resize(view->size());
        const QImage image = grabView(frame, appearance).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.pixelColor(image.width() - 1, 0), backdrop); // no background of its own

        const WidgetDurationSummaryGeometry geometry = summary.geometry(view->width());
        const QList<QRectF>& runs = geometry.runs;
        QCOMPARE(runs.size(), 4);
        // "2", "h", "30", "m": every one's ink ends on the row over the shared baseline (a round figure may
        // overshoot it by a row, as type does); letters half the digits' size set on their top would end
        // several rows higher.
        for (const QRectF& run : runs) {
            const int row = lowestInkRow(image, outer(run), backdrop);
            QVERIFY2(qAbs(row - (int(geometry.baseline) - 1)) <= 1,
                     qPrintable(
                         QStringLiteral("ink ends on row %1, baseline %2").arg(row).arg(geometry.baseline)));
        }

        QVERIFY(findColor(image, outer(runs.at(2)), DSBlack().resolved(dark), 40));
        QVERIFY(findColor(image, outer(geometry.caption), DSGray().resolved(dark), 40));
        QVERIFY(!findColor(image, outer(geometry.caption), DSBlack().resolved(dark), 40));
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<qint64>("minutes");
        QTest::newRow("zero") << "$total_focus" << qint64(0) << qint64(0);
        QTest::newRow("minutes") << "$avg_focus/day" << qint64(0) << qint64(45);
        QTest::newRow("hours") << "$total_focus" << qint64(30) << qint64(0);
    }

    void screenshots()
    {
        QFETCH(QString, title);
        QFETCH(qint64, hours);
        QFETCH(qint64, minutes);
        // Pictures with the English units.
        const QHash<QString, QString> before = m_table.texts;
        m_table.texts.insert(QStringLiteral("H"), QStringLiteral("H"));
        m_table.texts.insert(QStringLiteral("M"), QStringLiteral("M"));
        const auto restore = qScopeGuard([&] { m_table.texts = before; });
        for (const WidgetFamily family : {WidgetFamily::systemSmall, WidgetFamily::systemMedium}) {
            for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
                const WidgetDurationSummary summary(family, title, {hours, minutes});
                // On the widget's white, as the summary shows it.
                Backdrop frame;
                QWidget* view = summary.body(WidgetRenderContext(family));
                view->setParent(&frame);
                view->move(8, 8);
                view->resize(view->sizeHint());
                frame.resize(view->width() + 16, view->height() + 16);
                const QImage image = grabView(frame, appearance);
                QVERIFY(coveredPixels(image) > 0);
                saveScreenshot(frame, QStringLiteral("%1-%2").arg(
                                          QString::fromLatin1(QTest::currentDataTag()), familyName(family)));
            }
        }
    }

private:
    Table m_table;
};

int main(int argc, char** argv)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    TestWidgetDurationSummary test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_widgetdurationsummary.moc"
