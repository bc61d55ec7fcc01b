/*
 * Exercises the preferences an AppState keeps in the standard defaults domain: what loads when
 * nothing is stored, what a setter stores, and which signals and window effects follow. A typical
 * test builds an AppState through the fixture, changes it, then compares the getter, the raw
 * stored object and the signal count. Calling f.make() again over the same domain plays the part
 * of a restart. Window and dock effects are read from the fixture's call log, and delays run on
 * its scheduler, so order and timing are exact. Two tables of accessors let the failure tests run
 * one body over several preferences.
 */
#include "AppStateFixture.h"

#include "app/notify/types/BackgroundNoiseAudioManager.h"
#include "app/settings/PrefKey.h"
#include "platform/defaults/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <limits>

using namespace kairu;
using namespace kairu::test;

namespace {

// Member pointers let one test body drive every volume. The key serves twice, to read the raw
// stored value and to match the start of the logged warning, so it must be the exact settings key.
struct VolumePreference
{
    const char* key;
    void (AppState::*set)(float);
    float (AppState::*get)() const;
    void (AppState::*changed)(float);
};

// Test rows carry only an index into this table, and the test body looks the entry up again.
const VolumePreference kVolumes[] = {
    {"sessionWhiteNoiseVolume", &AppState::setSessionWhiteNoiseVolume, &AppState::sessionWhiteNoiseVolume,
     &AppState::sessionWhiteNoiseVolumeChanged},
    {"sessionEndWhiteNoiseVolume", &AppState::setSessionEndWhiteNoiseVolume,
     &AppState::sessionEndWhiteNoiseVolume, &AppState::sessionEndWhiteNoiseVolumeChanged},
    {"breakWhiteNoiseVolume", &AppState::setBreakWhiteNoiseVolume, &AppState::breakWhiteNoiseVolume,
     &AppState::breakWhiteNoiseVolumeChanged},
    {"breakEndWhiteNoiseVolume", &AppState::setBreakEndWhiteNoiseVolume, &AppState::breakEndWhiteNoiseVolume,
     &AppState::breakEndWhiteNoiseVolumeChanged},
};

// A preference the app state writes straight into the settings, changed away from what is stored.
struct DirectWrite
{
    // Becomes the row name in the test output.
    const char* name;
    // QSignalSpy finds the signal by this text, so argument types need their full namespace as the
    // signal declares it. A mismatch leaves the spy invalid and its count at 0.
    const char* changed; // the signal, as SIGNAL() names it
    // Must produce a value different from the loaded one, otherwise finding the stored value
    // afterwards would prove nothing.
    std::function<void(AppState&)> change;
    // Returns text so that preferences of different types can share one comparison.
    std::function<QString(const AppState&)> read;
};

const DirectWrite kDirectWrites[] = {
    {"a Bool", SIGNAL(showTaskOnMenuBarChanged(bool)),
     [](AppState& s) { s.setShowTaskOnMenuBar(!s.showTaskOnMenuBar()); },
     [](const AppState& s) { return QString::number(s.showTaskOnMenuBar()); }},
    {"JSON data", SIGNAL(tutorialState2Changed(kairu::TutorialState)),
     [](AppState& s) {
         // The loaded map is empty, so read() gives an empty text before this change and "timer"
         // if the change were kept.
         s.setTutorialState2({{QStringLiteral("timer"), true}});
     },
     [](const AppState& s) { return QStringList(s.tutorialState2().keys()).join(u','); }},
    {"a date", SIGNAL(lastLongBreakDateChanged(QDateTime)),
     [](AppState& s) { s.setLastLongBreakDate(s.lastLongBreakDate().addDays(-3)); },
     [](const AppState& s) { return s.lastLongBreakDate().toString(Qt::ISODate); }},
    {"a variant text", SIGNAL(showSuggestionVariantChanged(kairu::ShowSuggestionVariant)),
     [](AppState& s) { s.setShowSuggestionVariant(ShowSuggestionVariant::None); },
     [](const AppState& s) { return toString(s.showSuggestionVariant()); }},
};

} // namespace

// QtTest runs the private slots: initTestCase() once, init() before each test and each data row,
// and a slot ending in _data to fill the rows for the slot it is named after.
class TestAppStatePreferences : public QObject
{
    Q_OBJECT

private:
    // A member because expected URLs point into this folder during the whole run, and
    // QTemporaryDir deletes the folder when it is destroyed.
    QTemporaryDir m_sounds;

private Q_SLOTS:
    // A failure here makes QtTest skip the tests, which could not find their sounds.
    void initTestCase() { QVERIFY(AppStateFixture::installShippedSounds(m_sounds)); }

    // The defaults domain is shared by the whole process, so without this a value stored by one
    // row would be loaded by the next.
    void init() { AppStateFixture::clearDefaults(); }

    void emptyDomainLoadsFallbacks()
    {
        AppStateFixture f;
        AppState& state = f.make();
        QCOMPARE(state.showCategoryOnMenuBar(), true);
        QCOMPARE(state.showTaskOnMenuBar(), false);
        QCOMPARE(state.automaticallyFocusOnIntentionFieldWhenChoosingCategory(), true);
        QCOMPARE(state.lastOpenTimestamp(), QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
        // 28'800 seconds is 8 hours, counted back from the fixture's clock and not from the real
        // time.
        QCOMPARE(state.lastLongBreakDate(), f.clock.now().addSecs(-28'800));
        QCOMPARE(state.defaultCalendarDurationMinute(), 5);
        QCOMPARE(state.breakEndWhiteNoiseVolume(), 0.5f);
        QCOMPARE(state.sessionWhiteNoiseVolume(), 0.3f);
        QCOMPARE(state.playBackgroundNoiseOnSession(), true);
        // Only the name is compared, because the folder is a temporary one that differs on each
        // run.
        QCOMPARE(state.sessionWhiteNoise().fileName(), QStringLiteral("Clock Ticking.wav"));
        QCOMPARE(state.restEndWhiteNoise().fileName(), QStringLiteral("Gong.mp3"));
        QVERIFY(state.userSelectedDefaultMood() == SessionTaskType::partialFocus);
        QVERIFY(state.showSuggestionVariant() == ShowSuggestionVariant::All);
        QVERIFY(state.whenMacGoesToSleepVariant() == WhenMacGoesToSleepVariant::DoNothing);
        QVERIFY(state.tutorialState2().isEmpty() && state.windowTrackers().isEmpty());
        QCOMPARE(state.showiOSDownloadPopup(), false);
        QCOMPARE(state.activeMenu(), MainMenuSelector::Main());
        QCOMPARE(state.doublePaneWorking(), MainMenuSelector::Scratchpad());
    }

    // Assigned through the property system, kept across a new object over the same domain.
    void preferenceSurvivesARestart_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("key");
        // The raw object expected in the settings, which may have another form than the property
        // value.
        QTest::addColumn<QVariant>("stored");
        // The property name doubles as the row name.
        const auto row = [](const char* property, QVariant value, const char* key, QVariant stored) {
            QTest::newRow(property) << QByteArray(property) << value << QString::fromUtf8(key) << stored;
        };
        row("askTwiceBeforeClosingApp", true, "askTwiceBeforeClosingApp", true);
        row("showCategoryOnMenuBar", false, "showCategoryOnMenuBar", false);
        row("showTotalFocusTimeTodayOnMenubar", false, "showTotalFocusTimeTodayOnMenubar", false);
        row("snapTimerMinuteOnDragChange", 15, "snapTimerMinuteOnDragChange", qint64(15));
        row("defaultCalendarDurationMinute", 45, "defaultCalendarDurationMinute", qint64(45));
        row("autoBreakMode", true, "autoBreakMode", true);
        row("showReflectionOnTaskEnd", true, "showReflectionOnTaskEnd", true);
        row("enableWindowTracker", true, "enableWindowTracker", true);
        row("keepWindowFloatingOnRest", true, "keepWindowFloatingOnRest", true);
        // The enum is wrapped with its own type for the property write, while the settings hold
        // its name as plain text.
        row("showSuggestionVariant", QVariant::fromValue(ShowSuggestionVariant::ActiveProject),
            "showSuggestionVariant", QStringLiteral("ActiveProject"));
        row("whenMacGoesToSleepVariant", QVariant::fromValue(WhenMacGoesToSleepVariant::FinishSession),
            "whenMacGoesToSleepVariant", QStringLiteral("FinishSession"));
        // Byte arrays in this column are JSON text, whereas the rows above are stored as native
        // values. 0.25 is exact in binary, so its text has no rounding digits.
        row("sessionEndWhiteNoiseVolume", 0.25f, "sessionEndWhiteNoiseVolume", QByteArray("0.25"));
        // The inner quotes belong to the stored value, since a JSON string carries them.
        row("userSelectedDefaultMood", QVariant::fromValue(SessionTaskType::fullFocus),
            "userSelectedDefaultMood", QByteArray("\"fullFocus\""));
        // The one row whose key differs from its property: "When" in the property, "After" in the
        // settings. Using the property name as the key would look in the wrong place.
        row("minimizeWindowWhenSessionStarts", true, "minimizeWindowAfterSessionStarts", QByteArray("true"));
        row("tutorialState2", QVariant::fromValue(TutorialState{{"intro", true}}), "tutorialState2",
            QByteArray(R"({"intro":true})"));
        row("defaultCalendarIdentifier", QVariant::fromValue(std::optional<QString>("work")),
            "defaultCalendarIdentifier", QStringLiteral("work"));
    }

    void preferenceSurvivesARestart()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        AppStateFixture f;
        AppState& first = f.make();
        // An unknown name gives index -1 and an invalid property, whose write() returns false, so
        // a misspelt row fails instead of passing unnoticed.
        const QMetaProperty meta =
            first.metaObject()->property(first.metaObject()->indexOfProperty(property));
        // Attached after loading, so only the write below is counted.
        QSignalSpy spy(&first, meta.notifySignal());
        QVERIFY(meta.write(&first, value));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(Defaults::standard()->object(key), stored);
        AppState& second = f.make();
        QVERIFY(meta.read(&second) == value);
    }

    // Setting the same value twice shows that the setter has no early return for an unchanged
    // value: the second call activates the dock and applies the policy again.
    void dockPreferenceRunsItsReactionEveryTime()
    {
        AppStateFixture f;
        AppState& state = f.make();
        state.setShowIconOnDock(false);
        state.setShowIconOnDock(false);
        QCOMPARE(f.log.calls, (QStringList{"activateDock", "accessory", "activateDock", "accessory"}));
        QCOMPARE(Defaults::standard()->object("showIconOnDock"), QVariant(false));
        // Each change brings the window forward 800 ms later.
        f.scheduler.advance(std::chrono::milliseconds(799));
        // Advancing by 799 and then 1 pins the delay from both sides. Both setter calls happened
        // at time zero and neither delayed call replaces the other, so two activations arrive
        // together at 800.
        QCOMPARE(f.log.count("activate"), 0);
        f.scheduler.advance(std::chrono::milliseconds(1));
        QCOMPARE(f.log.count("activate"), 2);
    }

    // With no dock running the choice is still stored, but no dock or window call follows. One
    // second is waited because that is past the 800 ms after which an activation would come.
    void noDockChangesNothing()
    {
        AppStateFixture f;
        f.dock->running = false;
        f.make().setShowIconOnDock(true);
        f.scheduler.advance(std::chrono::seconds(1));
        QVERIFY(f.log.calls.isEmpty());
        QCOMPARE(Defaults::standard()->object("showIconOnDock"), QVariant(true));
    }

    void calendarPreferences()
    {
        AppStateFixture f;
        AppState& state = f.make();
        state.setDefaultCalendarIdentifier(QStringLiteral("home"));
        state.setDefaultCalendarIdentifier(std::nullopt);
        // Setting nullopt removes the key altogether; an invalid QVariant means nothing is stored,
        // which differs from an empty text.
        QVERIFY(!Defaults::standard()->object("defaultCalendarIdentifier").isValid());
        // The setter takes 3 as it is and stores it, yet a fresh load gives 5, the same number an
        // empty domain gives. The lower limit therefore acts on loading and not on setting.
        state.setDefaultCalendarDurationMinute(3);
        QCOMPARE(state.defaultCalendarDurationMinute(), 3);
        QCOMPARE(Defaults::standard()->object("defaultCalendarDurationMinute"), QVariant(qint64(3)));
        QCOMPARE(f.make().defaultCalendarDurationMinute(), 5);
    }

    // The timestamp is stored as seconds in a floating-point number: 1500 ms becomes 1.5. Storing
    // whole seconds would lose the half.
    void lastOpenTimestampKeepsItsFraction()
    {
        AppStateFixture f;
        f.make().setLastOpenTimestamp(QDateTime::fromMSecsSinceEpoch(1500, Qt::UTC));
        QCOMPARE(Defaults::standard()->object("lastOpenTimestamp"), QVariant(1.5));
    }

    void soundStoresOnlyItsFileName()
    {
        AppStateFixture f;
        AppState& state = f.make();
        // The setter accepts a path outside the shipped folder; the folder part is dropped when
        // the value is stored.
        state.setSessionWhiteNoise(QUrl::fromLocalFile(QStringLiteral("/somewhere/else/Rain.mp3")));
        QCOMPARE(Defaults::standard()->object("sessionWhiteNoise"), QVariant(QByteArray("\"Rain.mp3\"")));
        // Loaded again, the name is found among the shipped sounds.
        QCOMPARE(f.make().sessionWhiteNoise(), QUrl::fromLocalFile(m_sounds.filePath("Rain.mp3")));
    }

    // "Ocean Waves.mp3" is the sound this preference falls back to, so it is the expected result
    // wherever the stored name is refused.
    void storedSoundNamesOnlyNameShippedSounds_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("shipped") << "Rain.mp3"
                                 << "Rain.mp3";
        // Only the first and last pieces between dots count, so "Rain.old.mp3" is looked up as
        // "Rain" with "mp3".
        QTest::newRow("middle pieces ignored") << "Rain.old.mp3"
                                               << "Rain.mp3";
        QTest::newRow("not shipped") << "Thunder.mp3"
                                     << "Ocean Waves.mp3";
        QTest::newRow("parent folder") << "../Rain.mp3"
                                       << "Ocean Waves.mp3";
        QTest::newRow("absolute path") << "/etc/passwd"
                                       << "Ocean Waves.mp3";
        // The doubled backslash is C++ escaping; the stored text is ..\Rain.mp3 with a single one.
        QTest::newRow("backslash") << "..\\Rain.mp3"
                                   << "Ocean Waves.mp3";
        QTest::newRow("only dots") << ".."
                                   << "Ocean Waves.mp3";
    }

    void storedSoundNamesOnlyNameShippedSounds()
    {
        QFETCH(QString, stored);
        QFETCH(QString, loaded);
        // A sound outside the shipped folder that a path could reach.
        QFile outside(QDir(m_sounds.path()).filePath("../Rain.mp3"));
        // Opening for writing creates the file. It has to exist for the parent folder row: falling
        // back then shows that the name was refused, and not merely that no file was there.
        QVERIFY(outside.open(QIODevice::WriteOnly));
        // Must be stored before f.make(), which builds the state that reads it.
        Defaults::standard()->setString("restWhiteNoise", stored);
        AppStateFixture f;
        QCOMPARE(f.make().restWhiteNoise(), QUrl::fromLocalFile(m_sounds.filePath(loaded)));
        outside.remove();
    }

    // Starts from the loaded value true, so the toggles go to false and back to true. Each one is
    // announced and written at once as JSON text.
    void toggleBackgroundNoiseTwice()
    {
        AppStateFixture f;
        AppState& state = f.make();
        QSignalSpy spy(&state, &AppState::playBackgroundNoiseOnSessionChanged);
        state.toggleBackgroundNoise();
        QCOMPARE(Defaults::standard()->object("playBackgroundNoiseOnSession"), QVariant(QByteArray("false")));
        state.toggleBackgroundNoise();
        QCOMPARE(state.playBackgroundNoiseOnSession(), true);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(Defaults::standard()->object("playBackgroundNoiseOnSession"), QVariant(QByteArray("true")));
    }

    // A negative volume is neither clamped nor rejected, on setting or on loading.
    void volumesAreNotLimited()
    {
        AppStateFixture f;
        AppState& state = f.make();
        state.setBreakWhiteNoiseVolume(-0.5f);
        QCOMPARE(Defaults::standard()->object("breakWhiteNoiseVolume"), QVariant(QByteArray("-0.5")));
        QCOMPARE(f.make().breakWhiteNoiseVolume(), -0.5f);
    }

    // Neither value can be written as a JSON number, the form in which volumes are stored. Two
    // rows for each of the 4 table entries make 8 rows.
    void unstorableVolumeKeepsTheStoredOne_data()
    {
        QTest::addColumn<int>("volume");
        QTest::addColumn<float>("unstorable");
        for (int i = 0; i < int(std::size(kVolumes)); ++i) {
            const QByteArray key(kVolumes[i].key);
            QTest::addRow("%s, not a number", key.constData())
                << i << std::numeric_limits<float>::quiet_NaN();
            QTest::addRow("%s, infinite", key.constData()) << i << -std::numeric_limits<float>::infinity();
        }
    }

    // The setting a restart would read is what the app keeps showing; the failure is logged once.
    void unstorableVolumeKeepsTheStoredOne()
    {
        QFETCH(int, volume);
        QFETCH(float, unstorable);
        const VolumePreference& p = kVolumes[volume];
        AppStateFixture f;
        AppState& state = f.make();
        (state.*p.set)(0.75f);
        // 0.75 is stored first so that there is a known value to return to, and it is kept raw to
        // show later that the refused write left it untouched.
        const QVariant stored = Defaults::standard()->object(QLatin1StringView(p.key));
        QCOMPARE(stored, QVariant(QByteArray("0.75")));

        // Created after the first set, whose own signal would otherwise make the count 3.
        QSignalSpy spy(&state, p.changed);
        // The expected warning is consumed once, and the test fails if it does not appear. The
        // pattern starts with the key, so a warning about another volume does not satisfy it.
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("^%1 not saved: ").arg(QLatin1StringView(p.key))));
        // The pattern matches any warning with text in it. The expected one is taken by
        // ignoreMessage() first, so a second copy or any other warning fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        (state.*p.set)(unstorable);
        QCOMPARE((state.*p.get)(), 0.75f);
        QCOMPARE(spy.count(), 2); // the attempt, then the stored value back
        // The last signal must carry the restored value, since a listener that uses the argument
        // would otherwise be left with the refused one.
        QCOMPARE(spy.last().first().toFloat(), 0.75f);
        QCOMPARE(Defaults::standard()->object(QLatin1StringView(p.key)), stored);
        QCOMPARE((f.make().*p.get)(), 0.75f);
    }

    void refusedDirectWriteKeepsTheStoredValue_data()
    {
        QTest::addColumn<int>("write");
        for (int i = 0; i < int(std::size(kDirectWrites)); ++i)
            QTest::newRow(kDirectWrites[i].name) << i;
    }

    // A value the settings refuse (here they cannot lock their file) is logged once, by them, and the app
    // keeps showing what a restart would read.
    void refusedDirectWriteKeepsTheStoredValue()
    {
        QFETCH(int, write);
        const DirectWrite& w = kDirectWrites[write];
        QTemporaryDir dir;
        const QString file = dir.filePath(u"defaults.json"_qs);
        // A directory is created at the path of the lock file, defaults.json.lock, so opening that
        // path as a file fails and every write to this domain is refused.
        QVERIFY(QDir().mkpath(file + u".lock"_qs));
        const auto standard = Defaults::standard();
        Defaults::setStandard(std::make_shared<UserDefaults>(file));
        // Runs even when a failed check returns early, so later tests get the shared domain back.
        // Being declared before the fixture, it runs after the fixture is gone.
        const auto restore = qScopeGuard([&standard] { Defaults::setStandard(standard); });
        // Has to follow setStandard(), so that the app state is built over the domain that cannot
        // be locked.
        AppStateFixture f;
        AppState& state = f.make();
        // The new domain is empty, so this is the fallback. For the Bool row it is "0"; the change
        // tries "1", and "0" must be shown again.
        const QString stored = w.read(state);

        QSignalSpy announced(&state, w.changed);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"lock file cannot be opened"_qs));
        QTest::failOnWarning(QRegularExpression(u"."_qs));
        w.change(state);
        QCOMPARE(w.read(state), stored);
        QCOMPARE(announced.count(), 2); // the change, then the stored value back
        // A new object finds nothing stored and arrives at the same fallback; the date row gets
        // there because both loads count back from the fixture's clock.
        QCOMPARE(w.read(f.make()), stored);
    }

    // A write the disk fails is kept in memory and written again; flush() reports the failure meanwhile.
    void directWriteTheDiskFailsIsKeptAndReported()
    {
        // Unlike a refused write, this one is not rolled back: the getter and the domain both show
        // the new value while flush() returns false.
        AppStateFixture f;
        AppState& state = f.make();
        const auto domain = Defaults::standard();
        // Clears anything still pending before the fault is set, so the failure below belongs to
        // the write under test.
        QVERIFY(domain->flush());
        // The hook is asked at each step of writing the file; a text makes that step fail and
        // nullopt lets it go on. Only the rename fails here.
        domain->setFaultHook([](privatefile::Step step) -> std::optional<QString> {
            return step == privatefile::Step::rename ? std::optional(u"injected: disk full"_qs)
                                                     : std::nullopt;
        });
        // The domain outlives this test, so the hook must come off even if a check returns early.
        const auto healed = qScopeGuard([&domain] { domain->setFaultHook({}); });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"injected: disk full"_qs));
        const bool before = state.showTaskOnMenuBar();
        state.setShowTaskOnMenuBar(!before);
        QVERIFY(!domain->flush());
        QCOMPARE(state.showTaskOnMenuBar(), !before);
        QCOMPARE(domain->boolForKey(PrefKey::showTaskOnMenuBar), !before);

        domain->setFaultHook({});
        // No setter is called again: the value held in memory is what reaches the file once the
        // fault is gone.
        QVERIFY(domain->flush());
        QCOMPARE(f.make().showTaskOnMenuBar(), !before);
    }

    // Loading leaves the popup off. Asking for it with nothing stored turns it on and stores true,
    // while a stored false wins over that, as the last check on the second object shows.
    void mobilePopupLoadsOnlyWhenAsked()
    {
        AppStateFixture f;
        AppState& state = f.make();
        state.getShowiOSDownloadPopup();
        QCOMPARE(state.showiOSDownloadPopup(), true);
        QCOMPARE(Defaults::standard()->object("showiOSDownloadPopup"), QVariant(QByteArray("true")));
        state.setShowiOSDownloadPopup(false);
        AppState& next = f.make();
        QCOMPARE(next.showiOSDownloadPopup(), false);
        next.getShowiOSDownloadPopup();
        QCOMPARE(next.showiOSDownloadPopup(), false);
    }

    void floatingPreferenceAppliesTheLevelBeforeStoring()
    {
        AppStateFixture f;
        AppState& state = f.make();
        QVariant storedWhenApplied;
        // Reads the settings from inside the change signal. An invalid value there proves that the
        // signal comes before the write.
        QObject::connect(&state, &AppState::keepWindowFloatingChanged,
                         [&] { storedWhenApplied = Defaults::standard()->object("keepWindowFloating"); });
        state.setKeepWindowFloating(true);
        QCOMPARE(f.log.calls, QStringList{"float"});
        QVERIFY(!storedWhenApplied.isValid());
        QCOMPARE(Defaults::standard()->object("keepWindowFloating"), QVariant(true));
        state.setKeepWindowFloating(false);
        QCOMPARE(f.log.calls, (QStringList{"float", "normal"}));
    }

    // The last three columns hold the log text each operation should leave, and an empty text
    // means no window call. The toggle does not flip anything in these rows: it gives "float" when
    // the window is always floating or minimized, and "normal" otherwise.
    void windowLevelDecisions_data()
    {
        QTest::addColumn<bool>("keepFloating");
        QTest::addColumn<bool>("keepFloatingOnRest");
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<QString>("onRest");
        QTest::addColumn<QString>("afterRest");
        QTest::addColumn<QString>("toggle");
        QTest::newRow("float on rest only") << false << true << false << "float"
                                            << "normal"
                                            << "normal";
        // A minimized window floats for the rest although both preferences are off, and its level
        // is left alone afterwards.
        QTest::newRow("minimized window") << false << false << true << "float"
                                          << ""
                                          << "float";
        QTest::newRow("always floating") << true << false << false << ""
                                         << ""
                                         << "float";
        QTest::newRow("never floating") << false << false << false << ""
                                        << "normal"
                                        << "normal";
    }

    void windowLevelDecisions()
    {
        QFETCH(bool, keepFloating);
        QFETCH(bool, keepFloatingOnRest);
        QFETCH(bool, minimized);
        QFETCH(QString, onRest);
        QFETCH(QString, afterRest);
        QFETCH(QString, toggle);
        // The preferences and the window state are all in place before the app state is built.
        Defaults::standard()->setBool("keepWindowFloating", keepFloating);
        Defaults::standard()->setBool("keepWindowFloatingOnRest", keepFloatingOnRest);
        AppStateFixture f;
        f.sessionWindowManager->state =
            minimized ? SessionWindowState::minimized : SessionWindowState::standard;
        AppState& state = f.make();
        // Clears the log first, so each result holds only its own operation's calls. Joining an
        // empty log gives the empty text used in the table.
        const auto run = [&](void (AppState::*operation)()) {
            f.log.calls.clear();
            (state.*operation)();
            return f.log.calls.join(',');
        };
        QCOMPARE(run(&AppState::handleFloatRestWindow), onRest);
        QCOMPARE(run(&AppState::handleHideRestWindow), afterRest);
        QCOMPARE(run(&AppState::handleToggleFloatingWindow), toggle);
    }

    // At start the window level is applied at once and the dock policy 100 ms later. No activation
    // follows within 2.1 seconds, unlike setShowIconOnDock(), which brings the window forward
    // after 800 ms.
    void initialPreferencesApplyWithoutFocus()
    {
        Defaults::standard()->setBool("showIconOnDock", true);
        AppStateFixture f;
        AppState& state = f.make();
        state.initializeUIPreference();
        QCOMPARE(f.log.calls, QStringList{"normal"});
        f.scheduler.advance(std::chrono::milliseconds(100));
        QCOMPARE(f.log.calls, (QStringList{"normal", "activateDock", "regular"}));
        f.scheduler.advance(std::chrono::seconds(2));
        QCOMPARE(f.log.count("activate"), 0);
    }

    // Expanding a view that is already expanded still emits the signal, so listeners hear every
    // call.
    void timerViewPublishesEveryCall()
    {
        AppStateFixture f;
        AppState& state = f.make();
        QSignalSpy spy(&state, &AppState::isTimerExpandedChanged);
        state.expandTimerView();
        state.expandTimerView();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(state.isTimerExpanded(), true);
        state.hideTimerView();
        QCOMPARE(state.isTimerExpanded(), false);
    }

    void sessionEngineForwarders()
    {
        AppStateFixture f;
        AppState& state = f.make();
        state.handleShowWindowOnTopWhenTimerEnds();
        state.setShowWindowOnTopWhenTimerEnds(true);
        state.handleShowWindowOnTopWhenTimerEnds();
        state.handleMinimizeWindow();
        // Two calls of the handler leave one "activate", because it acts only once the preference
        // is on.
        QCOMPARE(f.log.calls, (QStringList{"activate", "miniaturize"}));
        auto replacement = std::make_shared<FakeWindowManager>(f.log);
        state.setWindowManager(replacement);
        // The cast gives both sides of QCOMPARE the same pointer type, which it requires.
        QCOMPARE(state.windowManager(), std::shared_ptr<WindowManagable>(replacement));
    }
};

// Runs with a core application and no GUI. The .moc include below is needed because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestAppStatePreferences)
#include "test_appstate_preferences.moc"
