/*
 * Checks the pure lookup functions over calendars and accounts: which calendar is the default, how
 * calendars are grouped and shown, which account is the user's and where the app's own calendar
 * lies. Nothing is loaded or stored; small helpers turn short strings into the lists that the
 * functions take, and results are turned back into strings to compare with the table. The part of
 * a calendar's identifier before the slash names its account, which ties the two lists together.
 */
#include "app/calendar/CalendarLookup.h"
#include "app/calendar/types/CalendarManager.h"

#include <QtTest>

using namespace kairu;
using namespace kairu::calendarlookup;

namespace {

// The title that marks a calendar as the app's own; the tables add it to identifiers where such a
// calendar is needed.
const QString own = CalendarManager::calendarName();

// A calendar written "source/id:Title" with a trailing "!" when it is read-only.
StoreCalendar cal(QString written)
{
    const bool readOnly = written.endsWith(u'!');
    if (readOnly)
        written.chop(1);
    // Splits at the first colon, and the title is all that follows it. "a/1:One!" gives the
    // identifier a/1, the title One and the account a, and is not writable.
    const QString id = written.section(u':', 0, 0);
    return StoreCalendar{id, written.section(u':', 1), QStringLiteral("#8e8e93"), id.section(u'/', 0, 0),
                         !readOnly};
}

QList<StoreCalendar> cals(const QStringList& written)
{
    QList<StoreCalendar> list;
    for (const QString& one : written)
        list.append(cal(one));
    return list;
}

// The title also serves as the identifier, so a calendar belongs to an account when the part
// before its slash equals that title.
QList<StoreSource> srcs(const QStringList& titles)
{
    QList<StoreSource> list;
    for (const QString& title : titles)
        list.append({title, title});
    return list;
}

QStringList ids(const QList<StoreCalendar>& calendars)
{
    QStringList list;
    for (const StoreCalendar& c : calendars)
        list.append(c.calendarIdentifier);
    return list;
}

} // namespace

class TestCalendarLookup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultCalendar_data()
    {
        QTest::addColumn<QStringList>("calendars");
        QTest::addColumn<QString>("stored");   // "-" for none stored
        QTest::addColumn<QString>("expected"); // empty for none
        // The first calendar is read-only on purpose: a fallback that took the first one without
        // checking would give a/1 instead of a/2.
        const QStringList three{"a/1:One!", "a/2:Two", "a/3:Three"};
        QTest::newRow("the stored one") << three << "a/3"
                                        << "a/3";
        QTest::newRow("none stored: first writable") << three << "-"
                                                     << "a/2";
        QTest::newRow("stored one gone") << three << "a/9"
                                         << "a/2";
        QTest::newRow("stored one read-only") << three << "a/1"
                                              << "a/2";
        // The app's own calendar is writable and is the stored choice, yet it is passed over for
        // the next writable one.
        QTest::newRow("stored one is the app's own") << QStringList{"a/k:" + own, "a/2:Two"} << "a/k"
                                                     << "a/2";
        // The other calendar is read-only, so the own one is all that could be written to, and the
        // answer is still none.
        QTest::newRow("the app's own is never the fallback") << QStringList{"a/k:" + own, "a/2:Two!"} << "-"
                                                             << "";
        QTest::newRow("nothing writable") << QStringList{"a/1:One!", "a/2:Two!"} << "a/1"
                                          << "";
        QTest::newRow("no calendars") << QStringList{} << "a/1"
                                      << "";
    }

    void defaultCalendar()
    {
        QFETCH(QStringList, calendars);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        // Qualified because inside this class the plain name would find the test slot instead of
        // the function under test.
        const auto chosen = calendarlookup::defaultCalendar(
            cals(calendars), stored == u"-" ? std::nullopt : std::optional<QString>(stored), own);
        QCOMPARE(chosen ? chosen->calendarIdentifier : QString(), expected);
    }

    // Greatest identifier first within an account, whatever the order given; the app's own is not here to
    // list (the caller leaves it out first); read-only ones only when asked for all.
    void grouping_data()
    {
        QTest::addColumn<QStringList>("calendars");
        QTest::addColumn<bool>("modifiableOnly");
        QTest::addColumn<QStringList>("groups"); // "source: id id"
        // Identifiers compare as text, not as numbers: 9 comes before 2, and 10 comes last because
        // it begins with 1. The account "gone" is not among the sources given below, so its
        // calendar appears in no group.
        const QStringList mixed{"b/1:x", "a/2:y", "a/10:z", "b/3:w!", "a/9:v", "gone/1:u"};
        QTest::newRow("all") << mixed << false << QStringList{"a: a/9 a/2 a/10", "b: b/3 b/1"};
        QTest::newRow("modifiable only") << mixed << true << QStringList{"a: a/9 a/2 a/10", "b: b/1"};
        QTest::newRow("none") << QStringList{} << false << QStringList{};
    }

    void grouping()
    {
        QFETCH(QStringList, calendars);
        QFETCH(bool, modifiableOnly);
        const auto groups = groupedBySource(cals(calendars), srcs({"a", "b"}), modifiableOnly);
        QStringList shown;
        for (auto it = groups.cbegin(); it != groups.cend(); ++it)
            shown.append(it.key() + u": " + ids(*it).join(u' '));
        // QTEST compares with the named column of the current row, so that column needs no QFETCH.
        QTEST(shown, "groups");
    }

    // Two calendars with equal identifiers keep their order (a stable sort).
    void groupingIsStable()
    {
        // The third calendar has a smaller identifier and sorts last, so the order of the first
        // two depends on the stability of the sort alone.
        QList<StoreCalendar> twins = cals({"a/1:first", "a/1:second", "a/0:third"});
        const auto groups = groupedBySource(twins, srcs({"a"}), false);
        QCOMPARE(groups.value(u"a"_qs).size(), 3);
        QCOMPARE(groups.value(u"a"_qs).at(0).title, QStringLiteral("first"));
        QCOMPARE(groups.value(u"a"_qs).at(1).title, QStringLiteral("second"));
    }

    // New calendars hidden, gone ones dropped, the user's choices kept.
    void visibilityRebuild()
    {
        // a/1 and a/2 keep their stored values, "gone" has no calendar and is dropped, and a/3 has
        // no stored value and starts as false.
        const QMap<QString, bool> stored{{"a/1", true}, {"a/2", false}, {"gone", true}};
        const QMap<QString, bool> rebuilt = visibility(cals({"a/1:x", "a/2:y", "a/3:new"}), stored);
        QCOMPARE(rebuilt, (QMap<QString, bool>{{"a/1", true}, {"a/2", false}, {"a/3", false}}));
        // Without any calendars the result is empty, whatever was stored.
        QCOMPARE(visibility({}, stored), (QMap<QString, bool>{}));
    }

    void sources_data()
    {
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QStringList>("calendars");
        QTest::addColumn<QString>("defaultSource"); // empty: no default calendar
        QTest::addColumn<QStringList>("readOnlySources");
        QTest::addColumn<QString>("userSource");
        QTest::addColumn<QString>("ownCalendar");
        const QString k = u':' + own;
        // The account is looked for in passes: a title equal to iCloud, then one containing it,
        // then the account of the default calendar, then the first writable one by title. Here the
        // second source wins over the first because equality is tried on all the sources before
        // containment.
        QTest::newRow("exact title wins over an earlier one containing it")
            << QStringList{"My iCloud", "iCloud"} << QStringList{"My iCloud/k" + k, "iCloud/k" + k} << ""
            << QStringList{} << "iCloud"
            << "iCloud/k";
        QTest::newRow("containing it, when none is exact")
            << QStringList{"home", "old iCloud"} << QStringList{"home/k" + k, "old iCloud/k" + k} << "home"
            << QStringList{} << "old iCloud"
            << "old iCloud/k";
        // The two answers may differ: the user's account is iCloud, but it has no own calendar, so
        // that search goes on to the default calendar's account and finds it in home.
        QTest::newRow("the own calendar only in a later pass's account")
            << QStringList{"home", "iCloud"} << QStringList{"home/k" + k, "iCloud/c:Cal"} << "home"
            << QStringList{} << "iCloud"
            << "home/k";
        // The lower-case "icloud" matches neither cloud pass, so the default calendar's account is
        // taken.
        QTest::newRow("case matters")
            << QStringList{"icloud", "work"} << QStringList{"work/c:W"} << "work" << QStringList{} << "work"
            << "";
        QTest::newRow("no cloud account: the default calendar's")
            << QStringList{"alpha", "work"} << QStringList{"alpha/c:A", "work/c:W", "work/k" + k} << "work"
            << QStringList{} << "work"
            << "work/k";
        // By title alpha comes first but is read-only, so beta is next. zeta has an own calendar
        // too, but beta is reached before it.
        QTest::newRow("no default: the first writable by title")
            << QStringList{"zeta", "beta", "alpha"} << QStringList{"beta/k" + k, "zeta/k" + k} << ""
            << QStringList{"alpha"} << "beta"
            << "beta/k";
        // With no account chosen by any pass, the own calendar in alpha is not found either.
        QTest::newRow("nothing writable, no default")
            << QStringList{"alpha"} << QStringList{"alpha/k" + k} << "" << QStringList{"alpha"} << ""
            << "";
        // Both the default calendar and the first writable title lead to alpha, so beta is never
        // searched although it holds a calendar with the right title.
        QTest::newRow("an own-titled calendar of an account no pass names")
            << QStringList{"alpha", "beta"} << QStringList{"beta/k" + k} << "alpha" << QStringList{}
            << "alpha"
            << "";
    }

    void sources()
    {
        QFETCH(QStringList, sources);
        QFETCH(QStringList, calendars);
        QFETCH(QString, defaultSource);
        QFETCH(QStringList, readOnlySources);
        const QList<StoreSource> all = srcs(sources);
        // The default calendar is made up from its account alone and is not added to the list of
        // calendars; here it matters only for the account it points to.
        const std::optional<StoreCalendar> defaultCalendar =
            defaultSource.isEmpty() ? std::nullopt : std::optional(cal(defaultSource + u"/d:Default"));
        // An account counts as writable unless the row lists it as read-only. The lambda captures
        // by reference, which is fine because it is used within this slot.
        const AllowsNewCalendars writable = [&](const QString& id) { return !readOnlySources.contains(id); };
        const auto source = userSource(all, defaultCalendar, writable);
        QTEST(source ? source->title : QString(), "userSource");
        // Gets the same accounts, default and writability test as the call above, so both answers
        // of a row come from the same input.
        const auto found = ownCalendar(cals(calendars), all, defaultCalendar, writable, own);
        QTEST(found ? found->calendarIdentifier : QString(), "ownCalendar");
    }

    void cloudSource_data()
    {
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<bool>("expected");
        QTest::newRow("exact") << QStringList{"iCloud"} << true;
        QTest::newRow("contained") << QStringList{"a", "work iCloud"} << true;
        // Matching is case-sensitive here as well, in line with the choice of the user's account.
        QTest::newRow("other case") << QStringList{"ICLOUD"} << false;
        QTest::newRow("none") << QStringList{} << false;
    }

    void cloudSource()
    {
        QFETCH(QStringList, sources);
        QTEST(hasCloudSource(srcs(sources)), "expected");
    }
};

// The lookups need no window, so a core application is enough to run them.
QTEST_GUILESS_MAIN(TestCalendarLookup)
#include "test_calendarlookup.moc"
