/*
 * Checks a selection over a list of sessions that covers either the whole list or the places named
 * by a second list. The picks cases read one selection by iteration, by index and as a plain list,
 * expect the same ids from each, and walk a copy again after the local list is cleared. The
 * equality cases keep two relations apart: sharing a selection, and holding equal sessions
 * wherever they were picked from.
 */
#include "app/model/session/SessionTaskSelection.h"

#include <QTest>

using namespace kairu;

class TestSessionTaskSelection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void picks_data();
    void picks();
    void equality_data();
    void equality();
};

namespace {

// Only the id and the notes vary. The fixed UTC start and the 1500 seconds (09:00 to 09:25) make
// two sessions built apart equal whenever their arguments are, which the row "equal lists apart"
// relies on.
SessionTaskStruct sessionWith(const QString& id, const QString& notes = {})
{
    SessionTaskStruct task;
    task.id = id;
    task.notes = notes;
    task.startDate = QDateTime(QDate(2024, 3, 11), QTime(9, 0), Qt::UTC);
    task.endDate = task.startDate.addSecs(1500);
    return task;
}

// Copies of this list share its storage through Qt's implicit sharing. The rows that expect a
// shared selection build both sides from it, while sameContent below has equal sessions in other
// storage.
const QList<SessionTaskStruct> fourSessions{sessionWith("a"), sessionWith("b"), sessionWith("c"),
                                            sessionWith("d")};

QStringList walked(const SessionTaskSelection& selection)
{
    QStringList ids;
    for (const SessionTaskStruct& task : selection)
        ids.append(task.id);
    return ids;
}

// QCOMPARE returns without a value, so it cannot stand in a function that yields a list. A
// mismatch is reported by an extra entry instead, which makes the result differ from the expected
// ids.
QStringList indexed(const SessionTaskSelection& selection)
{
    QStringList ids;
    for (qsizetype i = 0; i < selection.size(); ++i) {
        ids.append(selection.at(i).id);
        // The place in the list names the same session.
        if (selection.list().at(selection.indexInList(i)).id != selection[i].id)
            ids.append(QStringLiteral("(elsewhere)"));
    }
    return ids;
}

QStringList listed(const QList<SessionTaskStruct>& list)
{
    QStringList ids;
    for (const SessionTaskStruct& task : list)
        ids.append(task.id);
    return ids;
}

} // namespace

void TestSessionTaskSelection::picks_data()
{
    QTest::addColumn<QList<SessionTaskStruct>>("sessions");
    // An absent value and an empty list mean different things: absent selects the whole list,
    // while empty selects nothing.
    QTest::addColumn<std::optional<QList<qint32>>>("picks");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("every session") << fourSessions << std::optional<QList<qint32>>()
                                   << QStringList{"a", "b", "c", "d"};
    QTest::newRow("none of them") << fourSessions << std::optional(QList<qint32>{}) << QStringList{};
    // Places count from zero, so 0 and 2 of a, b, c, d give a and c.
    QTest::newRow("first and third") << fourSessions << std::optional(QList<qint32>{0, 2})
                                     << QStringList{"a", "c"};
    QTest::newRow("the last three") << fourSessions << std::optional(QList<qint32>{1, 2, 3})
                                    << QStringList{"b", "c", "d"};
    QTest::newRow("all picked") << fourSessions << std::optional(QList<qint32>{0, 1, 2, 3})
                                << QStringList{"a", "b", "c", "d"};
    QTest::newRow("empty list") << QList<SessionTaskStruct>{} << std::optional<QList<qint32>>()
                                << QStringList{};
}

void TestSessionTaskSelection::picks()
{
    QFETCH(QList<SessionTaskStruct>, sessions);
    QFETCH(std::optional<QList<qint32>>, picks);
    QFETCH(QStringList, expected);
    // The absent value is turned into the constructor without picks; an empty list still goes to
    // the one with picks.
    const SessionTaskSelection selection =
        picks ? SessionTaskSelection(sessions, *picks) : SessionTaskSelection(sessions);
    QCOMPARE(selection.size(), expected.size());
    QCOMPARE(selection.isEmpty(), expected.isEmpty());
    QCOMPARE(walked(selection), expected);
    QCOMPARE(indexed(selection), expected);
    QCOMPARE(listed(selection.toList()), expected);
    // A copy outlives the list it was picked from and still holds its sessions.
    SessionTaskSelection copy = selection;
    sessions.clear();
    QCOMPARE(walked(copy), expected);
}

void TestSessionTaskSelection::equality_data()
{
    QTest::addColumn<SessionTaskSelection>("a");
    QTest::addColumn<SessionTaskSelection>("b");
    // A shared selection is expected to be equal too, but not the other way round: three rows
    // below are equal without being shared.
    QTest::addColumn<bool>("shared");
    QTest::addColumn<bool>("equal");
    const QList<SessionTaskStruct> sameContent{sessionWith("a"), sessionWith("b"), sessionWith("c"),
                                               sessionWith("d")};
    const QList<SessionTaskStruct> otherNotes{sessionWith("a"), sessionWith("b", "note"), sessionWith("c"),
                                              sessionWith("d")};
    // Picks in storage of their own: equal by their values.
    QList<qint32> oneThree{1, 3};
    oneThree.detach();
    QTest::newRow("same list, same picks") << SessionTaskSelection(fourSessions, {1, 3})
                                           << SessionTaskSelection(fourSessions, oneThree) << true << true;
    QTest::newRow("same list, other picks of one size")
        << SessionTaskSelection(fourSessions, {1, 3}) << SessionTaskSelection(fourSessions, {1, 2}) << false
        << false;
    QTest::newRow("same list, fewer picks") << SessionTaskSelection(fourSessions, {1, 3})
                                            << SessionTaskSelection(fourSessions, {1}) << false << false;
    QTest::newRow("same list, every session and a part")
        << SessionTaskSelection(fourSessions) << SessionTaskSelection(fourSessions, {0, 1, 2}) << false
        << false;
    // Picks 0 to 3 cover all four places, so they count as the same selection as the whole list,
    // not merely an equal one.
    QTest::newRow("every session, picked or whole")
        << SessionTaskSelection(fourSessions) << SessionTaskSelection(fourSessions, {0, 1, 2, 3}) << true
        << true;
    QTest::newRow("equal lists apart") << SessionTaskSelection(fourSessions, {0, 2})
                                       << SessionTaskSelection(sameContent, {0, 2}) << false << true;
    // Session b stands at place 1 on one side and at place 0 on the other. Equality looks at the
    // sessions, not at their places.
    QTest::newRow("the same sessions picked from other places")
        << SessionTaskSelection(fourSessions, {1}) << SessionTaskSelection{sessionWith("b")} << false << true;
    // The changed notes belong to b at place 1, which the picks include. Picks of 0 and 2 would
    // miss it and the two sides would be equal.
    QTest::newRow("a session differing in its notes")
        << SessionTaskSelection(fourSessions, {1, 2}) << SessionTaskSelection(otherNotes, {1, 2}) << false
        << false;
    // Both sides hold no session, so they are equal even though one has four sessions behind it.
    QTest::newRow("nothing picked of a list and an empty one")
        << SessionTaskSelection(fourSessions, {}) << SessionTaskSelection() << false << true;
}

void TestSessionTaskSelection::equality()
{
    QFETCH(SessionTaskSelection, a);
    QFETCH(SessionTaskSelection, b);
    QFETCH(bool, shared);
    QFETCH(bool, equal);
    // Both relations are asked from either side, so an answer that depends on the order of the
    // operands fails.
    QCOMPARE(a.sharesSelection(b), shared);
    QCOMPARE(b.sharesSelection(a), shared);
    QCOMPARE(a == b, equal);
    QCOMPARE(b == a, equal);
}

// No application object is made, as nothing here needs an event loop. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestSessionTaskSelection)
#include "test_sessiontaskselection.moc"
