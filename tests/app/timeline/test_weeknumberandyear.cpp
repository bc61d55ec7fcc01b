#include "app/timeline/WeekNumberAndYear.h"
#include "platform/time/Clock.h"

#include <QLocale>
#include <QTest>

using namespace kairu;

Q_DECLARE_METATYPE(kairu::WeekNumberAndYear)

namespace {

// The earlier year's count follows the default locale, which ICU reads through it.
class DefaultLocale
{
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

} // namespace

class TestWeekNumberAndYear : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void id()
    {
        QCOMPARE((WeekNumberAndYear{7, 2025}.id()), QStringLiteral("7_2025"));
        QCOMPARE((WeekNumberAndYear{50, 2026}.id()), QStringLiteral("50_2026"));
    }

    // The first entry is the ISO week of today; the list counts down, and from week 1 it goes on in the year
    // before at that year's count under the locale's rules.
    void weeksToRender_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<WeekNumberAndYear>("first");
        QTest::addColumn<int>("previousYearWeeks");

        // US weeks start on Sunday and week 1 holds 1 January; German ones are ISO weeks.
        for (const char* locale : {"en_US", "de_DE"}) {
            const bool iso = QByteArray(locale) == "de_DE";
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s, %s", name, locale);
            };
            row("week 1") << QDate(2026, 1, 1) << QString::fromLatin1(locale) << WeekNumberAndYear{1, 2026}
                          << 52;
            row("week 50") << QDate(2025, 12, 10) << QString::fromLatin1(locale)
                           << WeekNumberAndYear{50, 2025} << 52;
            row("week 52") << QDate(2025, 12, 25) << QString::fromLatin1(locale)
                           << WeekNumberAndYear{52, 2025} << 52;
            row("week 53") << QDate(2026, 12, 31) << QString::fromLatin1(locale)
                           << WeekNumberAndYear{53, 2026} << 52;
            // 2020 has 53 ISO weeks and 52 US ones.
            row("week 1 after a long year") << QDate(2021, 1, 4) << QString::fromLatin1(locale)
                                            << WeekNumberAndYear{1, 2021} << (iso ? 53 : 52);
            // 1 January 2021 lies in ISO week 53 of 2020, so the count is that of 2020.
            row("1 January in the year before") << QDate(2022, 1, 3) << QString::fromLatin1(locale)
                                                << WeekNumberAndYear{1, 2022} << (iso ? 53 : 52);
            // Between 29 December and 3 January the week's year need not be the calendar year.
            row("29 December") << QDate(2025, 12, 29) << QString::fromLatin1(locale)
                               << WeekNumberAndYear{1, 2026} << 52;
            row("31 December") << QDate(2024, 12, 31) << QString::fromLatin1(locale)
                               << WeekNumberAndYear{1, 2025} << 52;
            row("1 January") << QDate(2021, 1, 1) << QString::fromLatin1(locale)
                             << WeekNumberAndYear{53, 2020} << 52;
            row("3 January") << QDate(2027, 1, 3) << QString::fromLatin1(locale)
                             << WeekNumberAndYear{53, 2026} << 52;
        }
    }
    void weeksToRender()
    {
        QFETCH(QDate, today);
        QFETCH(QString, locale);
        QFETCH(WeekNumberAndYear, first);
        QFETCH(int, previousYearWeeks);
        const DefaultLocale scope{QLocale(locale)};
        const ManualClock clock(QDateTime(today, QTime(12, 0)));

        const QList<WeekNumberAndYear> weeks = calculateWeekToRender(clock);
        QCOMPARE(weeks.size(), 54);
        QCOMPARE(weeks.first(), first);
        int crossings = 0;
        for (qsizetype i = 1; i < weeks.size(); ++i) {
            const WeekNumberAndYear& before = weeks[i - 1];
            const WeekNumberAndYear& week = weeks[i];
            if (week.year == before.year) {
                QCOMPARE(week.weekNumber, before.weekNumber - 1);
                continue;
            }
            QCOMPARE(before.weekNumber, 1);
            QCOMPARE(week.year, before.year - 1);
            if (crossings++ == 0)
                QCOMPARE(week.weekNumber, previousYearWeeks);
            else
                QVERIFY(week.weekNumber == 52 || week.weekNumber == 53);
        }
        QVERIFY(crossings >= 1);
    }
};

QTEST_GUILESS_MAIN(TestWeekNumberAndYear)
#include "test_weeknumberandyear.moc"
