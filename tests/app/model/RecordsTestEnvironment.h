#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QTest>
#include <ctime>

// Record, date and formatter tests run in Berlin (with its daylight-saving changes) and in US English, so
// they pass the same on every machine.
#define KAIRU_BERLIN_TEST_MAIN(TestClass)                                                                    \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        qputenv("TZ", "Europe/Berlin");                                                                      \
        tzset();                                                                                             \
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));                               \
        QCoreApplication app(argc, argv);                                                                    \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }

namespace kairu::testing {

inline QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

inline QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// Sets the process's time zone for one scope and puts the old one back.
class TimeZoneScope
{
public:
    explicit TimeZoneScope(const QByteArray& zone) : m_saved(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope()
    {
        qputenv("TZ", m_saved);
        tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    QByteArray m_saved;
};

// Switches the default locale for one scope.
class LocaleScope
{
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

} // namespace kairu::testing
