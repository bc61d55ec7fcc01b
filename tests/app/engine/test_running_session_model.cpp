/*
 * Checks the snapshot of a running session: the times and texts derived from it, its empty form,
 * the mapping from machine states, its JSON and its storage in a defaults suite. Most cases start
 * from one paused sample with round numbers, so the expected values can be worked out by hand. The
 * repository case joins the parts: it saves through the encoder, reads back through a second
 * defaults object on the same file, and falls back to the empty snapshot when nothing usable is
 * stored.
 */
#include "app/engine/RunningSessionModel.h"
#include "app/engine/RunningSessionModelRepository.h"
#include "app/model/date/DurationText.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace kairu;
using State = RunningSessionModel::State;

namespace {

// One fixed day in UTC keeps the results independent of the machine's time zone.
QDateTime at(int h, int m, int s)
{
    return QDateTime(QDate(2024, 5, 1), QTime(h, m, s), Qt::UTC);
}

// Paused ten minutes after its start, with 60 s of earlier pause and a length of 1500 s. The
// numbers in the tests below rest on these values.
RunningSessionModel sample()
{
    const Project work{QStringLiteral("P1"), QStringLiteral("Work"), 1.0, ProjectStatus::active,
                       ColorHash::four};
    return RunningSessionModel{work, State::pause, QStringLiteral("Write"), at(10, 0, 0), at(10, 10, 0),
                               60,   1500};
}

} // namespace

class TestRunningSessionModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void derivedValues();
    void emptySnapshots();
    void stateMapping_data();
    void stateMapping();
    void jsonHasAllSevenKeys();
    void readingNeedsEveryKey();
    void repositoryKeepsTheSnapshotInTheSuite();
};

void TestRunningSessionModel::derivedValues()
{
    const RunningSessionModel model = sample();
    // From 10:00 to 10:10 is 600 s, of which 60 s were paused, so 540 s are used and 1500 - 540 =
    // 960 s remain.
    QCOMPARE(model.secondsLeft(), 960.0);
    // The start plus 1500 s of work and 60 s of pause is 26 minutes later; the pause date plus the
    // 960 s left gives the same time.
    QCOMPARE(model.endDate(), at(10, 26, 0));
    // The start moves later by the 60 s of pause buffer.
    QCOMPARE(model.startDateWithPause(), at(10, 1, 0));
    QCOMPARE(model.clockString(), clockString(qint64(960)));
    QCOMPARE(model.displayedTitle(), "Write");
    QCOMPARE(model.currentContextSystemName(), "pause.fill");
    QVERIFY(!model.isSession() && !model.isBreak());

    RunningSessionModel untitled = model;
    untitled.title.clear();
    // An empty title is shown as an em dash, while the title field itself stays empty.
    QCOMPARE(untitled.displayedTitle(), QString(QChar(0x2014)));
    // Fractions of the seconds left are dropped toward zero.
    untitled.pauseBuffer = 60.7;
    QCOMPARE(untitled.clockString(), clockString(qint64(960)));
}

void TestRunningSessionModel::emptySnapshots()
{
    ManualClock clock(at(8, 0, 0));
    // Held by reference, because the address is compared further down.
    const RunningSessionModel& empty = RunningSessionModel::empty(clock);
    QVERIFY(empty.state == State::idle);
    QCOMPARE(empty.project.title, "Kairu");
    QVERIFY(empty.project.id.isEmpty());
    QVERIFY(!empty.project.order);
    QVERIFY(empty.project.hexColor == ColorHash::one);
    QCOMPARE(empty.startDate, at(8, 0, 0));
    QCOMPARE(empty.pauseDate, at(8, 0, 0));
    QCOMPARE(empty.durationSecond, 1500.0);
    QCOMPARE(empty.pauseBuffer, 0.0);
    // Made once: a later call keeps the first instant.
    clock.advance(60'000);
    // Equal addresses show that both calls give the same object, so the clock passed later has no
    // effect on it.
    QCOMPARE(&RunningSessionModel::empty(clock), &empty);
    QCOMPARE(RunningSessionModel::empty(clock).startDate, at(8, 0, 0));

    // This form takes its instant as an argument, so 09:00 appears in both dates although the
    // shared empty snapshot stays at 08:00.
    const RunningSessionModel rest = RunningSessionModel::emptyWithDefaultState(State::rest, at(9, 0, 0));
    QVERIFY(rest.isBreak());
    QCOMPARE(rest.project.title, "Kairu");
    QCOMPARE(rest.durationSecond, 1500.0);
    QCOMPARE(rest.startDate, at(9, 0, 0));
    QCOMPARE(rest.pauseDate, at(9, 0, 0));
    QCOMPARE(rest.currentContextSystemName(), "cup.and.saucer.fill");
}

void TestRunningSessionModel::stateMapping_data()
{
    QTest::addColumn<SessionState>("machine");
    QTest::addColumn<RunningSessionModelState>("snapshot");
    QTest::addColumn<QString>("symbol");
    using S = SessionState;
    QTest::newRow("idle") << S::idle << State::idle << "clock.fill";
    QTest::newRow("session") << S::session << State::session << "play.fill";
    // Breathing shares the running state, and the onboarding and reflection states below fold into
    // idle. The symbol follows the snapshot state, which is why an ended session keeps the play
    // symbol.
    QTest::newRow("breathe") << S::breathe << State::session << "play.fill";
    QTest::newRow("session_end") << S::session_end << State::session_end << "play.fill";
    QTest::newRow("session_paused") << S::session_paused << State::pause << "pause.fill";
    QTest::newRow("rest") << S::rest << State::rest << "cup.and.saucer.fill";
    QTest::newRow("rest_end") << S::rest_end << State::rest_end << "cup.and.saucer.fill";
    QTest::newRow("onboarding") << S::onboarding << State::idle << "clock.fill";
    QTest::newRow("session_reflect") << S::session_reflect << State::idle << "clock.fill";
    QTest::newRow("onboarding_notification") << S::onboarding_notification << State::idle << "clock.fill";
    QTest::newRow("onboarding_reminder") << S::onboarding_reminder << State::idle << "clock.fill";
}

void TestRunningSessionModel::stateMapping()
{
    QFETCH(SessionState, machine);
    QFETCH(RunningSessionModelState, snapshot);
    QFETCH(QString, symbol);
    // Comparing the texts makes a failure print state names.
    QCOMPARE(toString(toRunningSessionModelState(machine)), toString(snapshot));
    RunningSessionModel model = sample();
    model.state = toRunningSessionModelState(machine);
    QCOMPARE(model.currentContextSystemName(), symbol);
}

void TestRunningSessionModel::jsonHasAllSevenKeys()
{
    const RunningSessionModel model = sample();
    const auto bytes = model.encoded();
    QVERIFY(bytes);
    const QJsonObject object = QJsonDocument::fromJson(*bytes).object();
    // QJsonObject returns its keys sorted, so this list has to stay in alphabetical order.
    const QStringList keys{"duration_second", "pause_buffer", "pause_date", "project",
                           "start_date",      "state",        "title"};
    QCOMPARE(object.keys(), keys);
    QCOMPARE(object["state"].toString(), "pause");
    QCOMPARE(object["start_date"].toString(), "2024-05-01T10:00:00Z");
    QVERIFY(object["duration_second"].isDouble());
    QCOMPARE(object["project"].toObject()["title"].toString(), "Work");
    QVERIFY(*decoder().decode<RunningSessionModel>(*bytes) == model);

    RunningSessionModel broken = model;
    // JSON has no way to write infinity, so encoding must give no bytes at all instead of a
    // damaged snapshot.
    broken.pauseBuffer = std::numeric_limits<double>::infinity();
    QVERIFY(!broken.encoded());
}

void TestRunningSessionModel::readingNeedsEveryKey()
{
    const QJsonObject object = QJsonDocument::fromJson(*sample().encoded()).object();
    for (const QString& key : object.keys()) {
        // Each round starts again from the full object, so exactly one key is missing at a time,
        // and the message names the key that was wrongly accepted.
        QJsonObject missing = object;
        missing.remove(key);
        QVERIFY2(!decoder().decodeValue<RunningSessionModel>(missing), qPrintable(key));
    }
    QJsonObject unknownState = object;
    // The stored text for this state is "pause". An unknown text must fail the whole decode, not
    // turn into some default state.
    unknownState["state"] = "paused";
    QVERIFY(!decoder().decodeValue<RunningSessionModel>(unknownState));
}

void TestRunningSessionModel::repositoryKeepsTheSnapshotInTheSuite()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ManualClock clock(at(8, 0, 0));
    auto suite = UserDefaults::suite(QStringLiteral("group.test"), dir.path());
    auto repository = runningSessionModelRepository(clock, suite);
    const RunningSessionModel& empty = RunningSessionModel::empty(clock);
    // Nothing is stored yet, and get still returns a snapshot, the shared empty one.
    QVERIFY(repository->get() == empty);

    QVERIFY(repository->save(sample()));
    QVERIFY(suite->dataForKey("RunningSession"));
    QVERIFY(repository->get() == sample());
    // Another process reading the same suite file sees it too.
    auto reader = runningSessionModelRepository(clock, std::make_shared<UserDefaults>(suite->filePath()));
    QVERIFY(reader->get() == sample());

    // A snapshot that cannot be encoded is refused; readers keep the last one stored.
    RunningSessionModel broken = sample();
    // NaN has no JSON form either, so save returns false before the stored bytes are touched.
    broken.durationSecond = std::nan("");
    QVERIFY(!repository->save(broken));
    QVERIFY(reader->get() == sample());

    // Bytes that do not decode read as the empty snapshot as well.
    QByteArray bytes = *sample().encoded();
    // The quotes belong to the pattern: they limit the change to the state value and leave the
    // pause_date and pause_buffer keys alone.
    bytes.replace("\"pause\"", "\"paused\"");
    suite->setData("RunningSession", bytes);
    QVERIFY(repository->get() == empty);
}

QTEST_GUILESS_MAIN(TestRunningSessionModel)
#include "test_running_session_model.moc"
