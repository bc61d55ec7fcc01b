/*
 * Checks how sessions and their day pieces are put into groups by start date, intention and
 * project, how summary rows are ordered, and that a project snapshot keeps its answers. Groups
 * come back in hashes, so helpers turn them into sorted text lines that can be compared with the
 * tables. The grouping tests check the order inside each group too, and the ordering tests sort a
 * fetched or freshly built list in place and compare the ids.
 */
#include "AnalyticsTestEnvironment.h"
#include "StatisticsFixture.h"

#include "app/analytics/GroupSessionTasks.h"
#include "app/analytics/SummaryOrder.h"
#include "app/analytics/types/BreakProject.h"
#include "app/analytics/types/GroupTaskByStartDate.h"

#include <QTest>

using namespace kairu;
using namespace kairu::testing;

namespace {

// "key: id id …" per group, keys sorted, ids in list order.
template <typename Item, typename IdOf> QStringList groups(const QHash<QString, QList<Item>>& map, IdOf idOf)
{
    // A QHash has no fixed order, so the finished lines are sorted. The ids inside a line are left
    // alone, so a group that changes the order of its items fails the test.
    QStringList out;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QStringList ids;
        for (const Item& item : it.value())
            ids.append(idOf(item));
        out.append(it.key() + QStringLiteral(": ") + ids.join(' '));
    }
    out.sort();
    return out;
}

QStringList pieceGroups(const QHash<QString, Pieces>& map)
{
    // The day after the @ tells the pieces of one session apart: a@3 and a@4 are session a on the
    // 3rd and the 4th. The stated return type makes a real QString even where + yields a string
    // builder that refers to temporaries.
    return groups(map, [](const BreakdownDayWrapper<SessionTaskStruct>& p) -> QString {
        return p.data.id + QLatin1Char('@') + QString::number(p.startDate.date().day());
    });
}

QDateTime june(int day, int hour, int minute = 0)
{
    return local(2024, 6, day, hour, minute);
}

} // namespace

class TestGroupings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void byStartDate_data()
    {
        QTest::addColumn<QList<SessionTaskStruct>>("sessions");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("nothing") << QList<SessionTaskStruct>{} << QStringList{};
        // Session a runs until 01:30 on the 4th, past the start of b, but is listed under the 3rd
        // alone.
        QTest::newRow("23:30 and 00:10: two days")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 23, 30), 120),
                                        sessionAt("b", june(4, 0, 10), 5)}
            << QStringList{"2024/06/03: a", "2024/06/04: b"};
        // b starts 14 hours after a and still comes first, since groups aren't sorted by time.
        QTest::newRow("listed under the day it starts, in input order")
            << QList<SessionTaskStruct>{sessionAt("b", june(3, 23), 600), sessionAt("a", june(3, 9), 10)}
            << QStringList{"2024/06/03: b a"};
        // 23:59 is almost 25 hours after this day's midnight. Counting days as 24 hours would move
        // b to the 28th.
        QTest::newRow("the repeated hour of a 25-hour day")
            << QList<SessionTaskStruct>{sessionAt("a", local(2024, 10, 27, 2, 30), 10),
                                        sessionAt("b", local(2024, 10, 27, 23, 59), 10)}
            << QStringList{"2024/10/27: a b"};
        // The clock skips from 02:00 to 03:00 on 31 March, so a starts only two hours after
        // midnight.
        QTest::newRow("a 23-hour day")
            << QList<SessionTaskStruct>{sessionAt("a", local(2024, 3, 31, 3, 0), 10),
                                        sessionAt("b", local(2024, 3, 30, 23, 59), 10)}
            << QStringList{"2024/03/30: b", "2024/03/31: a"};
    }
    void byStartDate()
    {
        QFETCH(QList<SessionTaskStruct>, sessions);
        QFETCH(QStringList, groups);
        // The fetched variable groups hides the helper of that name, so the call needs the leading
        // ::.
        QCOMPARE(::groups(groupTaskByStartDate(sessions), [](const SessionTaskStruct& s) { return s.id; }),
                 groups);
    }

    void byIntention_data()
    {
        QTest::addColumn<QList<SessionTaskStruct>>("sessions");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("nothing") << QList<SessionTaskStruct>{} << QStringList{};
        // The key is the intention in lower case, an underscore and the project id.
        QTest::newRow("Write and write share a key")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 10, "work", "Write"),
                                        sessionAt("b", june(3, 10), 10, "work", "write")}
            << QStringList{"write_work: a@3 b@3"};
        QTest::newRow("no intention") << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 10, "work", "")}
                                      << QStringList{"_work: a@3"};
        // The key takes the id as stored: "deleted" stays in it, whereas grouping by project
        // replaces that id. The session type plays no part in the key.
        QTest::newRow("two categories, two keys; breaks, pauses and unknown ids too")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 10, "work"),
                                        sessionAt("b", june(3, 10), 10, "read", "Write",
                                                  SessionTaskType::rest),
                                        sessionAt("c", june(3, 11), 10, "deleted", "Write",
                                                  SessionTaskType::pause)}
            << QStringList{"write_deleted: c@3", "write_read: b@3", "write_work: a@3"};
        QTest::newRow("both pieces of a session across midnight")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 23), 120)}
            << QStringList{"write_work: a@3 a@4"};
        // QStringLiteral takes the length of the whole literal, so U+0000 doesn't end the text.
        // Only the Ä changes, and the empty project id leaves a trailing underscore.
        QTest::newRow("any text") << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 10, "",
                                                                        QStringLiteral("Ä_\u0000\U0001F600"))}
                                  << QStringList{QStringLiteral("ä_\u0000\U0001F600_: a@3")};
    }
    void byIntention()
    {
        QFETCH(QList<SessionTaskStruct>, sessions);
        QFETCH(QStringList, groups);
        QCOMPARE(pieceGroups(groupSessionTasksByIntention(allPieces(sessions))), groups);
    }

    void byProjectId_data()
    {
        QTest::addColumn<QList<SessionTaskStruct>>("sessions");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("nothing") << QList<SessionTaskStruct>{} << QStringList{};
        // The unknown id "deleted" is resolved to the selected category, work. There a stays ahead
        // of b, which starts an hour earlier but comes later in the input.
        QTest::newRow("a deleted category under the selected one, in input order")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 10, "deleted"),
                                        sessionAt("b", june(3, 8), 10),
                                        sessionAt("c", june(3, 7), 10, "read")}
            << QStringList{"read: c@3", "work: a@3 b@3"};
        // An archived category still exists, so it keeps its own group instead of falling back to
        // the selected one. The pieces of a stay together ahead of b.
        QTest::newRow("archived, breaks and across midnight")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 23), 120, "old"),
                                        sessionAt("b", june(3, 9), 10, "old", "", SessionTaskType::rest)}
            << QStringList{"old: a@3 a@4 b@3"};
    }
    void byProjectId()
    {
        QFETCH(QList<SessionTaskStruct>, sessions);
        QFETCH(QStringList, groups);
        QCOMPARE(pieceGroups(groupSessionTasksByProjectId(allPieces(sessions), categories())), groups);
    }

    void projectOrder_data()
    {
        QTest::addColumn<QList<ProjectSummary>>("rows");
        QTest::addColumn<QStringList>("ids");
        // The break row needs the real break project, as the expected order depends on recognising
        // it; any other id gets a plain category.
        const auto row = [](const QString& id, double total) {
            return ProjectSummary{id == REST_KEY ? BREAK_PROJECT() : category(id, id, ColorHash::one), 0,
                                  total};
        };
        // Breaks go last whatever their total: 18000 seconds stand after 3600.
        QTest::newRow("5 h of breaks after 1 h of a category")
            << QList<ProjectSummary>{row(REST_KEY, 18000), row("a", 3600)} << QStringList{"a", REST_KEY};
        // b leads with 20. a and c tie at 10, and the greater id, c, goes first.
        QTest::newRow("larger totals first, equal ones by greater id")
            << QList<ProjectSummary>{row("a", 10), row("c", 10), row("b", 20), row(REST_KEY, 0)}
            << QStringList{"b", "c", "a", REST_KEY};
        QTest::newRow("negative totals after zero")
            << QList<ProjectSummary>{row("a", -5), row("b", 0)} << QStringList{"b", "a"};
        // On a tie the greater id leads, and "a" is U+0061 while "B" is U+0042. A comparison that
        // ignored case would put B first.
        QTest::newRow("case-sensitive: lower case after upper case")
            << QList<ProjectSummary>{row("B", 1), row("a", 1)} << QStringList{"a", "B"};
    }
    void projectOrder()
    {
        QFETCH(QList<ProjectSummary>, rows);
        QFETCH(QStringList, ids);
        SummaryOrder::sortProjectSummaries(rows);
        QStringList got;
        for (const ProjectSummary& r : rows)
            got.append(r.project.id);
        QCOMPARE(got, ids);
    }

    void intentionOrder_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QList<double>>("totals");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("equal totals: write before read")
            << QStringList{"read_w", "write_w"} << QList<double>{60, 60} << QStringList{"write_w", "read_w"};
        QTest::newRow("larger total first")
            << QStringList{"write_w", "read_w"} << QList<double>{1, 2} << QStringList{"read_w", "write_w"};
        // U+FF5E sorts before U+1F600 by code point, though its UTF-16 unit is greater than a surrogate's.
        QTest::newRow("code points, not UTF-16 units")
            << QStringList{QStringLiteral("\uFF5E"), QStringLiteral("\U0001F600")} << QList<double>{1, 1}
            << QStringList{QStringLiteral("\U0001F600"), QStringLiteral("\uFF5E")};
        // "é" composed and decomposed are one text: equal keys keep their order, before "f" either way.
        QTest::newRow("canonical composition: a stable tie")
            << QStringList{QStringLiteral("e\u0301"), QStringLiteral("f"), QStringLiteral("\u00E9")}
            << QList<double>{1, 1, 1}
            << QStringList{QStringLiteral("e\u0301"), QStringLiteral("\u00E9"), QStringLiteral("f")};
    }
    void intentionOrder()
    {
        QFETCH(QStringList, ids);
        QFETCH(QList<double>, totals);
        QFETCH(QStringList, order);
        QList<IntentionData> rows;
        // Only ids and totals differ between the rows, so nothing else can decide the order.
        for (qsizetype i = 0; i < ids.size(); ++i)
            rows.append(IntentionData{ids[i], ids[i], totals[i], 1, work(), 0});
        SummaryOrder::sortIntentionData(rows);
        QStringList got;
        for (const IntentionData& r : rows)
            got.append(r.id);
        QCOMPARE(got, order);
    }

    // The snapshot answers as the service did when it was made, whatever the service does later.
    void snapshotIsFrozen()
    {
        ProjectSnapshot live({work(), read()}, read());
        // The cast selects the constructor that reads a service through its interface. Without it
        // this would be an ordinary copy of the snapshot, and that constructor would go untested.
        const ProjectSnapshot frozen(static_cast<const ProjectServicable&>(live));
        // From here live knows only the archived category, so an answer still taken from it would
        // show up below.
        live = ProjectSnapshot({archived()}, archived());
        QCOMPARE(frozen.projects(), (QList<Project>{work(), read()}));
        QCOMPARE(frozen.activeProjects(), (QList<Project>{work(), read()}));
        QCOMPARE(frozen.getProjectFromProjectIdFallbackToActiveIfNotExists("work"), work());
        // live has "old" by now, but frozen doesn't, so it falls back to read, the category that
        // was active when it was made.
        QCOMPARE(frozen.getProjectFromProjectIdFallbackToActiveIfNotExists("old"), read());
        QCOMPARE(frozen.getProjectFromProjectIdFallbackToActiveIfNotExists(QStringLiteral("\u0001")), read());
        // Spaces around a name are ignored. Unlike the lookup by id, the one by name has no
        // fallback and returns nothing for an unknown name.
        QCOMPARE(frozen.getProjectFromProjectName(" work "), work());
        QVERIFY(!frozen.getProjectFromProjectName("Old"));
    }
};

KAIRU_ANALYTICS_TEST_MAIN(TestGroupings)
#include "test_groupings.moc"
