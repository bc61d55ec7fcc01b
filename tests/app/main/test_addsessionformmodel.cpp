// The session form's state over the real store in a temporary folder and the real category and query
// services, on virtual time: loading in both modes, the guard against leaving unsaved changes, the computed
// texts and the warning under the rows.
#include "app/engine/FakeSessionMachine.h"
#include "app/settings/AppStateFixture.h"
#include "app/store/SessionStoreFixture.h"

#include "app/design/types/ToastManagable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/main/AddSessionFormModel.h"
#include "app/settings/Defaults.h"
#include "app/store/ActiveProjectIdRepository.h"
#include "app/store/AppGroup.h"
#include "app/store/MainActorSessionTaskCoreDataRepository.h"
#include "app/store/ProjectListDiskStorage.h"
#include "app/store/ProjectListSuiteRepository.h"
#include "app/store/ProjectRepository.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskCommandService.h"
#include "app/store/SessionTaskQueryService.h"
#include "app/sync/types/EventDispatchable.h"
#include "app/sync/types/IdGeneretable.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// Noon in the test's fixed zone.
QDateTime noon()
{
    // Every time offset in the tables below counts in seconds from this instant, so -3600 means
    // 11:00 on 1 May 2024.
    return QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
}

// The fixture makes this the active category, so it is what an add form ends on when it is given
// no usable category of its own.
Project workCategory()
{
    return Project{u"W"_qs, u"Work"_qs, 1, ProjectStatus::active, ColorHash::two};
}
// Stored records belong to this category. It differs from the active one, so a form showing "R"
// must have taken it from the record or the initial data.
Project readCategory()
{
    return Project{u"R"_qs, u"Read"_qs, 2, ProjectStatus::active, ColorHash::three};
}

// Builds a fresh app state, record store and category folder for one test run and opens forms over
// them. The clock and scheduler of `app` are shared by the category service, the record
// repository, the machine and the form, so they all agree on what "now" is.
struct FormFixture
{
    FormFixture()
    {
        // Cleared before the app state is made, so that settings left by an earlier run do not
        // leak into this one.
        AppStateFixture::clearDefaults();
        app.make();
        AppGroup::setGroupURL(group.path());
        // Has to be set before the next statement, which passes `groupUserDefault()` on to the
        // shared category repository.
        AppGroup::setGroupUserDefault(std::make_shared<UserDefaults>(group.filePath(u"group.json"_qs)));
        AppGroup::setProjectsRepository(
            std::make_shared<ProjectListSuiteRepository>(u"KairuProjects"_qs, AppGroup::groupUserDefault()));
        // The categories are written to disk before the service is built on the same storage,
        // because the lookup of "W" below relies on them being there.
        auto storage = std::make_shared<ProjectListDiskStorage>(group.filePath(u"Categories"_qs));
        Project general = Project::makeDefault();
        general.order = 0;
        (void)storage->save({general, workCategory(), readCategory()});
        projects = std::make_unique<ProjectService>(
            std::make_shared<ProjectRepository>(storage), AppGroup::projectsRepository(),
            activeProjectIdRepository(), app.scheduler, Defaults::standard());
        // The lookup result is dereferenced without a check, so "W" must stay among the categories
        // saved above.
        projects->setActiveProject(*projects->getProjectFromProjectId(u"W"_qs));
        // The repository and the query service work on the same context, which is how a record
        // added through `store` becomes visible to the form.
        repo = std::make_unique<MainActorSessionTaskCoreDataRepository>(*store_.context, app.clock);
        query = std::make_unique<SessionTaskQueryService>(*repo, *projects, *store_.context);
    }
    // Tears things down from user to used: the form was given the query and category services, and
    // the query service was built on the repository and the category service.
    ~FormFixture()
    {
        form.reset();
        query.reset();
        repo.reset();
        projects.reset();
    }

    // A stored record from `start` to `end` seconds after noon.
    void store(const QString& id, qint64 start, qint64 end, const QString& name = u"Stored"_qs,
               SessionTaskType type = SessionTaskType::fullFocus, QList<SessionMeta> meta = {})
    {
        // Each record gets the note "Note" and category "R". For example, `store(id, -3600,
        // -1800)` gives an entry from 11:00 to 11:30.
        const SessionTaskStruct task{
            id, name, u"Note"_qs, noon().addSecs(start), noon().addSecs(end), type, u"R"_qs, std::move(meta)};
        // A failing QVERIFY returns from this helper only. The test is marked as failed, but its
        // body carries on without the record.
        QVERIFY(repo->add(task, u"v1"_qs));
        QVERIFY(store_.context->save());
    }

    // Opens a form in the given mode and returns a reference that stays valid until the next
    // `open` or the end of the fixture. `editedId` matters to edit forms and `initialData` to add
    // forms; the active category is passed in both modes.
    AddSessionFormModel& open(AddSessionFormType type, const QString& editedId = {},
                              std::optional<SessionTaskStruct> initialData = std::nullopt)
    {
        // Without this the new form would be constructed while the old one is still alive, since
        // the assignment below destroys the old one only afterwards.
        form.reset();
        form = std::make_unique<AddSessionFormModel>(
            AddSessionFormModel::Services{*query, commands, ids, *projects, *app.appState, machine, app.clock,
                                          app.scheduler, instr, toasts},
            editedId, type, std::move(initialData), std::nullopt, projects->activeProject());
        // No view exists here to report that it appeared, so the step is run by hand. Its
        // counterpart, `handleOnDisappear`, is left to the test that needs it.
        form->handleOnAppear();
        return *form;
    }

    // Asks the installed guard to leave; true when it let the step run.
    bool tryToLeave()
    {
        // The flag is read straight after the call, so only a step run synchronously counts as
        // leaving. The step refers to this local variable and is meaningful only during the call.
        bool left = false;
        app.appState->dismissSheetGuard()([&left] { left = true; });
        return left;
    }

    // Declared first because `machine` is initialised from its clock and scheduler. Members are
    // constructed in declaration order, so a member must stay below those its initialiser uses.
    AppStateFixture app{noon()};
    SessionStoreFixture store_;
    QTemporaryDir group;
    std::unique_ptr<ProjectService> projects;
    std::unique_ptr<MainActorSessionTaskCoreDataRepository> repo;
    std::unique_ptr<SessionTaskQueryService> query;
    // Numbering starts anew with each fixture, which lets a test expect "test-1" as the first id
    // handed out.
    SequentialIdGenerator ids;
    RecordingEventDispatcher dispatcher;
    // Takes `dispatcher` and `ids` from the members above; the form draws on the same id
    // generator.
    SessionTaskCommandService commands{dispatcher, ids};
    RecordingInstrumentation instr;
    RecordingToastManager toasts;
    FakeSessionMachine machine{app.clock, app.scheduler};
    std::unique_ptr<AddSessionFormModel> form;
};

using Edit = std::function<void(AddSessionFormModel&)>;

} // namespace

// Tests that need a form build their own FormFixture inside the body, so each data row starts with
// an empty store, untouched categories and a clock at noon.
class TestAddSessionFormModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other tests and makes local time equal to the UTC used by `noon()`. The
    // rows about midnight depend on the two agreeing on where the day begins.
    void initTestCase() { qputenv("TZ", "UTC"); }
    void anAddFormStartsFromNowOrItsInitialData_data();
    void anAddFormStartsFromNowOrItsInitialData();
    void anEditFormLoadsTheStoredRecord();
    void anEditFormOfAMissingRecordStaysUnloaded();
    void theGuardAsksOnlyAfterAChange_data();
    void theGuardAsksOnlyAfterAChange();
    void theClosestSessionEndsByTheStartPlusTenSeconds_data();
    void theClosestSessionEndsByTheStartPlusTenSeconds();
    void textsFollowTypeAndVariant_data();
    void textsFollowTypeAndVariant();
    void theFooterShowsTheFirstWarningByPriority_data();
    void theFooterShowsTheFirstWarningByPriority();
    void createMorePlacesTheNextEntryBehindTheClosestSession_data();
    void createMorePlacesTheNextEntryBehindTheClosestSession();
    void alertTypesRoundTripTheirRawValues();
    void eachFormEditsItsOwnDates();
};

void TestAddSessionFormModel::anAddFormStartsFromNowOrItsInitialData_data()
{
    QTest::addColumn<std::optional<SessionTaskStruct>>("initial");
    QTest::addColumn<qint64>("sessionMinutes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("startSecond"); // after noon
    QTest::addColumn<qint64>("endSecond");
    QTest::addColumn<QString>("categoryId");

    // A one-hour entry from 10:00 to 11:00. Its id, notes and kind are values the form must not
    // take over, while name, dates and category should arrive.
    const SessionTaskStruct data{u"ignored"_qs,
                                 u"Draft"_qs,
                                 u"Ignored notes"_qs,
                                 noon().addSecs(-7200),
                                 noon().addSecs(-3600),
                                 SessionTaskType::rest,
                                 u"R"_qs,
                                 {}};
    SessionTaskStruct gone = data;
    // No stored category has this id, so the form has to choose another one.
    gone.projectId = u"deleted"_qs;
    // Without data the form ends now and starts one session length earlier: 25 min is 1500 s,
    // giving 11:35 to 12:00.
    QTest::newRow("no data, 25 min") << std::optional<SessionTaskStruct>() << qint64(25) << QString()
                                     << qint64(-1500) << qint64(0) << u"W"_qs;
    QTest::newRow("no data, 50 min") << std::optional<SessionTaskStruct>() << qint64(50) << QString()
                                     << qint64(-3000) << qint64(0) << u"W"_qs;
    QTest::newRow("initial data") << std::optional<SessionTaskStruct>(data) << qint64(25) << u"Draft"_qs
                                  << qint64(-7200) << qint64(-3600) << u"R"_qs;
    QTest::newRow("deleted category falls back to the active one")
        << std::optional<SessionTaskStruct>(gone) << qint64(25) << u"Draft"_qs << qint64(-7200)
        << qint64(-3600) << u"W"_qs;
}

void TestAddSessionFormModel::anAddFormStartsFromNowOrItsInitialData()
{
    QFETCH(std::optional<SessionTaskStruct>, initial);
    QFETCH(qint64, sessionMinutes);
    QFETCH(QString, name);
    QFETCH(qint64, startSecond);
    QFETCH(qint64, endSecond);
    QFETCH(QString, categoryId);

    FormFixture f;
    // Set before the form is opened, because the expected start is derived from this length.
    f.machine.sessionDurationMinutes = sessionMinutes;
    // Differs from the `rest` kind of the initial data, so the check on the kind below can tell
    // which source was used.
    f.app.appState->setUserSelectedDefaultMood(SessionTaskType::partialFocus);
    AddSessionFormModel& form = f.open(AddSessionFormType::add, {}, initial);

    QCOMPARE(form.name, name);
    QCOMPARE(form.model().startDate(), noon().addSecs(startSecond));
    QCOMPARE(form.model().endDate(), noon().addSecs(endSecond));
    QCOMPARE(form.selectedProject.id, categoryId);
    QVERIFY(form.sessionTaskType == SessionTaskType::partialFocus); // never the initial data's kind
    QVERIFY(form.notes.isEmpty());
    // Stays on Session even in the rows whose initial data is a break.
    QCOMPARE(form.addVariant, AddSessionFormModel::AddVariant::Session);
    // The first generated id, not the "ignored" id carried by the initial data.
    QCOMPARE(form.originalTask.id, u"test-1"_qs);
    QVERIFY(!form.hasUnsavedChanges());
}

void TestAddSessionFormModel::anEditFormLoadsTheStoredRecord()
{
    FormFixture f;
    // The name holds markup and a placeholder to show that it reaches the form's field literally.
    // The pause from 11:10 to 11:15 lies inside the entry, which runs from 11:00 to 11:30.
    f.store(u"b1"_qs, -3600, -1800, u"<b>Walk</b> %1"_qs, SessionTaskType::rest,
            {pause("2024-05-01T11:10:00Z", "2024-05-01T11:15:00Z")});
    AddSessionFormModel& form = f.open(AddSessionFormType::edit, u"b1"_qs);

    QVERIFY(form.editDataLoaded);
    QCOMPARE(form.name, u"<b>Walk</b> %1"_qs);
    QCOMPARE(form.notes, u"Note"_qs);
    // The variant is derived from the stored kind: a `rest` record opens as a break, and the title
    // checked at the end follows from that.
    QCOMPARE(form.addVariant, AddSessionFormModel::AddVariant::Rest);
    QCOMPARE(form.selectedProject.id, u"R"_qs);
    QCOMPARE(form.model().startDate(), noon().addSecs(-3600));
    QCOMPARE(form.model().endDate(), noon().addSecs(-1800));
    QCOMPARE(form.pauses.size(), 1);
    QCOMPARE(form.pauses.first().first, at("2024-05-01T11:10:00Z"));
    QCOMPARE(form.originalTask.id, u"b1"_qs);
    QVERIFY(!form.nearestSessionStruct);
    // Loading fills many fields, yet it must not count as an edit by the user.
    QVERIFY(!form.hasUnsavedChanges());
    QCOMPARE(form.title(), u"$edit_break"_qs);
}

void TestAddSessionFormModel::anEditFormOfAMissingRecordStaysUnloaded()
{
    FormFixture f;
    // The store is empty, so the id matches nothing. The form still opens, with its fields blank
    // and the loaded flag false.
    AddSessionFormModel& form = f.open(AddSessionFormType::edit, u"gone"_qs);
    QVERIFY(!form.editDataLoaded);
    QVERIFY(form.name.isEmpty());
}

void TestAddSessionFormModel::theGuardAsksOnlyAfterAChange_data()
{
    QTest::addColumn<bool>("edit");
    // Each row alters at most one field, so a field dropped from the comparison makes exactly its
    // own row fail.
    QTest::addColumn<Edit>("change");
    QTest::addColumn<bool>("asks");

    const Edit none = [](AddSessionFormModel&) {};
    QTest::newRow("add untouched") << false << none << false;
    QTest::newRow("edit untouched") << true << none << false;
    QTest::newRow("add intention") << false << Edit([](AddSessionFormModel& m) { m.name = u"x"_qs; }) << true;
    QTest::newRow("edit notes") << true << Edit([](AddSessionFormModel& m) { m.notes = u"y"_qs; }) << true;
    QTest::newRow("edit start") << true << Edit([](AddSessionFormModel& m) {
        m.model().setStartDate(m.model().startDate().addSecs(60));
    }) << true;
    QTest::newRow("edit mood") << true << Edit([](AddSessionFormModel& m) {
        m.sessionTaskType = SessionTaskType::endEarly;
    }) << true;
    // The stored record is in "R", so switching to "W" is a real change.
    QTest::newRow("edit category") << true
                                   << Edit([](AddSessionFormModel& m) { m.selectedProject = workCategory(); })
                                   << true;
    QTest::newRow("edit pause") << true << Edit([](AddSessionFormModel& m) {
        m.pauses.append({m.model().startDate(), m.model().startDate().addSecs(60)});
    }) << true;
}

void TestAddSessionFormModel::theGuardAsksOnlyAfterAChange()
{
    QFETCH(bool, edit);
    QFETCH(Edit, change);
    QFETCH(bool, asks);

    FormFixture f;
    // Stored for the add rows too, where it is merely an earlier entry: it ends at 11:30, before
    // the form's start at 11:35.
    f.store(u"s1"_qs, -3600, -1800);
    AddSessionFormModel& form =
        edit ? f.open(AddSessionFormType::edit, u"s1"_qs) : f.open(AddSessionFormType::add);
    change(form);

    // When the guard asks, it must hold the step back; otherwise it runs it at once and raises no
    // alert.
    QCOMPARE(f.tryToLeave(), !asks);
    QCOMPARE(form.alertType.has_value(), asks);
    if (asks)
        QCOMPARE(*form.alertType, EditSessionAlertType::dataHasChanged);

    // The change is still unsaved here, so being able to leave afterwards shows that the form's
    // guard was removed, not that it was satisfied.
    form.handleOnDisappear();
    QVERIFY(f.tryToLeave()); // the default guard leaves at once
}

void TestAddSessionFormModel::theClosestSessionEndsByTheStartPlusTenSeconds_data()
{
    QTest::addColumn<qint64>("storedEnd"); // seconds after the form's start (noon - 1500)
    QTest::addColumn<bool>("rest");
    QTest::addColumn<bool>("found");

    // The bound is inclusive: the form starts at 11:35:00, so an entry ending at 11:35:10 still
    // counts and one ending at 11:35:11 does not.
    QTest::newRow("ends 10 s after the start") << qint64(10) << false << true;
    QTest::newRow("ends 11 s after the start") << qint64(11) << false << false;
    QTest::newRow("a break ends before the start") << qint64(-60) << true << true;
    // From the form's start back to midnight is 43200 - 1500 = 41700 s. One second more puts the
    // end at 23:59:59 on the previous day, which is out of reach.
    QTest::newRow("ended before midnight") << qint64(-(12 * 3600 - 1500) - 1) << false << false;
    QTest::newRow("ended at midnight") << qint64(-(12 * 3600 - 1500)) << false << true;
}

void TestAddSessionFormModel::theClosestSessionEndsByTheStartPlusTenSeconds()
{
    QFETCH(qint64, storedEnd);
    QFETCH(bool, rest);
    QFETCH(bool, found);

    FormFixture f;
    // Converts from the form's start to noon: a `storedEnd` of 10 becomes -1490, which is
    // 11:35:10.
    const qint64 end = -1500 + storedEnd;
    // Each record lasts ten minutes. The one ending at midnight therefore starts at 23:50 the day
    // before and is still found, so the day limit applies to the end and not to the start.
    f.store(u"near"_qs, end - 600, end, u"Near"_qs,
            rest ? SessionTaskType::rest : SessionTaskType::fullFocus);
    AddSessionFormModel& form = f.open(AddSessionFormType::add);

    QCOMPARE(form.nearestSessionStruct.has_value(), found);
    if (found)
        QCOMPARE(form.nearestSessionStruct->id, u"near"_qs);
}

void TestAddSessionFormModel::textsFollowTypeAndVariant_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("rest");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("button");

    QTest::newRow("add session") << false << false << u"$add_session"_qs << u"$save"_qs;
    QTest::newRow("add break") << false << true << u"$add_break"_qs << u"$save"_qs;
    QTest::newRow("edit session") << true << false << u"$edit_session"_qs << u"$save_changes"_qs;
    QTest::newRow("edit break") << true << true << u"$edit_break"_qs << u"$save_changes"_qs;
}

void TestAddSessionFormModel::textsFollowTypeAndVariant()
{
    QFETCH(bool, edit);
    QFETCH(bool, rest);
    QFETCH(QString, title);
    QFETCH(QString, button);

    FormFixture f;
    f.store(u"s1"_qs, -3600, -1800);
    AddSessionFormModel& form =
        edit ? f.open(AddSessionFormType::edit, u"s1"_qs) : f.open(AddSessionFormType::add);
    // Set directly on the form, while the stored record is a focus session. The title must follow
    // the variant chosen now, and the button text only the form's type.
    form.addVariant = rest ? AddSessionFormModel::AddVariant::Rest : AddSessionFormModel::AddVariant::Session;
    QCOMPARE(form.title(), title);
    QCOMPARE(form.primaryButtonText(), button);
}

void TestAddSessionFormModel::theFooterShowsTheFirstWarningByPriority_data()
{
    // The form runs from `start` to `end` seconds after noon; "own" is the edited record, "other" another.
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<bool>("pauseOutside");
    QTest::addColumn<bool>("otherOverlaps");
    QTest::addColumn<SessionFormFooter>("footer");

    // A default-constructed footer stands for no warning.
    const SessionFormFooter none;
    const SessionFormFooter pause{SessionFormFooter::Kind::pauseOutsideBound, {}};
    // The name stays empty in the table because it depends on a stored record; the test fills it
    // in before comparing.
    const SessionFormFooter overlap{SessionFormFooter::Kind::overlap, {}};
    const SessionFormFooter future{SessionFormFooter::Kind::futureStart, {}};
    // The edited record covers the same time as the form and must not be reported as overlapping
    // itself.
    QTest::newRow("own record only") << qint64(-3600) << qint64(-1800) << false << false << none;
    QTest::newRow("pause wins over overlap") << qint64(-3600) << qint64(-1800) << true << true << pause;
    QTest::newRow("overlap names the other record")
        << qint64(-3600) << qint64(-1800) << false << true << overlap;
    QTest::newRow("start one minute ahead") << qint64(60) << qint64(1800) << false << false << future;
    // The comparison with now is strict: a start at 12:00:00 is not in the future, while 12:01:00
    // in the row above is.
    QTest::newRow("start exactly now") << qint64(0) << qint64(1800) << false << false << none;
    QTest::newRow("overlap wins over future start") << qint64(60) << qint64(1800) << false << true << overlap;
}

void TestAddSessionFormModel::theFooterShowsTheFirstWarningByPriority()
{
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(bool, pauseOutside);
    QFETCH(bool, otherOverlaps);
    QFETCH(SessionFormFooter, footer);

    FormFixture f;
    f.store(u"own"_qs, start, end);
    // Lies five minutes inside the form's span at both ends. For a form from 11:00 to 11:30 it
    // runs from 11:05 to 11:25.
    if (otherOverlaps)
        f.store(u"other"_qs, start + 300, end - 300, u"<i>Other</i> %1"_qs);
    AddSessionFormModel& form = f.open(AddSessionFormType::edit, u"own"_qs);
    QVERIFY(form.editDataLoaded);
    // The pause begins with the entry and ends two seconds after it, so only its end breaks the
    // bound.
    if (pauseOutside)
        form.pauses = {{form.model().startDate(), form.model().endDate().addSecs(2)}};

    // Checked apart from the footer, which shows a single warning and so cannot reveal each
    // condition separately.
    QCOMPARE(form.hasPauseOutsideBound(), pauseOutside);
    if (footer.kind == SessionFormFooter::Kind::overlap) {
        // The other record's name as the app displays it, markup and placeholders left alone.
        footer.overlapName = f.query->get(u"other"_qs)->displayedName();
        // Checks the expected text itself, because comparing two names altered in the same way
        // would still succeed.
        QVERIFY(footer.overlapName.contains(u"<i>Other</i> %1"_qs));
    }
    QCOMPARE(form.footer(), footer);
}

void TestAddSessionFormModel::createMorePlacesTheNextEntryBehindTheClosestSession_data()
{
    // The form runs from 1540 s before noon to noon (25 min 40 s); the entry just added is stored over it.
    QTest::addColumn<std::optional<qint64>>("earlierEnd"); // another record's end, after noon
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");

    // The closest entry ends at -2000, so the next one starts a second later at -1999. The length
    // of 25 min 40 s is cut to 25 whole minutes, giving an end at -499.
    QTest::newRow("behind the closest, whole minutes")
        << std::optional<qint64>(-2000) << qint64(-1999) << qint64(-1999 + 25 * 60);
    // With nothing to move behind, the odd 40 s are kept as well. The entry just added ends at
    // noon, far past the form's start plus ten seconds, so it is not taken as the closest.
    QTest::newRow("no closest: dates stay") << std::optional<qint64>() << qint64(-1540) << qint64(0);
    // The limit is -1540 + 10 = -1530, so this entry just qualifies. The next start, -1529, is
    // then later than the old one.
    QTest::newRow("one ending at the start + 10 s")
        << std::optional<qint64>(-1530) << qint64(-1529) << qint64(-1529 + 25 * 60);
}

void TestAddSessionFormModel::createMorePlacesTheNextEntryBehindTheClosestSession()
{
    QFETCH(std::optional<qint64>, earlierEnd);
    QFETCH(qint64, start);
    QFETCH(qint64, end);

    FormFixture f;
    if (earlierEnd)
        f.store(u"earlier"_qs, *earlierEnd - 600, *earlierEnd);
    AddSessionFormModel& form = f.open(AddSessionFormType::add);
    // Replaces the default span of exactly 25 minutes, which would not show whether the length is
    // cut to whole minutes.
    form.model().setStartDate(noon().addSecs(-1540));
    form.model().setEndDate(noon());
    // Stored after the form was opened, as a submitted entry would be, so the form has to look at
    // the store again to take it into account.
    f.store(u"just-added"_qs, -1540, 0);
    form.name = u"Write"_qs;
    form.notes = u"Notes"_qs;
    form.pauses = {{noon().addSecs(-600), noon().addSecs(-300)}};
    // Category, variant and the switch below get values other than the defaults, so that keeping
    // them can be told apart from resetting them.
    form.selectedProject = readCategory();
    form.addVariant = AddSessionFormModel::AddVariant::Rest;
    form.createMore = true;

    // Prepares the form for another entry: name, notes and pauses are emptied, while category,
    // variant and the switch survive.
    form.onCreateMoreSubmitted();

    QCOMPARE(form.model().startDate(), noon().addSecs(start));
    QCOMPARE(form.model().endDate(), noon().addSecs(end));
    QVERIFY(form.name.isEmpty());
    QVERIFY(form.notes.isEmpty());
    QVERIFY(form.pauses.isEmpty());
    QCOMPARE(form.selectedProject.id, u"R"_qs);
    QCOMPARE(form.addVariant, AddSessionFormModel::AddVariant::Rest);
    QVERIFY(form.createMore);
    // After the move the earlier entry ends one second before the new start, so it is still the
    // closest one.
    QCOMPARE(form.nearestSessionStruct.has_value(), earlierEnd.has_value());
}

void TestAddSessionFormModel::alertTypesRoundTripTheirRawValues()
{
    for (EditSessionAlertType type :
         {EditSessionAlertType::deleteSession, EditSessionAlertType::dataHasChanged})
        QCOMPARE(editSessionAlertTypeFromRawValue(rawValue(type)), std::optional<EditSessionAlertType>(type));
    QCOMPARE(rawValue(EditSessionAlertType::deleteSession), u"deleteSession"_qs);
    // Matching is case-sensitive, and an unknown text gives an empty result instead of some
    // default type.
    QVERIFY(!editSessionAlertTypeFromRawValue(u"DeleteSession"_qs));
}

void TestAddSessionFormModel::eachFormEditsItsOwnDates()
{
    FormFixture f;
    AddSessionFormModel& form = f.open(AddSessionFormType::add);
    const QDateTime formStart = form.model().startDate();
    // A second date model on the same clock and scheduler as the form's. Its dates lie on the
    // previous day, so any leak into the form would be plain to see.
    DatePickerModel reflection(f.app.clock, f.app.scheduler);
    reflection.setStartDate(noon().addSecs(-86400));
    reflection.setEndDate(noon().addSecs(-80000));
    // Moves virtual time on before the check, so that work either model has scheduled within these
    // 20 ms gets its chance to run.
    f.app.scheduler.advance(std::chrono::milliseconds(20));
    QCOMPARE(form.model().startDate(), formStart);
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestAddSessionFormModel)
#include "test_addsessionformmodel.moc"
