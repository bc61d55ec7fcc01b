/*
 * Writes a tree of .ics files into a temporary directory when folder() is first called and hands
 * the same tree to later callers. The contents depend only on the event's index, so each run
 * measures the same data.
 */
#pragma once

// The calendar folder of a busy user that the calendar benchmarks share: 20 calendars of one account, 2,000
// events in one week (a tenth of them daily series, five zones), written once per process.
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTime>

namespace kairu::bench {

inline const QDateTime weekStart(QDate(2025, 3, 10), QTime(0, 0), Qt::UTC);
inline const char* const zones[] = {"Europe/Berlin", "America/New_York", "Asia/Tokyo", "Australia/Sydney", "UTC"};

inline void write(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(QString(text).replace(u"\n"_qs, u"\r\n"_qs).toUtf8());
}

inline QString eventText(int i, bool recurring)
{
    const char* zone = zones[i % 5];
    // For i = 23 the start is two days and three hours after weekStart, 12 March 03:00, written as
    // wall time in zones[3], Australia/Sydney.
    const QDateTime start = weekStart.addSecs(qint64(i % 7) * 86400 + (i % 10) * 3600);
    const QString local = start.toString(u"yyyyMMdd'T'HHmmss"_qs);
    const QString end = start.addSecs(1800).toString(u"yyyyMMdd'T'HHmmss"_qs);
    return QStringLiteral("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:e%1\nSUMMARY:Event %1\n"
                          "DTSTART;TZID=%2:%3\nDTEND;TZID=%2:%4\n%5END:VEVENT\nEND:VCALENDAR\n")
        .arg(i)
        .arg(QString::fromLatin1(zone), local, end,
             recurring ? u"RRULE:FREQ=DAILY;COUNT=60\n"_qs : QString());
}

struct Folder
{
    // Declared before root, whose initializer reads its path; it also removes the tree when the
    // Folder is destroyed.
    QTemporaryDir dir;
    QString root = dir.path() + u"/calendars"_qs;

    Folder()
    {
        for (int c = 0; c < 20; ++c)
            QDir().mkpath(root + QStringLiteral("/account/cal%1").arg(c));
        // The recurring events are the multiples of 10, so they all land in cal0 and cal10 and
        // start at midnight in Europe/Berlin.
        for (int i = 0; i < 2000; ++i)
            write(root + QStringLiteral("/account/cal%1/e%2.ics").arg(i % 20).arg(i),
                  eventText(i, i % 10 == 0));
    }
};

inline Folder& folder()
{
    static Folder f;
    return f;
}

} // namespace kairu::bench
