/*
 * Checks the presets of AppSettingTemplate, each made of a local part and a synced part. The
 * synced part is passed to replaceSyncedSetting() together with a recording repository, which
 * turns the two profiles it is handed into a change dictionary. The tests then look at the keys
 * and values of that dictionary and apply it to another profile. The presets are shared objects
 * that a caller can change through the returned reference, so a test that changes one also puts it
 * back.
 */
#include "app/model/diff/Diffable.h"
#include "app/settings/profile/AppSettingTemplate.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/sync/types/EventControllerRepositable.h"

#include <QTest>

using namespace kairu;

namespace {

// Keeps the profile edits as the event log would build them: the change of the new profile from the old.
class RecordingEventControllerRepository final : public NullEventControllerRepository
{
public:
    void updateProfile(const Profile& newProfile, const Profile& originalProfile) override
    {
        // The new profile comes first here too; swapping the two would record the old values as
        // the change.
        edits.append(diffed(newProfile, originalProfile));
    }
    // Kept in call order, so first() is the edit of the first call.
    QList<ChangeDictionary> edits;
};

// An edit without a "setting" entry falls back to a null value, whose toObject() is empty, so the
// result is an empty list and not a failure.
QStringList settingKeys(const ChangeDictionary& edit)
{
    QStringList keys = edit.value("setting").value_or(QJsonValue()).toObject().keys();
    keys.sort();
    return keys;
}

} // namespace

// Qt Test runs the private slots as tests, and syncedEdit() once for each row that
// syncedEdit_data() adds.
class TestProfilePresets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void localParts()
    {
        const LocalSetting& standard = AppSettingTemplate::default_().localSetting;
        QVERIFY(standard == LocalSetting());
        QCOMPARE(standard.sessionWhiteNoise, QString("Clock Ticking.wav"));
        QCOMPARE(standard.breakEndWhiteNoise, QString("Gong.mp3"));

        // Changing one field of a copy and comparing the whole struct shows that this field is the
        // only local difference between the two presets.
        LocalSetting adhd = standard;
        adhd.keepWindowFloatingOnRest = true;
        QVERIFY(AppSettingTemplate::adhd().localSetting == adhd);

        const LocalSetting& timerOnly = AppSettingTemplate::timerOnly().localSetting;
        QVERIFY(!timerOnly.playBackgroundNoiseOnSession && timerOnly.disableAnimation &&
                !timerOnly.showReflectionOnTaskEnd && timerOnly.autoBreakMode &&
                !timerOnly.showWindowOnTopWhenTimerEnds && !timerOnly.keepWindowFloatingOnRest);
        QVERIFY(timerOnly.showSuggestionVariant == ShowSuggestionVariant::None);
        QVERIFY(timerOnly.whenMacGoesToSleepVariant == WhenMacGoesToSleepVariant::FinishSession);
        QCOMPARE(timerOnly.sessionWhiteNoiseVolume, 0.3f);
    }

    // The edit carries only what the preset changes against the built-in values.
    void syncedEdit_data()
    {
        QTest::addColumn<UserSettingOptional>("synced");
        QTest::addColumn<QStringList>("changedKeys");
        QTest::newRow("default") << AppSettingTemplate::default_().syncedSetting << QStringList();
        // The expected keys are written in alphabetical order because settingKeys() sorts what it
        // returns.
        QTest::newRow("adhd") << AppSettingTemplate::adhd().syncedSetting
                              << QStringList{"enable_session_presence", "total_breath"};
        QTest::newRow("timerOnly") << AppSettingTemplate::timerOnly().syncedSetting
                                   << QStringList{"enable_break_end_overflow",
                                                  "enable_ending_soon_notification",
                                                  "enable_session_end_overflow",
                                                  "enable_session_pause_overflow", "total_breath"};
    }
    void syncedEdit()
    {
        QFETCH(UserSettingOptional, synced);
        QFETCH(QStringList, changedKeys);
        RecordingEventControllerRepository events;
        replaceSyncedSetting(synced, events);
        // One update is sent even for the default preset, whose edit holds no setting keys.
        QCOMPARE(events.edits.size(), 1);
        const ChangeDictionary& edit = events.edits.first();
        QCOMPARE(settingKeys(edit), changedKeys);
        if (!changedKeys.isEmpty())
            QCOMPARE(edit.value("id"), std::optional(QJsonValue("__DEFAULT__")));

        // Laid over a default profile the user changed, the edit keeps the user's own session length.
        Profile stored = SettingModelContainer::DEFAULT_PROFILE();
        stored.setting.sessionDuration = 50;
        const Profile applied = kairu::apply(stored, edit);
        QCOMPARE(applied.setting.sessionDuration, std::optional<qint64>(50));
        // Where the edit leaves a field out, as the default row does with total_breath, the value
        // comes from DEFAULT_PROFILE() and must still equal the preset's.
        QCOMPARE(applied.setting.totalBreath, synced.totalBreath);
        QCOMPARE(applied.setting.enableEndingSoonNotification, synced.enableEndingSoonNotification);

        // The same preset again gives the same edit.
        replaceSyncedSetting(synced, events);
        QCOMPARE(events.edits.last(), edit);
    }

    void timerOnlyValues()
    {
        RecordingEventControllerRepository events;
        replaceSyncedSetting(AppSettingTemplate::timerOnly().syncedSetting, events);
        const QJsonObject setting = events.edits.first().value("setting")->toObject();
        // Zero and false are real values, so the edit has to carry them and not treat them as
        // unset.
        QCOMPARE(setting.value("total_breath"), QJsonValue(0));
        QCOMPARE(setting.value("enable_ending_soon_notification"), QJsonValue(false));
    }

    void json()
    {
        const AppSettingTemplate& preset = AppSettingTemplate::adhd();
        const QJsonObject object = encoder().encodeValue(preset)->toObject();
        QCOMPARE(object.keys(), (QStringList{"local_setting", "synced_setting"}));
        QVERIFY(*decoder().decodeValue<AppSettingTemplate>(object) == preset);
        // Both parts are required: with either one removed, decoding fails. Each round removes a
        // key from a fresh copy, so the other part is present.
        for (const QString& key : object.keys()) {
            QJsonObject missing = object;
            missing.remove(key);
            QVERIFY(!decoder().decodeValue<AppSettingTemplate>(missing).has_value());
        }
    }

    void presetsCanBeReplaced()
    {
        // This has to be a copy, as a reference would follow the change made below.
        const AppSettingTemplate before = AppSettingTemplate::adhd();
        AppSettingTemplate::adhd().syncedSetting.totalBreath = 5;
        QCOMPARE(AppSettingTemplate::adhd().syncedSetting.totalBreath, std::optional<qint64>(5));
        // adhdAppSetting() still gives 3 while the shared preset holds 5, so changing the preset
        // leaves the built-in values alone.
        QCOMPARE(adhdAppSetting().syncedSetting.totalBreath, std::optional<qint64>(3));
        AppSettingTemplate::adhd() = before;
    }
};

QTEST_GUILESS_MAIN(TestProfilePresets)
#include "test_profile_presets.moc"
