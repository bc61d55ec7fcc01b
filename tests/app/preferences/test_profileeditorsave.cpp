// Saving and deleting from the profile editor sheet over the real event log, profile store and app state in
// a temporary folder, including commits the store refuses.
#include "app/design/types/ToastManagable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/main/types/SheetType.h"
#include "app/model/Localization.h"
#include "app/preferences/ProfileEditorModel.h"
#include "app/sync/CommitFixture.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// Each test starts from one stored profile, opened in a sheet and loaded into a
// ProfileEditorModel, then edits the working copy and submits or deletes. The services() helper
// joins the fixture's app state with recorders for toasts and usage events, while the test picks
// the event dispatcher: the real repository to see the effect on log and store, or a recorder to
// inspect the event itself. Refused commits are produced by arming the fixture's fault injector
// just before the call and disarming it straight after.
Profile stored()
{
    Profile profile = CommitFixture::profile(u"a"_qs, u"Reading"_qs);
    // The blocker starts switched on so that blockerUsageEvents() has a value it can take back to
    // unset.
    profile.setting.enableBreakWebsiteBlocker = true;
    return profile;
}

// Gives a copy of the profile as the store holds it now, or nothing when the id is gone, which is
// how the delete tests tell the two outcomes apart.
std::optional<Profile> storedProfile(const CommitFixture& f, const QString& id)
{
    for (const Profile& profile : f.settingModelContainer->profiles())
        if (profile.id == id)
            return profile;
    return std::nullopt;
}

} // namespace

class TestProfileEditorSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTEST_MAIN creates the application object before the tests run, so instance() can be
    // dereferenced here.
    void initTestCase() { QVERIFY(installTranslations(*QCoreApplication::instance())); }
    void init()
    {
        m_f = std::make_unique<CommitFixture>();
        m_f->settingModelContainer->setProfiles({stored()});
        // The sheet is opened for real, so that a test can tell a save that closes it from a
        // refusal that leaves it open.
        m_f->appState.navigateToSheet(
            SheetType::profileDetail(std::make_shared<const Profile>(stored()), std::nullopt));
        m_model = std::make_unique<ProfileEditorModel>(stored(), std::nullopt);
        // The recorders are members of the test object and live through the whole run, unlike the
        // fixture and the model, so what an earlier test recorded must be cleared.
        m_instr.events.clear();
        m_mainToasts.clear();
        m_popUpToasts.clear();
    }
    void cleanup()
    {
        // The model goes before the fixture whose app state and repository it was used with, in
        // reverse order of creation.
        m_model.reset();
        m_f.reset();
    }
    void nothingToSave();
    void saveWritesTheChange();
    void saveSendsOneEditEventWithOnlyTheChange();
    void blockerUsageEvents_data();
    void blockerUsageEvents();
    void refusedSaveKeepsTheSheet();
    void deleteClosesTheSheetFirst();
    void refusedDeleteSaysWhy();

private:
    // Uses the current fixture, so it can be called only between init() and cleanup().
    ProfileEditorModel::Services services(EventDispatchable& events)
    {
        return {events, m_f->appState, m_instr, m_mainToasts, m_popUpToasts};
    }

    std::unique_ptr<CommitFixture> m_f;
    std::unique_ptr<ProfileEditorModel> m_model;
    RecordingInstrumentation m_instr;
    RecordingToastManager m_mainToasts;
    RecordingToastManager m_popUpToasts;
};

void TestProfileEditorSave::nothingToSave()
{
    const int logged = m_f->logSize();
    // With no edits the submit returns false, and it does so quietly: no event, no toast, and the
    // sheet stays.
    QVERIFY(!m_model->handleSubmit(services(m_f->repository)));
    QCOMPARE(m_f->logSize(), logged);
    QVERIFY(m_f->appState.sheet());
    QVERIFY(m_mainToasts.messages().isEmpty());
}

void TestProfileEditorSave::saveWritesTheChange()
{
    const int logged = m_f->logSize();
    m_model->workingProfile().setName(u"Reading list"_qs);
    QVERIFY(m_model->handleSubmit(services(m_f->repository)));
    QCOMPARE(m_f->logSize(), logged + 1);
    // The expected profile is the stored one with a new name, so the comparison also shows that
    // the other fields, such as the blocker setting, came through the save.
    Profile expected = stored();
    expected.name = u"Reading list"_qs;
    QCOMPARE(storedProfile(*m_f, u"a"_qs), std::optional<Profile>(expected));
    QVERIFY(!m_f->appState.sheet());
    // Success is told in the main window's toasts, because the sheet that made the change has
    // closed.
    QCOMPARE(m_mainToasts.messages().size(), 1);
    QCOMPARE(m_mainToasts.messages().first().message, DisplayText(u"$profile_updated"_qs));
    QCOMPARE(m_mainToasts.messages().first().title, std::nullopt);
    QVERIFY(m_popUpToasts.messages().isEmpty());
    QVERIFY(m_instr.events.isEmpty());
}

void TestProfileEditorSave::saveSendsOneEditEventWithOnlyTheChange()
{
    // The recorder takes the repository's place, so the event can be read as the editor sent it.
    RecordingEventDispatcher events;
    m_model->workingProfile().setName(u"Reading list"_qs);
    QVERIFY(m_model->handleSubmit(services(events)));
    QCOMPARE(events.events.size(), 1);
    const ProfileType* profile = events.events.first().profile();
    QVERIFY(profile);
    const auto* edit = profile->get<ProfileType::EditProfile>();
    QVERIFY(edit);
    QCOMPARE(edit->changes.size(), 1);
    const ChangeDictionary& change = edit->changes.first();
    QCOMPARE(change.value(u"name"_qs), std::optional<QJsonValue>(QJsonValue(u"Reading list"_qs)));
    // Fields that did not change must be absent from the dictionary, not sent with their old
    // values.
    QVERIFY(!change.contains(u"setting"_qs));
    QVERIFY(!change.contains(u"condition"_qs));
}

void TestProfileEditorSave::blockerUsageEvents_data()
{
    QTest::addColumn<bool>("sessionApp");    // the working value: unset → on
    QTest::addColumn<bool>("breakWebUnset"); // on → unset
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("unset to on sends") << true << false << QStringList{u"SetSessionAppBlocker true"_qs};
    // Returning a blocker to unset is still saved, but is not reported as usage.
    QTest::newRow("on to unset does not") << false << true << QStringList{};
    QTest::newRow("both") << true << true << QStringList{u"SetSessionAppBlocker true"_qs};
}

void TestProfileEditorSave::blockerUsageEvents()
{
    QFETCH(bool, sessionApp);
    QFETCH(bool, breakWebUnset);
    QFETCH(QStringList, sent);
    UserSettingOptional setting = stored().setting;
    if (sessionApp)
        setting.enableSessionAppBlocker = true;
    if (breakWebUnset)
        setting.enableBreakWebsiteBlocker.reset();
    m_model->workingProfile().setSetting(setting);
    QVERIFY(m_model->handleSubmit(services(m_f->repository)));
    QStringList tracked;
    // Joins name and value into one string, for example "SetSessionAppBlocker true", so that a row
    // can list its events as plain text.
    for (const auto& [name, properties] : m_instr.events)
        tracked << toString(name) + u' ' + properties.value(u"enabled"_qs).toString();
    QCOMPARE(tracked, sent);
    // The setting must reach the store in each row, including the one that sends no usage event.
    QCOMPARE(storedProfile(*m_f, u"a"_qs)->setting, setting);
}

void TestProfileEditorSave::refusedSaveKeepsTheSheet()
{
    m_model->workingProfile().setName(u"Reading list"_qs);
    UserSettingOptional setting = stored().setting;
    // Switching this blocker on would send a usage event if the save succeeded, which gives the
    // empty event list checked at the end its meaning.
    setting.enableSessionAppBlocker = true;
    m_model->workingProfile().setSetting(setting);
    const int logged = m_f->logSize();
    // Armed only now, after the fixture is set up and the log size is taken, so the fault hits the
    // commit made by handleSubmit().
    m_f->faults->failAt(1, {{StoreError::Kind::failed, u"disk full"_qs, 13}, false},
                        FaultInjector::Mode::fromThenOn);
    QVERIFY(!m_model->handleSubmit(services(m_f->repository)));
    m_f->faults->disarm();
    QCOMPARE(m_f->logSize(), logged);
    QCOMPARE(storedProfile(*m_f, u"a"_qs), std::optional<Profile>(stored()));
    QVERIFY(m_f->appState.sheet());
    QCOMPARE(m_model->workingProfile().profile().name, u"Reading list"_qs);
    // The edits are still pending after the refusal, so the user can submit them again.
    QVERIFY(m_model->hasChanges());
    // The sheet is still open, so the failure is shown in the pop-up's toasts and the main
    // window's stay empty.
    QCOMPARE(m_popUpToasts.messages().size(), 1);
    QVERIFY(!m_popUpToasts.messages().first().message.text().isEmpty());
    QVERIFY(m_mainToasts.messages().isEmpty());
    QVERIFY(m_instr.events.isEmpty());
}

void TestProfileEditorSave::deleteClosesTheSheetFirst()
{
    RecordingEventDispatcher events;
    // Notes whether the sheet is open at the moment of dispatch and then passes the event on;
    // looking after deleteProfile() returns could not show which came first.
    struct Order : EventDispatchable
    {
        Order(CommitFixture& f, RecordingEventDispatcher& events) : f(f), events(events) {}
        void dispatch(const EventObject& event) override
        {
            sheetOpenAtDispatch = f.appState.sheet().has_value();
            events.dispatch(event);
        }
        CommitFixture& f;
        RecordingEventDispatcher& events;
        // Starts as true, so the check below also fails if dispatch() is not called at all.
        bool sheetOpenAtDispatch = true;
    } order(*m_f, events);
    m_model->deleteProfile(services(order));
    QVERIFY(!order.sheetOpenAtDispatch);
    QCOMPARE(events.events.size(), 1);
    const auto* deleted = events.events.first().profile()->get<ProfileType::DeleteProfile>();
    QVERIFY(deleted);
    QCOMPARE(deleted->payload.ids, QStringList{u"a"_qs});
    QCOMPARE(m_mainToasts.messages().size(), 1);
    QCOMPARE(m_mainToasts.messages().first().message, DisplayText(u"$profile_deleted"_qs));

    // Over the real log the profile goes from the store.
    m_model->deleteProfile(services(m_f->repository));
    QVERIFY(!storedProfile(*m_f, u"a"_qs));
}

void TestProfileEditorSave::refusedDeleteSaysWhy()
{
    m_f->faults->failAt(1, {{StoreError::Kind::failed, u"disk full"_qs, 13}, false},
                        FaultInjector::Mode::fromThenOn);
    m_model->deleteProfile(services(m_f->repository));
    m_f->faults->disarm();
    QVERIFY(storedProfile(*m_f, u"a"_qs));
    // Unlike a refused save, a refused delete leaves the sheet closed, since it closes before the
    // event is dispatched. The reason therefore goes to the main window's toasts.
    QVERIFY(!m_f->appState.sheet());
    QCOMPARE(m_mainToasts.messages().size(), 1);
    QVERIFY(m_mainToasts.messages().first().message != DisplayText(u"$profile_deleted"_qs));
}

QTEST_MAIN(TestProfileEditorSave)
#include "test_profileeditorsave.moc"
