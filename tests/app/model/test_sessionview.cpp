/*
 * Checks how a stored session, which names its project by id, becomes a view that carries the
 * project itself, and how titles are built for display. A fixed service resolves the ids and
 * supplies the selected project when an id is unknown. The focus filter is tried on stored
 * sessions and on views. The remaining cases pass text straight to TaskNormalizer, whose result
 * the view's displayed name must match.
 */
#include "FixedProjectService.h"
#include "RecordsTestEnvironment.h"
#include "app/model/session/SessionTaskViewStruct.h"
#include "app/model/session/TaskNormalizer.h"

using namespace kairu;
using kairu::testing::utc;

namespace {

// The first and the third go into the service's list below, and S1 is handed over separately as
// the selected one. A result of S1 therefore shows that the fallback was used.
const Project workCategory{"W1", "Work", 1.0, ProjectStatus::active, ColorHash::two};
const Project selectedCategory{"S1", "Selected", 2.0, ProjectStatus::active, ColorHash::four};
const Project archivedCategory{"A1", "Old", 3.0, ProjectStatus::archived, ColorHash::five};

// Every session gets the same id, so the tests tell them apart by name. The span from 9 to 10
// gives the 3600 seconds expected in conversions.
SessionTaskStruct task(const QString& name, const QString& projectId,
                       SessionTaskType type = SessionTaskType::fullFocus)
{
    return SessionTaskStruct{"T", name, "", utc(2024, 5, 1, 9), utc(2024, 5, 1, 10), type, projectId, {}};
}

} // namespace

class TestSessionView : public QObject
{
    Q_OBJECT

    testing::FixedProjectService m_service{{workCategory, archivedCategory}, selectedCategory};

private Q_SLOTS:
    void displayedName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("intention") << "Write report"
                                   << "Work: Write report";
        QTest::newRow("empty") << ""
                               << "Work";
        QTest::newRow("surrounding blanks") << " \n Write report \n"
                                            << "Work: Write report";
        // Blanks are not the same as an empty name: the prefix and its colon stay, with nothing
        // after them, while an empty name leaves the category alone.
        QTest::newRow("three blanks") << "   "
                                      << "Work: ";
        QTest::newRow("em dash") << "\u2014"
                                 << "Work";
    }
    void displayedName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const SessionTaskViewStruct view = task(name, "W1").toSessionTaskViewStruct(m_service);
        QCOMPARE(view.displayedName(), expected);
        QCOMPARE(view.displayedName(),
                 TaskNormalizer::normalizeTaskNameAndProjectName(name, std::nullopt, "Work"));
    }

    void conversions()
    {
        const SessionTaskStruct stored = task("Plan", "A1");
        const SessionTaskViewStruct view = stored.toSessionTaskViewStruct(m_service);
        QCOMPARE(view.project, archivedCategory); // archived categories still resolve
        // With an id the service knows, going to a view and back loses nothing.
        QCOMPARE(view.toSessionTaskStruct(), stored);

        // An unknown id does not survive the round trip: the view takes the selected project, and
        // converting back stores S1 in place of GONE.
        const SessionTaskViewStruct orphan = task("Plan", "GONE").toSessionTaskViewStruct(m_service);
        QCOMPARE(orphan.project, selectedCategory);
        QCOMPARE(orphan.toSessionTaskStruct().projectId, QStringLiteral("S1"));

        // The list keeps its order and its length; a session with an unknown project is not left
        // out.
        const auto views = toSessionTaskViewStructs({task("a", "W1"), task("b", "GONE")}, m_service);
        QCOMPARE(views.size(), 2);
        QCOMPARE(views[1].name, QStringLiteral("b"));
        QCOMPARE(views[0].totalDurationSecond(), 3600.0);
    }

    void focusOnly()
    {
        const QList<SessionTaskStruct> tasks{
            task("1", "", SessionTaskType::rest), task("2", "", SessionTaskType::endEarly),
            task("3", "", SessionTaskType::pause), task("4", "", SessionTaskType::partialFocus)};
        // Rest and pause are dropped, while endEarly and partialFocus count as focus. What remains
        // keeps its order, hence the names 2 and 4.
        const auto focus = toFocusSessionOnly(tasks);
        QCOMPARE(focus.size(), 2);
        QCOMPARE(focus[0].name, QStringLiteral("2"));
        QCOMPARE(focus[1].name, QStringLiteral("4"));
        QCOMPARE(toFocusSessionOnly(toSessionTaskViewStructs(tasks, m_service)).size(), 2);
    }

    void generateStringForDisplay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxLength"); // -1: no limit
        QTest::addColumn<QString>("expected");
        // Only a text that is empty from the start becomes the dash. Three blanks are trimmed to
        // nothing and stay an empty string.
        QTest::newRow("blanks") << "   " << -1 << "";
        QTest::newRow("empty") << "" << -1 << "\u2014";
        QTest::newRow("empty with limit") << "" << 4 << "\u2014";
        // The limit counts the characters kept, and the dots come on top: a limit of 4 gives a
        // result of 7.
        QTest::newRow("cut") << "Deep work" << 4 << "Deep...";
        QTest::newRow("fits exactly") << "Mail" << 4 << "Mail";
        QTest::newRow("trimmed before counting") << "  Mail  " << 4 << "Mail";
        // The emoji is three code points joined into one visible character, five UTF-16 units in a
        // QString. Cutting by units would split it.
        QTest::newRow("emoji counts once")
            << "\U0001F469\u200D\U0001F4BB code" << 1 << "\U0001F469\u200D\U0001F4BB...";
        QTest::newRow("limit zero") << "Mail" << 0 << "...";
    }
    void generateStringForDisplay()
    {
        QFETCH(QString, text);
        QFETCH(int, maxLength);
        QFETCH(QString, expected);
        // Any negative number becomes an absent limit. Zero remains a real one and leaves only the
        // dots.
        const std::optional<int> limit = maxLength < 0 ? std::nullopt : std::optional<int>(maxLength);
        QCOMPARE(TaskNormalizer::generateStringForDisplay(text, limit), expected);
    }

    void normalizeTaskNameAndProjectName_data()
    {
        QTest::addColumn<std::optional<QString>>("taskName");
        QTest::addColumn<std::optional<QString>>("projectName");
        QTest::addColumn<QString>("expected");
        const std::optional<QString> none;
        QTest::newRow("neither") << none << none << "";
        QTest::newRow("category only") << none << std::optional<QString>("Work") << "Work";
        QTest::newRow("empty intention")
            << std::optional<QString>("") << std::optional<QString>("Work") << "Work";
        QTest::newRow("intention only") << std::optional<QString>("Plan") << none << "Plan";
        // Without a category, an empty name and an absent one differ: empty gives the dash, absent
        // gives an empty string.
        QTest::newRow("empty intention alone") << std::optional<QString>("") << none << "\u2014";
        QTest::newRow("both") << std::optional<QString>(" Plan ") << std::optional<QString>("Work")
                              << "Work: Plan";
    }
    void normalizeTaskNameAndProjectName()
    {
        QFETCH(std::optional<QString>, taskName);
        QFETCH(std::optional<QString>, projectName);
        QFETCH(QString, expected);
        QCOMPARE(TaskNormalizer::normalizeTaskNameAndProjectName(taskName, std::nullopt, projectName),
                 expected);
    }

    void limitedTitle()
    {
        // The limit applies to the task name alone. "Deep work" is cut to 4 characters, and the
        // "Work: " prefix is not counted.
        QCOMPARE(TaskNormalizer::normalizeTaskNameAndProjectName(QString("Deep work"), 4, QString("Work")),
                 QStringLiteral("Work: Deep..."));
    }
};

KAIRU_BERLIN_TEST_MAIN(TestSessionView)
#include "test_sessionview.moc"
