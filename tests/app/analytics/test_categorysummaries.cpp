/*
 * Checks how recorded sessions are summed into rows per category and rows per intention, how a
 * session is titled, and what the built-in break category holds. The tables list sessions, which
 * are cut into pieces, passed to a generator with the known categories, and flattened into
 * strings, so one comparison covers order, totals and ratios. Breaks get a closing row in the
 * category list but none in the intention list. The default locale and the translators belong to
 * the whole process, so the tests that change them reset them before comparing.
 */
#include "AnalyticsTestEnvironment.h"
#include "StatisticsFixture.h"

#include "app/analytics/GenerateByIntention.h"
#include "app/analytics/GenerateByProject.h"
#include "app/analytics/types/BreakProject.h"
#include "app/analytics/types/GenerateTaskName.h"

#include <QTest>
#include <QTranslator>
#include <thread>
#include <vector>

using namespace kairu;
using namespace kairu::testing;

namespace {

// A language loaded late that knows one text.
class BreakInGerman final : public QTranslator
{
public:
    // The view compares the characters, not the pointers. A null string for other texts lets Qt go
    // on to the translators installed earlier.
    QString translate(const char*, const char* source, const char*, int) const override
    {
        return QByteArrayView(source) == "$break" ? u"Pause"_qs : QString();
    }
    // A QTranslator with no file loaded reports itself empty, and installTranslator returns false
    // for such a translator.
    bool isEmpty() const override { return false; }
};

// "id total ratio" per row, so a table states a whole list.
QStringList projectRows(const QList<ProjectSummary>& rows)
{
    // arg writes a double with six significant digits and a decimal point whatever the locale, so
    // 1/6 reads 0.166667. It also makes 0 / 0 testable as "nan", since NaN never equals itself.
    QStringList out;
    for (const ProjectSummary& row : rows)
        out.append(QStringLiteral("%1 %2 %3").arg(row.project.id).arg(row.totalSecond).arg(row.ratio));
    return out;
}

// "id|title|total|sessions|category|ratio" per row.
QStringList intentionRows(const QList<IntentionData>& rows)
{
    // The last field is the share of the total; the category field holds the id of the category
    // that was found, which can differ from the one inside the row's id.
    QStringList out;
    for (const IntentionData& row : rows)
        out.append(QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(row.id, row.title)
                       .arg(row.totalSecond)
                       .arg(row.sessionCount)
                       .arg(row.project.id)
                       .arg(row.ratio));
    return out;
}

QDateTime june(int day, int hour, int minute = 0)
{
    return local(2024, 6, day, hour, minute);
}

constexpr auto restType = SessionTaskType::rest;
constexpr auto pauseType = SessionTaskType::pause;
// Named in the tables only where a list of pauses has to follow it as the next argument.
constexpr auto focusType = SessionTaskType::fullFocus;

} // namespace

class TestCategorySummaries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void byProject_data()
    {
        QTest::addColumn<QList<SessionTaskStruct>>("sessions");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("nothing: the break row alone, 0 / 0")
            << QList<SessionTaskStruct>{} << QStringList{"REST_KEY_SESSION 0 nan"};
        QTest::newRow("only breaks") << QList<SessionTaskStruct>{sessionAt("b", june(3, 10), 10, "work", "",
                                                                           restType)}
                                     << QStringList{"REST_KEY_SESSION 600 1"};
        // The total includes the breaks: 3600 + 1200 + 1200 = 6000, so the shares are 0.6, 0.2 and
        // 0.2. The break was recorded under "read" but adds nothing to that row.
        QTest::newRow("3600 A, 1200 B, 1200 of breaks")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 60, "read"),
                                        sessionAt("b", june(3, 10), 20),
                                        sessionAt("c", june(3, 11), 20, "read", "", restType)}
            << QStringList{"read 3600 0.6", "work 1200 0.2", "REST_KEY_SESSION 1200 0.2"};
        QTest::newRow("equal totals: the greater id first")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 10, "read"),
                                        sessionAt("b", june(3, 10), 10)}
            << QStringList{"work 600 0.5", "read 600 0.5", "REST_KEY_SESSION 0 0"};
        // Category rows are sorted by total, but the break row stays last even when it is the
        // largest: 18000 of 21600 is 0.833333.
        QTest::newRow("5 h of breaks after 1 h of a category")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 300, "work", "", restType),
                                        sessionAt("b", june(3, 15), 60, "read")}
            << QStringList{"read 3600 0.166667", "REST_KEY_SESSION 18000 0.833333"};
        // Sessions are grouped by the id they store and the category is looked up for display. Two
        // rows therefore both read "work", with 1200 and 600 seconds, and are not merged.
        QTest::newRow("a deleted category keeps its row, showing the fallback")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 20, "deleted"),
                                        sessionAt("b", june(3, 10), 10)}
            << QStringList{"work 1200 0.666667", "work 600 0.333333", "REST_KEY_SESSION 0 0"};
        QTest::newRow("an archived category is still known")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 20, "old")}
            << QStringList{"old 1200 1", "REST_KEY_SESSION 0 0"};
        QTest::newRow("a pause record is not a break")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 10, "work", "", pauseType)}
            << QStringList{"work 600 1", "REST_KEY_SESSION 0 0"};
        // Each pause is a start offset and a length in minutes: 3600 - 600 = 3000 for the focus
        // session and 1800 - 600 = 1200 for the break, out of 4200.
        QTest::newRow("pauses come off, breaks' too")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 60, "work", "", focusType, {{20, 10}}),
                                        sessionAt("b", june(3, 11), 30, "work", "", restType, {{5, 10}})}
            << QStringList{"work 3000 0.714286", "REST_KEY_SESSION 1200 0.285714"};
        QTest::newRow("across midnight: both pieces")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 23), 120)}
            << QStringList{"work 7200 1", "REST_KEY_SESSION 0 0"};
        // The zero-length session still opens a row for its category, while the one that ends
        // before it starts leaves no row for "read". The total is 0, so the ratios are 0 / 0.
        QTest::newRow("zero length and an end before the start")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 0),
                                        sessionAt("b", june(3, 10), -10, "read")}
            << QStringList{"work 0 nan", "REST_KEY_SESSION 0 nan"};
        // Overlapping pauses are each taken off in full: 600 - 2 * 600 = -600. The ratio is -600 /
        // -600 = 1.
        QTest::newRow("overlapping pauses: a negative total")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 10, "work", "", focusType,
                                                  {{0, 10}, {0, 10}})}
            << QStringList{"work -600 1", "REST_KEY_SESSION 0 0"};
    }
    void byProject()
    {
        QFETCH(QList<SessionTaskStruct>, sessions);
        QFETCH(QStringList, rows);
        QCOMPARE(projectRows(generateByProject(allPieces(sessions), categories())), rows);
    }

    void byProjectCarriesTheCategories()
    {
        const auto rows = generateByProject(
            allPieces({sessionAt("a", june(3, 9), 20, "deleted"), sessionAt("b", june(3, 10), 10, "old")}),
            categories());
        // A failed QCOMPARE returns from the test function, so the size is checked before the rows
        // are indexed.
        QCOMPARE(rows.size(), 3);
        // The deleted category falls back to the whole work() category, not just its id. It comes
        // first with 1200 seconds against 600.
        QCOMPARE(rows[0].project, work());
        QCOMPARE(rows[1].project, archived());
        QCOMPARE(rows[2].project, BREAK_PROJECT());
    }

    void byIntention_data()
    {
        QTest::addColumn<QList<SessionTaskStruct>>("sessions");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QStringList>("rows");
        // Earlier than the sessions in this table, which start on 3 June, so this bound cuts
        // nothing off.
        const QDateTime always = june(1, 0);
        QTest::newRow("nothing") << QList<SessionTaskStruct>{} << always << QStringList{};
        QTest::newRow("only breaks") << QList<SessionTaskStruct>{sessionAt("b", june(3, 10), 10, "work", "x",
                                                                           restType)}
                                     << always << QStringList{};
        // Rows are keyed by the lower-cased intention, an underscore and the stored category id.
        // Both sessions fall under "write_work": 1800 + 600 = 2400 seconds, two sessions.
        QTest::newRow("Write and write: one row, titled by the first")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 30, "work", "Write"),
                                        sessionAt("b", june(3, 10), 10, "work", "write")}
            << always << QStringList{"write_work|Work: Write|2400|2|work|1"};
        // The key keeps the trailing space but the title drops it, so two separate rows can carry
        // titles that differ only in case.
        QTest::newRow("a trailing space is another intention")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 30, "work", "Write"),
                                        sessionAt("b", june(3, 10), 10, "work", "write ")}
            << always
            << QStringList{"write_work|Work: Write|1800|1|work|0.75",
                           "write _work|Work: write|600|1|work|0.25"};
        QTest::newRow("the same words in two categories")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 30, "work"),
                                        sessionAt("b", june(3, 10), 10, "read")}
            << always
            << QStringList{"write_work|Work: Write|1800|1|work|0.75",
                           "write_read|Read: Write|600|1|read|0.25"};
        // Rows with equal totals are ordered by descending key, so "write_work" precedes
        // "read_work".
        QTest::newRow("equal totals: write before read")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 10, "work", "read"),
                                        sessionAt("b", june(3, 10), 10, "work", "write")}
            << always
            << QStringList{"write_work|Work: write|600|1|work|0.5", "read_work|Work: read|600|1|work|0.5"};
        // The session is cut at midnight into two pieces of 3600 seconds. Both are summed, but
        // they count as one session.
        QTest::newRow("across midnight: one session")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 23), 120)} << always
            << QStringList{"write_work|Work: Write|7200|1|work|1"};
        // Starting the range at midnight drops the hour before it. The piece that is left still
        // counts as a session.
        QTest::newRow("across midnight, the first day outside")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 23), 120)} << june(4, 0)
            << QStringList{"write_work|Work: Write|3600|1|work|1"};
        QTest::newRow("a pause record counts")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 10, "work", "x", pauseType)} << always
            << QStringList{"x_work|Work: x|600|1|work|1"};
        QTest::newRow("no intention") << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 10, "work", "")}
                                      << always << QStringList{"_work|Work|600|1|work|1"};
        // The id keeps "deleted" while the title and the category come from the fallback, so these
        // rows would not merge with real "work" rows of the same intention.
        QTest::newRow("a deleted category")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 10, "deleted")} << always
            << QStringList{"write_deleted|Work: Write|600|1|work|1"};
        // The start time decides the title, not the list order: the second entry starts at 9:00,
        // before the first at 10:00.
        QTest::newRow("titled by the earliest session")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 10), 10, "work", "write"),
                                        sessionAt("b", june(3, 9), 10, "work", "WRITE")}
            << always << QStringList{"write_work|Work: WRITE|1200|2|work|1"};
        QTest::newRow("equal starts: the smaller id titles")
            << QList<SessionTaskStruct>{sessionAt("b", june(3, 9), 10, "work", "WRITE"),
                                        sessionAt("a", june(3, 9), 10, "work", "write")}
            << always << QStringList{"write_work|Work: write|1200|2|work|1"};
        // Zero sorts above -600, so "z" comes first. A session of no length still counts as one,
        // and the total of -600 gives "n" a ratio of 1.
        QTest::newRow("zero and negative lengths")
            << QList<SessionTaskStruct>{sessionAt("a", june(3, 9), 0, "work", "z"),
                                        sessionAt("b", june(3, 10), 10, "work", "n", focusType,
                                                  {{0, 10}, {0, 10}})}
            << always << QStringList{"z_work|Work: z|0|1|work|0", "n_work|Work: n|-600|1|work|1"};
    }
    void byIntention()
    {
        QFETCH(QList<SessionTaskStruct>, sessions);
        QFETCH(QDateTime, from);
        QFETCH(QStringList, rows);
        // The end lies far beyond the sessions, so only the row's start bound can shorten them.
        const Pieces pieces = toBreakdownDayWrapper(sessions, from, local(2100, 1, 1), true);
        QCOMPARE(intentionRows(generateByIntention(pieces, categories())), rows);
    }

    // Upper case without the user's locale: a Turkish locale would lower "I" to a dotless i.
    void intentionKeysIgnoreTheLocale()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        const auto rows =
            generateByIntention(allPieces({sessionAt("a", june(3, 9), 10, "work", "INBOX")}), categories());
        // Reset before the comparison, because a failed QCOMPARE would leave the function with
        // Turkish still the default for later tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // value(0) gives a default row when the list is empty, so an empty result fails the
        // comparison instead of indexing out of range.
        QCOMPARE(rows.value(0).id, QStringLiteral("inbox_work"));
    }

    void taskName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("projectId");
        QTest::addColumn<QString>("expected");
        QTest::newRow("intention") << "Write"
                                   << "work"
                                   << "Work: Write";
        QTest::newRow("empty") << ""
                               << "work"
                               << "Work";
        // Only a truly empty name drops the separator. Spaces pass that test and are trimmed
        // afterwards, which leaves "Work: " with nothing behind it.
        QTest::newRow("only spaces") << "   "
                                     << "work"
                                     << "Work: ";
        QTest::newRow("spaces around") << "  Write  "
                                       << "work"
                                       << "Work: Write";
        QTest::newRow("line breaks and tabs around") << "\nWrite\t"
                                                     << "work"
                                                     << "Work: Write";
        // A lone em dash is treated like an empty name, so only the category's title is left.
        QTest::newRow("the em dash itself") << QStringLiteral("\u2014") << "work"
                                            << "Work";
        QTest::newRow("an unknown category") << "Write"
                                             << "deleted"
                                             << "Work: Write";
        QTest::newRow("an archived category") << "Write"
                                              << "old"
                                              << "Old: Write";
    }
    void taskName()
    {
        QFETCH(QString, name);
        QFETCH(QString, projectId);
        QFETCH(QString, expected);
        QCOMPARE(generateTaskName(sessionAt("a", june(3, 9), 10, projectId, name), categories()), expected);
    }

    // Asked from many threads at once, the break category is the same everywhere.
    void breakProjectFromAnyThread()
    {
        // Sized up front so that each thread writes its own element. No lock is needed, and the
        // references stay valid because the vector doesn't grow.
        std::vector<Project> seen(8);
        std::vector<std::thread> threads;
        for (size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back([&seen, i] { seen[i] = BREAK_PROJECT(); });
        // Joining first makes the writes visible here and ends the threads before seen is read.
        for (std::thread& t : threads)
            t.join();
        for (const Project& p : seen)
            QCOMPARE(p, BREAK_PROJECT());
        const Project p = BREAK_PROJECT();
        QCOMPARE(p.id, QStringLiteral("REST_KEY_SESSION"));
        QCOMPARE(p.title, qtTrId("$break"));
        // qtTrId returns the id itself when it finds no translation, so this shows that a real
        // title was loaded and the comparison above didn't just match two raw ids.
        QVERIFY(p.title != QStringLiteral("$break"));
        QVERIFY(!p.order);
        QVERIFY(p.status == ProjectStatus::active);
        QCOMPARE(p.hexColor.kind(), ColorHash::unknown);
    }

    // First asked before a language is loaded, the title still follows the language loaded later.
    void breakTitleFollowsTheTranslationsLoadedLater()
    {
        const QString before = BREAK_PROJECT().title;
        BreakInGerman german;
        // Qt asks the translator installed last first, so this one answers for "$break" ahead of
        // those already present.
        QCoreApplication::installTranslator(&german);
        const QString after = BREAK_PROJECT().title;
        QCoreApplication::removeTranslator(&german);
        QCOMPARE(after, u"Pause"_qs);
        // The title also goes back once the translator is removed, so neither language sticks
        // after its first use.
        QCOMPARE(BREAK_PROJECT().title, before);
    }
};

KAIRU_ANALYTICS_TEST_MAIN(TestCategorySummaries)
#include "test_categorysummaries.moc"
