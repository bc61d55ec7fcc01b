/*
 * Checks which migration steps run between a stored and a current build number, in which order,
 * and when the what's-new sheet opens. A Harness joins an AppMigration to temporary defaults and
 * to one recorder that stands in for the settings, rebuild, onboarding and sheet interfaces, so a
 * single log shows the order across them. The data rows bring out that steps are chosen by
 * comparing numbers while the sheet is decided by comparing text, so one can happen without the
 * other. Further tests call the what's-new rule, the step runner and the number parser directly.
 */
#include "ProjectFixture.h"

#include "Environment/ProcessEnvironment.h"
#include "app/main/types/SheetNavigatable.h"
#include "app/main/types/SheetType.h"
#include "app/notify/types/DailyReminderRepository.h"
#include "app/settings/DefaultPreferences.h"
#include "app/store/AppMigration.h"
#include "app/store/MigrationOperations.h"
#include "platform/time/Clock.h"

#include <QMutex>
#include <QTest>
#include <QtConcurrent>

using namespace kairu;
using namespace kairu::test;

namespace {

// Logs every operation the steps call, in order. The rebuilds finish on a worker thread, later.
class RecordingOperations final : public MigrationPreferenceSettable,
                                  public LocalDataRebuildable,
                                  public OnboardingStateSettable,
                                  public SheetNavigatable
{
public:
    void setShowIconOnDock(bool v) override { log(u"showIconOnDock"_qs, v); }
    void setShowDurationOnMenuBar(bool v) override { log(u"showDurationOnMenuBar"_qs, v); }
    void setSnapTimerMinuteOnDragChange(int v) override { log(u"snapTimerMinuteOnDragChange"_qs, v); }
    void setShowWindowOnTopWhenTimerEnds(bool v) override { log(u"showWindowOnTopWhenTimerEnds"_qs, v); }
    void setPlayBackgroundNoiseOnSession(bool v) override { log(u"playBackgroundNoiseOnSession"_qs, v); }
    void setKeepWindowFloatingOnRest(bool v) override { log(u"keepWindowFloatingOnRest"_qs, v); }
    void setSessionWhiteNoiseVolume(float v) override { log(u"sessionWhiteNoiseVolume"_qs, v); }
    void setBreakWhiteNoiseVolume(float v) override { log(u"breakWhiteNoiseVolume"_qs, v); }
    void setDisableAnimation(bool v) override { log(u"disableAnimation"_qs, v); }
    void setDefaultCalendarDurationMinute(int v) override { log(u"defaultCalendarDurationMinute"_qs, v); }
    QFuture<void> rebuildProject() override
    {
        // The entry is added on a pool thread, so its place in the log shows whether the next step
        // waited for this future. The lambda holds this, so the recorder has to outlive the
        // future.
        return QtConcurrent::run([this] { append(u"rebuildProject"_qs); });
    }
    QFuture<MaintenanceOutcome> rebuildAllData() override
    {
        return QtConcurrent::run([this] {
            append(u"rebuildAllData"_qs);
            return MaintenanceOutcome();
        });
    }
    void setOnboardingState() override { append(u"onboarding"_qs); }
    void navigateToSheet(const SheetType& sheet) override { append(u"sheet "_qs + sheet.id()); }
    void dismissSheet() override {}

    void append(const QString& entry)
    {
        QMutexLocker locker(&m_mutex);
        m_log << entry;
    }
    // Returns a copy made under the lock, so the caller can compare it while a worker may still
    // append.
    QStringList log() const
    {
        QMutexLocker locker(&m_mutex);
        return m_log;
    }

private:
    // Writes an entry as name=value. Booleans become "true" or "false" and integers plain digits,
    // through QVariant.
    template <typename V> void log(const QString& name, V value)
    {
        // QString::number defaults to six significant digits, so 0.3f reads "0.3" and not the
        // longer digits of its nearest binary value.
        if constexpr (std::is_same_v<V, float>)
            append(name + u'=' + QString::number(value)); // as the single-precision value reads
        else
            append(name + u'=' + QVariant(value).toString());
    }

    // Mutable because the const log() has to lock it too.
    mutable QMutex m_mutex;
    QStringList m_log;
};

// The full log of a run from nothing stored up to build 21100, in step order. The sheet entry is
// left out because the what's-new rule, not a step, decides it; the rows that expect it add it
// themselves.
const QStringList allSteps{
    u"dailyReminders"_qs,
    u"showIconOnDock=true"_qs,
    u"showDurationOnMenuBar=true"_qs,
    u"snapTimerMinuteOnDragChange=5"_qs,
    u"showWindowOnTopWhenTimerEnds=true"_qs,
    u"playBackgroundNoiseOnSession=true"_qs,
    u"keepWindowFloatingOnRest=true"_qs,
    u"sessionWhiteNoiseVolume=0.3"_qs,
    u"breakWhiteNoiseVolume=0.5"_qs,
    u"disableAnimation=false"_qs,
    u"defaultCalendarDurationMinute=30"_qs,
    u"rebuildProject"_qs,
    u"onboarding"_qs,
    u"rebuildAllData"_qs,
};

struct Harness
{
    // The order of these members matters: migration is built from the defaults, the clock and the
    // recorder, so they are declared before it and destroyed after it.
    TemporaryDefaults defaults;
    ManualClock clock;
    RecordingOperations ops;
    AppMigration migration{defaults.domain, ops,
                           AppMigration::Operations{ops, ops, ops, [this] {
                                                        // Besides logging, this step saves the repository's
                                                        // default value, so that fromStoredVersion can check
                                                        // the stored key as well as the log entry.
                                                        ops.append(u"dailyReminders"_qs);
                                                        const auto repo = DailyReminderRepository::make(
                                                            defaults.domain, clock);
                                                        (void)repo->save(repo->defaultValue());
                                                    }}};

    void run(const QString& currentVersion)
    {
        // The rebuild steps finish on other threads, so the wait keeps the event loop turning
        // until the whole chain is done.
        QFuture<void> done = migration.startMigration(currentVersion);
        QTRY_VERIFY(done.isFinished());
    }
};

} // namespace

class TestMigration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromStoredVersion_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: nothing stored
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("expectedLog");

        QTest::newRow("first start, nothing stored")
            << QVariant() << u"21100"_qs << allSteps + QStringList{u"sheet whatsNew"_qs};
        QTest::newRow("empty text counts as nothing")
            << QVariant(u""_qs) << u"21100"_qs << allSteps + QStringList{u"sheet whatsNew"_qs};
        QTest::newRow("same build") << QVariant(u"21100"_qs) << u"21100"_qs << QStringList{};
        // Steps at or below 20600 are skipped, which leaves the last three. The sheet opens since
        // "206" sorts before "211".
        QTest::newRow("from 20600") << QVariant(u"20600"_qs) << u"21100"_qs
                                    << QStringList{u"rebuildProject"_qs, u"onboarding"_qs,
                                                   u"rebuildAllData"_qs, u"sheet whatsNew"_qs};
        // As numbers both are 20700, so no step runs. As text "+20" sorts before "207", so the
        // sheet still opens.
        QTest::newRow("signed text, same number")
            << QVariant(u"+20700"_qs) << u"20700"_qs << QStringList{u"sheet whatsNew"_qs};
        // Going back runs nothing, yet the lower build is recorded like any other.
        QTest::newRow("downgrade") << QVariant(u"21100"_qs) << u"20600"_qs << QStringList{};
        // 9999 is below 10500 as a number, so the step runs; "999" sorts after "105" as text, so
        // the sheet stays closed.
        QTest::newRow("9999 to 10500")
            << QVariant(u"9999"_qs) << u"10500"_qs << QStringList{u"dailyReminders"_qs};
        // The lower bound is excluded and the upper one included: a step at 10900 runs, one at
        // 10800 does not run again.
        QTest::newRow("step boundaries: after 10800 up to 10900")
            << QVariant(u"10800"_qs) << u"10900"_qs
            << QStringList{u"showWindowOnTopWhenTimerEnds=true"_qs, u"sheet whatsNew"_qs};
        QTest::newRow("stored as a number") << QVariant(qint64(20600)) << u"20700"_qs
                                            << QStringList{u"rebuildProject"_qs, u"sheet whatsNew"_qs};
        // A marketing version stored by mistake must not stop every start: nothing runs, the build is
        // recorded.
        QTest::newRow("stored text is no integer")
            << QVariant(u"1.2.0"_qs) << u"21100"_qs << QStringList{u"sheet whatsNew"_qs};
        // The value does not fit in 64 bits, so no step is chosen, and "999" sorts after "211", so
        // there is no sheet either.
        QTest::newRow("stored number too large")
            << QVariant(u"99999999999999999999"_qs) << u"21100"_qs << QStringList{};
    }

    void fromStoredVersion()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, current);
        QFETCH(QStringList, expectedLog);
        Harness h;
        if (stored.isValid())
            h.defaults.domain->set(AppMigration::lastVersionKey, stored);
        h.run(current);
        QCOMPARE(h.ops.log(), expectedLog);
        // Holds for each row, also where no step ran, and the value is text even if a number was
        // stored before.
        QCOMPARE(h.defaults.domain->object(AppMigration::lastVersionKey), QVariant(current));
        QCOMPARE(h.defaults.domain->object(u"dailyReminders"_qs).isValid(),
                 expectedLog.contains(u"dailyReminders"_qs));
    }

    void freshInstallRunsNoStep()
    {
        Harness h;
        const QString build = AppMigration::getCurrentVersion();
        QCOMPARE(std::optional(build), ProcessEnv::infoValue(u"CFBundleVersion"_qs));
        // Must come before the migration: it leaves the build recorded as the last version, so the
        // start below finds nothing to do. With nothing recorded, each step would run, as in the
        // "first start" row above.
        DefaultPreferences::maybeInitializeDefaultPreferences(*h.defaults.domain, h.clock, build);
        QFuture<void> done = h.migration.startMigration();
        QTRY_VERIFY(done.isFinished());
        QCOMPARE(h.ops.log(), QStringList{});
        QCOMPARE(h.defaults.domain->stringForKey(AppMigration::lastVersionKey), std::optional(build));
    }

    // The rule compares the first three characters of each version as text. "21100" and "21199"
    // both give "211", so the sheet stays closed; "1" is a prefix of "105" and therefore sorts
    // before it.
    void whatsNewRule_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("opens");
        QTest::newRow("000 before 211") << u"00000"_qs << u"21100"_qs << true;
        QTest::newRow("same leading part") << u"21100"_qs << u"21199"_qs << false;
        QTest::newRow("999 after 105, as text") << u"9999"_qs << u"10500"_qs << false;
        QTest::newRow("+20 before 207") << u"+20700"_qs << u"20700"_qs << true;
        QTest::newRow("shorter text") << u"1"_qs << u"10500"_qs << true;
    }

    void whatsNewRule()
    {
        QFETCH(QString, last);
        QFETCH(QString, current);
        QFETCH(bool, opens);
        // The current version is the first argument, the reverse of the column order.
        QCOMPARE(AppMigration::shouldShowWhatsNew(current, last), opens);
    }

    void failingOrCancelledStepDoesNotStopTheRest()
    {
        QStringList ran;
        // The three steps end in an error, in a cancelled future that carries no result, and in
        // success. The third entry in ran shows that neither of the first two broke the chain.
        QMap<qint64, MigrationStep> steps{
            {1,
             [&ran] {
                 ran << u"1"_qs;
                 return QtFuture::makeReadyFuture(MigrationStepResult(tl::unexpected(u"broken"_qs)));
             }},
            {2,
             [&ran] {
                 ran << u"2"_qs;
                 QPromise<MigrationStepResult> dropped; // finishes cancelled when it goes away
                 return dropped.future();
             }},
            {3, immediateStep([&ran] { ran << u"3"_qs; })},
        };
        // The manager is a temporary, gone before the wait below begins, so the run cannot rely on
        // it staying alive.
        QFuture<void> done = MigrationManager(steps).startMigration(u"3"_qs, u"0"_qs);
        QTRY_VERIFY(done.isFinished());
        QCOMPARE(ran, (QStringList{u"1"_qs, u"2"_qs, u"3"_qs}));
    }

    void parseBuildNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::newRow("digits") << u"00000"_qs << std::optional<qint64>(0);
        QTest::newRow("plus") << u"+20700"_qs << std::optional<qint64>(20700);
        QTest::newRow("minus") << u"-5"_qs << std::optional<qint64>(-5);
        // The largest 64-bit value still parses; one more, in the next row, gives no value instead
        // of wrapping round.
        QTest::newRow("max") << u"9223372036854775807"_qs << std::optional<qint64>(9223372036854775807);
        QTest::newRow("overflow") << u"9223372036854775808"_qs << std::optional<qint64>();
        QTest::newRow("dot") << u"1.2.0"_qs << std::optional<qint64>();
        // Blanks are not trimmed, so a leading space makes the text no number.
        QTest::newRow("spaces") << u" 21100"_qs << std::optional<qint64>();
        QTest::newRow("sign only") << u"+"_qs << std::optional<qint64>();
        QTest::newRow("empty") << QString() << std::optional<qint64>();
    }

    void parseBuildNumber()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, expected);
        QCOMPARE(MigrationManager::parseBuildNumber(text), expected);
    }
};

QTEST_MAIN(TestMigration)
#include "test_migration.moc"
