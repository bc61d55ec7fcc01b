/*
 * Applies whole setting presets to an AppState and checks both places a preset reaches: local
 * preferences, changed on the app state and stored, and the default profile, changed through an
 * edit sent to the event repository. A small fake app hands setAppSettings() the app state and a
 * repository that only records each edit as a difference. The tests compare the resulting
 * preferences and the names of the changed profile settings. The last test applies just the local
 * half, with sound names that must be refused.
 */
#include "AppStateFixture.h"

#include "app/model/diff/Diffable.h"
#include "app/notify/types/BackgroundNoiseAudioManager.h"
#include "app/notify/types/BackgroundNoiseRepositories.h"
#include "app/settings/profile/AppSettingTemplate.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/shell/types/AppSettingApplicable.h"
#include "app/sync/types/EventControllerRepositable.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// Keeps the profile edits as the event log would build them: the change of the new profile from the old.
class RecordingEventControllerRepository final : public NullEventControllerRepository
{
public:
    // The base class covers the rest of the interface. The new profile goes first into diffed(),
    // so the edit holds the new values.
    void updateProfile(const Profile& newProfile, const Profile& originalProfile) override
    {
        edits.append(diffed(newProfile, originalProfile));
    }
    // Kept in call order, which lets a test compare the first and second application by index.
    QList<ChangeDictionary> edits;
};

// The composition root as far as a preset reaches it.
class FakeApp final : public AppSettingApplicable
{
public:
    // Holds only a reference, so the app state must outlive this object; the tests create the
    // fixture first.
    explicit FakeApp(AppState& appState) : m_appState(appState) {}
    AppState* appState() override { return &m_appState; }
    EventControllerRepositable* eventControllerRepository() override { return &events; }

    // Owned here and public, so a test can read the edits after the preset was applied.
    RecordingEventControllerRepository events;

private:
    AppState& m_appState;
};

// Returns the sorted names of the profile settings in an edit. An edit without "setting" gives an
// empty list, because a null JSON value turns into an empty object.
QStringList settingKeys(const ChangeDictionary& edit)
{
    QStringList keys = edit.value("setting").value_or(QJsonValue()).toObject().keys();
    keys.sort();
    return keys;
}

} // namespace

class TestAppStatePresets : public QObject
{
    Q_OBJECT

    QTemporaryDir m_sounds;

    // Builds the same URL that loading gives for a shipped sound, so the two can be compared
    // directly.
    QUrl shipped(const QString& name) const { return QUrl::fromLocalFile(m_sounds.filePath(name)); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(AppStateFixture::installShippedSounds(m_sounds)); }

    void init() { AppStateFixture::clearDefaults(); }

    void timerOnlyOverwritesTheLocalPreferencesAndEditsTheDefaultProfile()
    {
        AppStateFixture f;
        AppState& state = f.make();
        // Rain is chosen because the preset's Clock Ticking is also the fallback; without it, an
        // untouched sound would look like a successful overwrite.
        state.setSessionWhiteNoise(shipped("Rain.mp3"));
        FakeApp app(state);

        setAppSettings(AppSettingTemplate::timerOnly(), app);

        QCOMPARE(state.playBackgroundNoiseOnSession(), false);
        QCOMPARE(state.sessionWhiteNoise(), shipped("Clock Ticking.wav"));
        QCOMPARE(state.restEndWhiteNoise(), shipped("Gong.mp3"));
        QCOMPARE(state.sessionWhiteNoiseVolume(), 0.3f);
        QCOMPARE(state.disableAnimation(), true);
        QVERIFY(state.showSuggestionVariant() == ShowSuggestionVariant::None);
        QCOMPARE(state.showReflectionOnTaskEnd(), false);
        QCOMPARE(state.autoBreakMode(), true);
        QVERIFY(state.whenMacGoesToSleepVariant() == WhenMacGoesToSleepVariant::FinishSession);
        QCOMPARE(state.showWindowOnTopWhenTimerEnds(), false);
        QCOMPARE(state.keepWindowFloatingOnRest(), false);
        // Written through, so the next launch starts from the preset.
        QCOMPARE(Defaults::standard()->object("disableAnimation"), QVariant(true));
        QCOMPARE(Defaults::standard()->object("showSuggestionVariant"), QVariant(QString("None")));

        QCOMPARE(app.events.edits.size(), 1);
        QCOMPARE(app.events.edits.first().value("id"), std::optional(QJsonValue("__DEFAULT__")));
        // The edit is a difference, so just the settings the preset changes in the default profile
        // are named here.
        QCOMPARE(
            settingKeys(app.events.edits.first()),
            (QStringList{"enable_break_end_overflow", "enable_ending_soon_notification",
                         "enable_session_end_overflow", "enable_session_pause_overflow", "total_breath"}));

        // Again: the same preferences and a second, identical edit.
        setAppSettings(AppSettingTemplate::timerOnly(), app);
        // The recorder applies nothing to the profile, so the second difference starts from the
        // same original and comes out equal.
        QCOMPARE(state.disableAnimation(), true);
        QCOMPARE(app.events.edits.size(), 2);
        QCOMPARE(app.events.edits.at(1), app.events.edits.at(0));
    }

    void adhdFloatsTheBreakWindowThroughItsSetter()
    {
        AppStateFixture f;
        AppState& state = f.make();
        FakeApp app(state);
        // Drops whatever building the state logged, so the "normal" counted below comes from
        // applying the preset.
        f.log.calls.clear();

        setAppSettings(AppSettingTemplate::adhd(), app);

        QCOMPARE(state.keepWindowFloatingOnRest(), true);
        // The preference's own reaction ran: the window level was applied again.
        QCOMPARE(f.log.count("normal"), 1);
        QCOMPARE(settingKeys(app.events.edits.first()),
                 (QStringList{"enable_session_presence", "total_breath"}));
    }

    // Only the app's own sounds can be chosen: any other name keeps the sound; the volume is set all the
    // same.
    void unshippedSoundKeepsTheCurrentOne_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("not shipped") << "Thunder.mp3";
        QTest::newRow("path piece") << "../Rain.mp3";
        // An empty name does not mean silence; it is treated like any unknown name.
        QTest::newRow("empty") << "";
    }

    void unshippedSoundKeepsTheCurrentOne()
    {
        QFETCH(QString, name);
        AppStateFixture f;
        AppState& state = f.make();
        // Differs from this preference's fallback, Ocean Waves, so keeping the current sound can
        // be told apart from resetting it.
        state.setRestWhiteNoise(shipped("Rain.mp3"));
        LocalSetting local = AppSettingTemplate::default_().localSetting;
        // The setting is called break here, but it lands in the app state's rest sound.
        local.breakWhiteNoise = name;
        local.breakWhiteNoiseVolume = 0.9f;

        // Takes only the local settings and the app state, so no profile edit is involved.
        replaceAppStateSetting(local, state);

        QCOMPARE(state.restWhiteNoise(), shipped("Rain.mp3"));
        // The stored name must survive too, or the next start would load another sound.
        QCOMPARE(BackgroundNoiseRepositories::breakWhiteNoiseRepository()->get(), QString("Rain.mp3"));
        QCOMPARE(state.breakWhiteNoiseVolume(), 0.9f);
        QCOMPARE(state.sessionWhiteNoise(), shipped("Clock Ticking.wav"));
    }
};

QTEST_GUILESS_MAIN(TestAppStatePresets)
#include "test_appstate_presets.moc"
