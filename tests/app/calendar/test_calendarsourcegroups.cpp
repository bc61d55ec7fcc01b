// The calendar picker's groups: accounts in code-point order of their composed titles, calendars in the
// gateway's order, the check by identifier.
#include "app/calendar/CalendarLookup.h"
#include "app/calendar/CalendarSourceGroups.h"

#include <QtTest>

using namespace kairu;

namespace {

UserCalendar calendar(const QString& id, const QString& source, bool writable = true)
{
    return UserCalendar{id, id.section(u'/', -1), QStringLiteral("#336699"), source, writable};
}

QStringList titles(const QList<CalendarSourceGroup>& groups)
{
    QStringList list;
    for (const CalendarSourceGroup& group : groups)
        list.append(group.title);
    return list;
}

} // namespace

class TestCalendarSourceGroups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void order_data()
    {
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("capitals first") << QStringList{u"iCloud"_qs, u"Work"_qs, u"Home"_qs}
                                        << QStringList{u"Home"_qs, u"Work"_qs, u"iCloud"_qs};
        QTest::newRow("prefix first")
            << QStringList{u"Work mail"_qs, u"Work"_qs} << QStringList{u"Work"_qs, u"Work mail"_qs};
        // U+1F600 is above U+FFFD as a code point, below it as UTF-16 units.
        QTest::newRow("code points, not UTF-16")
            << QStringList{u"\U0001F600"_qs, u"\uFFFD"_qs} << QStringList{u"\uFFFD"_qs, u"\U0001F600"_qs};
        // A decomposed "é" sorts as its composed form, after "f".
        QTest::newRow("composed") << QStringList{u"e\u0301"_qs, u"f"_qs}
                                  << QStringList{u"f"_qs, u"e\u0301"_qs};
        QTest::newRow("no locale") << QStringList{u"Zeta"_qs, u"Ärzte"_qs, u"Alpha"_qs}
                                   << QStringList{u"Alpha"_qs, u"Zeta"_qs, u"Ärzte"_qs};
    }

    void order()
    {
        QFETCH(QStringList, sources);
        QFETCH(QStringList, expected);
        QMap<QString, QList<UserCalendar>> bySource;
        for (const QString& source : sources)
            bySource.insert(source, {calendar(source + u"/a", source)});
        QCOMPARE(titles(calendarSourceGroups(bySource)), expected);
    }

    // Interleaved in the store, contiguous in the picker, each group in the gateway's order; a source with
    // only read-only calendars gets no group.
    void groupsFromTheGatewayRule()
    {
        const QList<StoreSource> sources{
            {u"h"_qs, u"Home"_qs}, {u"w"_qs, u"Work"_qs}, {u"r"_qs, u"Shared"_qs}};
        const QList<UserCalendar> calendars{calendar(u"h/1"_qs, u"h"_qs), calendar(u"w/1"_qs, u"w"_qs),
                                            calendar(u"h/2"_qs, u"h"_qs), calendar(u"r/1"_qs, u"r"_qs, false),
                                            calendar(u"w/2"_qs, u"w"_qs)};
        const QMap<QString, QList<UserCalendar>> grouped =
            calendarlookup::groupedBySource(calendars, sources, true);
        const QList<CalendarSourceGroup> groups = calendarSourceGroups(grouped);
        QCOMPARE(titles(groups), (QStringList{u"Home"_qs, u"Work"_qs}));
        QCOMPARE(groups[0].calendars, grouped.value(u"Home"_qs));
        QCOMPARE(groups[1].calendars, grouped.value(u"Work"_qs));
        QCOMPARE(groups[0].calendars.size() + groups[1].calendars.size(), 4);
        // An empty list from a gateway that keeps one gives no header either.
        QMap<QString, QList<UserCalendar>> withEmpty = grouped;
        withEmpty.insert(u"Shared"_qs, {});
        QCOMPARE(titles(calendarSourceGroups(withEmpty)), (QStringList{u"Home"_qs, u"Work"_qs}));
        QVERIFY(calendarSourceGroups({}).isEmpty());
    }

    void selectedByIdentifier()
    {
        const UserCalendar work = calendar(u"w/1"_qs, u"w"_qs);
        UserCalendar renamed = work;
        renamed.title = u"Renamed"_qs;
        renamed.color = u"#000000"_qs;
        QVERIFY(isSelectedCalendar(renamed, work));
        QVERIFY(!isSelectedCalendar(std::nullopt, work));
        QVERIFY(!isSelectedCalendar(calendar(u"w/2"_qs, u"w"_qs), work));
    }
};

QTEST_GUILESS_MAIN(TestCalendarSourceGroups)
#include "test_calendarsourcegroups.moc"
