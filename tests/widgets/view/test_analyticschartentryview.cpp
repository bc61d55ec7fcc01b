#include "app/automation/types/URLSchemeGenerator.h"
#include "app/model/project/NamedColors.h"
#include "widgets/view/AnalyticsChartEntryFigures.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace kairu;

Q_DECLARE_METATYPE(kairu::WidgetFamily)
Q_DECLARE_METATYPE(kairu::StatisticEntryType)

namespace {

Series focus(QList<double> data, const QString& title = QStringLiteral("Work"))
{
    return Series{std::move(data), title, ui::NamedColor::fixed(QColor(0x3b, 0x82, 0xf6))};
}

Series breaks(QList<double> data)
{
    return Series{std::move(data), QStringLiteral("REST_KEY_SESSION"), DSGray()};
}

} // namespace

class TestAnalyticsChartEntryView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void average_data()
    {
        QTest::addColumn<QList<Series>>("data");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<qint64>("minutes");
        const double h = 3600;

        QTest::newRow("three active days of seven: 6 h over 3, not 7")
            << QList<Series>{focus({h, 0, 2 * h, 0, 3 * h, 0, 0})} << qint64(2) << qint64(0);
        QTest::newRow("active days summed across categories")
            << QList<Series>{focus({h, 0, 0}), focus({h, 0, 1800}, QStringLiteral("Read"))} << qint64(1)
            << qint64(15);
        QTest::newRow("no series") << QList<Series>{} << qint64(0) << qint64(0);
        QTest::newRow("only zeros") << QList<Series>{focus({0, 0, 0}), breaks({0, 0, 0})} << qint64(0)
                                    << qint64(0);
        // 1.9 s counts 1 s: an average of one second, under a minute.
        QTest::newRow("fractions dropped before summing")
            << QList<Series>{focus({1.9, 0})} << qint64(0) << qint64(0);
        // 30 + 29 = 59 s, under a minute; summed first, 60.8 s would read 1M.
        QTest::newRow("fractions of each series dropped")
            << QList<Series>{focus({30.9, 0}), focus({29.9, 0}, QStringLiteral("Read"))} << qint64(0)
            << qint64(0);
        QTest::newRow("a break series never counts")
            << QList<Series>{focus({h, 0}), breaks({5 * h, 5 * h})} << qint64(1) << qint64(0);
        QTest::newRow("a day of breaks alone is not active")
            << QList<Series>{focus({0, 2 * h}), breaks({h, 0})} << qint64(2) << qint64(0);
        QTest::newRow("long days: hours past a day")
            << QList<Series>{focus({30 * h + 125})} << qint64(30) << qint64(2);
    }

    void average()
    {
        QFETCH(QList<Series>, data);
        QFETCH(qint64, hours);
        QFETCH(qint64, minutes);
        QCOMPARE(averageHourAndMinute(data), HourAndMinute(hours, minutes));
    }

    void total_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<qint64>("minutes");
        QTest::newRow("six hours") << 6 * 3600.0 << qint64(6) << qint64(0);
        QTest::newRow("zero") << 0.0 << qint64(0) << qint64(0);
        QTest::newRow("truncated, not rounded") << 3599.99 << qint64(0) << qint64(59);
        QTest::newRow("minutes past the hour") << 2 * 3600.0 + 30 * 60 + 59 << qint64(2) << qint64(30);
        QTest::newRow("negative toward zero") << -3661.5 << qint64(-1) << qint64(-1);
        QTest::newRow("not finite") << std::numeric_limits<double>::quiet_NaN() << qint64(0) << qint64(0);
        constexpr qint64 largest = 9223372036854774784; // the largest double below 2^63
        QTest::newRow("past 64 bits held") << 1e300 << largest / 3600 << (largest / 60) % 60;
    }

    void total()
    {
        QFETCH(double, total);
        QFETCH(qint64, hours);
        QFETCH(qint64, minutes);
        QCOMPARE(hourAndMinute(total), HourAndMinute(hours, minutes));
    }

    void spacing_data()
    {
        QTest::addColumn<int>("labels");
        QTest::addColumn<double>("small");
        QTest::addColumn<double>("medium");
        QTest::newRow("a week") << 7 << 6.0 << 8.0;
        QTest::newRow("8 labels") << 8 << 2.0 << 4.0;
        QTest::newRow("two weeks") << 14 << 2.0 << 4.0;
        QTest::newRow("15 labels") << 15 << 2.0 << 4.0;
        QTest::newRow("16 labels") << 16 << 1.0 << 1.0;
        QTest::newRow("28 days") << 28 << 1.0 << 1.0;
        QTest::newRow("29 days") << 29 << 1.0 << 1.0;
        QTest::newRow("30 days") << 30 << 1.0 << 1.0;
        QTest::newRow("31 days") << 31 << 1.0 << 1.0;
        QTest::newRow("no labels") << 0 << 6.0 << 8.0;
    }

    void spacing()
    {
        QFETCH(int, labels);
        QFETCH(double, small);
        QFETCH(double, medium);
        QCOMPARE(analyticsChartSpacing(labels, WidgetFamily::systemSmall), small);
        QCOMPARE(analyticsChartSpacing(labels, WidgetFamily::systemMedium), medium);
        QCOMPARE(analyticsChartSpacing(labels, WidgetFamily::systemLarge), medium);
    }

    void link_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<StatisticEntryType>("type");
        QTest::addColumn<int>("labels");
        QTest::addColumn<QString>("expected"); // empty: no link
        const QString root = QStringLiteral("kairu://");
        QTest::newRow("weekly") << root << StatisticEntryType::weekly << 7
                                << QStringLiteral("kairu:///analytics/week");
        QTest::newRow("monthly") << root << StatisticEntryType::monthly << 31
                                 << QStringLiteral("kairu:///analytics/month");
        QTest::newRow("last 14 days")
            << root << StatisticEntryType::lastNDays << 14 << QStringLiteral("kairu:///analytics/custom/14");
        QTest::newRow("last 30 days")
            << root << StatisticEntryType::lastNDays << 30 << QStringLiteral("kairu:///analytics/custom/30");
        QTest::newRow("another scheme") << QStringLiteral("kairu-dev://") << StatisticEntryType::weekly << 7
                                        << QStringLiteral("kairu-dev:///analytics/week");
        QTest::newRow("a scheme that does not parse")
            << QStringLiteral("kai ru://") << StatisticEntryType::lastNDays << 7 << QString();
    }

    void link()
    {
        QFETCH(QString, root);
        QFETCH(StatisticEntryType, type);
        QFETCH(int, labels);
        QFETCH(QString, expected);
        const QString before = URLSchemeGenerator::ROOT_URL();
        URLSchemeGenerator::setROOT_URL(root);
        const std::optional<QUrl> url = analyticsChartLink(type, labels);
        URLSchemeGenerator::setROOT_URL(before);
        if (expected.isEmpty()) {
            QVERIFY(!url.has_value());
            return;
        }
        QVERIFY(url.has_value());
        QCOMPARE(url->toString(), expected);
        QVERIFY(url->host().isEmpty());
    }
};

QTEST_MAIN(TestAnalyticsChartEntryView)
#include "test_analyticschartentryview.moc"
