#include "app/analytics/types/WeekRangeString.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTest>
#include <ctime>

using namespace kairu;

// The shared month-and-day formatter keeps the locale it was made in, so a second locale needs its own
// process: German, whose short form puts the day first.
class TestWeekRangeLocale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void german_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QString>("label");
        QTest::newRow("plain") << QDate(2024, 3, 4) << QStringLiteral("04. M\u00e4rz \u2013 10. M\u00e4rz");
        QTest::newRow("year end") << QDate(2024, 12, 28) << QStringLiteral("28. Dez. \u2013 03. Jan.");
    }
    void german()
    {
        QFETCH(QDate, first);
        QTEST(generateWeekRangeString(first.startOfDay()), "label");
    }
};

int main(int argc, char** argv)
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCoreApplication app(argc, argv);
    TestWeekRangeLocale test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_weekrangelocale.moc"
