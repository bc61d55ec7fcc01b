// Two devices of one account change the same things while the other's changes are on their way, against the
// stand-in server over loopback: nothing the user recorded is lost, and nothing passes for saved that was
// not stored. Each test decides which request reaches the server and which reply is applied, and when.

#include "EventSamples.h"
#include "MediatorDevice.h"
#include "app/growth/types/Instrumentable.h"
#include "app/main/AddSessionFormModel.h"
#include "app/preferences/ProfileEditorModel.h"
#include "app/preferences/ProjectListModel.h"
#include "app/store/SessionTaskCommandService.h"
#include "app/store/SessionTaskQueryService.h"
#include "app/sync/PostSyncMetadata.h"
#include "server/ServerTestSupport.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;
namespace srv = kairu::server::test;

namespace {

const FaultInjector::Fault diskFull{{StoreError::Kind::failed, QStringLiteral("disk full"), 13}, false};

// Devices A and B of one signed-in account against the stand-in server.
struct TwoDevices
{
    TwoDevices()
    {
        for (MediatorDevice* device : {&a, &b})
            device->commit.defaults->setInteger(u"apiVersion"_qs, 1); // no old log to upload
    }

    QString tokenOf(const MediatorDevice& device) const
    {
        return server.devices.value(&device == &a ? 0 : 1).accessToken;
    }
    // The request `device` would send now, and the server's reply to it.
    std::optional<PostResponse> send(MediatorDevice& device)
    {
        device.signIn(tokenOf(device));
        const auto request = await(device.mediator.payloadToSendToServer());
        if (!request)
            return std::nullopt;
        auto reply = await(device.service.sync(*request));
        return reply ? std::optional<PostResponse>(*reply) : std::nullopt;
    }
    // One exchange: the request out, the reply applied.
    bool exchange(MediatorDevice& device)
    {
        const auto reply = send(device);
        if (!reply)
            return false;
        await(device.mediator.handleRemoteDataSuccess(*reply));
        CommitFixture::settle();
        return true;
    }
    // Both devices hear everything.
    bool exchangeAll() { return exchange(a) && exchange(b) && exchange(a); }
    // `category` added on A, made current there, and held by both.
    bool shareCurrentCategory(const Project& category)
    {
        if (!a.commit.repository.addProject(category))
            return false;
        a.commit.projectService->setActiveProject(category);
        return exchangeAll() && b.commit.categoryById(category.id);
    }

    srv::Fixture server{{u"ann@example.com"_qs, u"ann@example.com"_qs}};
    MediatorDevice a{server.harness.httpPort(), nullptr, u"DEVICE-A"_qs};
    MediatorDevice b{server.harness.httpPort(), nullptr, u"DEVICE-B"_qs};
};

// Every stored session as "name (category id)", sorted.
QStringList sessionsByName(CommitFixture& commit)
{
    QStringList out;
    for (const SessionTaskStruct& task : commit.sessions.getAll(std::nullopt))
        out << QStringLiteral("%1 (%2)").arg(task.name, task.projectId);
    out.sort();
    return out;
}

QStringList profileIds(const CommitFixture& commit)
{
    QStringList ids;
    for (const Profile& profile : commit.settingModelContainer->profiles())
        ids << profile.id;
    ids.sort();
    return ids;
}

// The ids of the timer statuses the session machine was handed, in order.
QStringList handedStatuses(const MediatorDevice& device)
{
    QStringList ids;
    for (const SessionEvent& event : device.machine.events)
        if (const auto* override = event.overrideStateParams())
            ids << override->status.id;
    return ids;
}

// A timer status of `device`, started now, under an id of its own clock.
bool startTimerOn(MediatorDevice& device, QString* id)
{
    SessionStatusPayload status = sampleStatusPayload();
    status.id = device.commit.eventController.generateId();
    status.actorId = device.commit.actorId;
    *id = status.id;
    return bool(device.commit.repository.handleEvent(
        EventObject::SessionStatus(SessionStatusType::StartSession(status))));
}

} // namespace

class TestConcurrentChanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A's current category is deleted on B. A session A ends afterwards is recorded work: it stays, under
    // the default category, on both devices; one A ended before the deletion goes with the category.
    void sessionsOfADeletedCategoryAreKept_data();
    void sessionsOfADeletedCategoryAreKept();
    // The category editor on A: a change the event log refuses (its category deleted on B, or the store
    // failing) leaves the editor open with a message, records no usage event and makes nothing current.
    void aRefusedCategoryChangeKeepsTheEditorOpen_data();
    void aRefusedCategoryChangeKeepsTheEditorOpen();
    // The profile editor on A saves a profile B deleted: once A has heard of the deletion the save is
    // refused with the sheet and its edits kept; saved before, the deletion still wins on both devices.
    void aProfileDeletedElsewhereIsNotSavedAsUpdated_data();
    void aProfileDeletedElsewhereIsNotSavedAsUpdated();
    // The default profile survives every road to its deletion.
    void theDefaultProfileIsNeverDeleted_data();
    void theDefaultProfileIsNeverDeleted();
    // A session edit on A meets a later edit of the same session from B (whose clock runs more than a day
    // ahead, so its edit stays the later one): what A's edit loses is said, and the form shows what is
    // stored.
    void aPartlyAppliedSessionEditIsTold_data();
    void aPartlyAppliedSessionEditIsTold();
    // Replies applied out of order never take the timer back to an older status.
    void aLateReplyNeverTakesTheTimerBack_data();
    void aLateReplyNeverTakesTheTimerBack();
    // Sign-out forgets the account's place in the log, also when a reply to it is still being applied.
    void signOutStartsTheNextAccountFromTheBeginning_data();
    void signOutStartsTheNextAccountFromTheBeginning();
};

void TestConcurrentChanges::sessionsOfADeletedCategoryAreKept_data()
{
    QTest::addColumn<bool>("heardFirst");  // A applied the deletion before its session ended
    QTest::addColumn<int>("aheadSeconds"); // A's clock ahead of B's (negative: behind) when the session ends
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("deletion heard, then the session ends") << true << 0 << QStringList{u"Write ()"_qs};
    QTest::newRow("the session ends unheard, after the deletion")
        << false << 5 << QStringList{u"Write ()"_qs};
    QTest::newRow("the session ends unheard, before the deletion") << false << -5 << QStringList{};
}

void TestConcurrentChanges::sessionsOfADeletedCategoryAreKept()
{
    QFETCH(bool, heardFirst);
    QFETCH(int, aheadSeconds);
    QFETCH(QStringList, stored);
    TwoDevices f;
    QVERIFY(f.server.ready());
    QVERIFY(f.shareCurrentCategory(CommitFixture::category(u"W"_qs, u"Work"_qs)));

    if (aheadSeconds < 0)
        f.b.scheduler.advance(std::chrono::seconds(-aheadSeconds));
    QVERIFY(f.b.commit.repository.deleteProject(u"W"_qs));
    QVERIFY(f.exchange(f.b));
    if (heardFirst) {
        QVERIFY(f.exchange(f.a));
        QCOMPARE(f.a.commit.projectService->activeProject().id, QString());
    } else if (aheadSeconds > 0) {
        f.a.scheduler.advance(std::chrono::seconds(aheadSeconds));
    }
    // The session ends on A, filed under A's current category as the session machine files it.
    const QString filedUnder = f.a.commit.projectService->activeProject().id;
    QCOMPARE(filedUnder, heardFirst ? QString() : u"W"_qs);
    QVERIFY(f.a.commit.repository.addSession(CommitFixture::session(u"Write"_qs, 0, filedUnder)));
    QVERIFY(f.exchangeAll());

    QCOMPARE(sessionsByName(f.a.commit), stored);
    QCOMPARE(sessionsByName(f.b.commit), stored);
    for (MediatorDevice* device : {&f.a, &f.b}) {
        QVERIFY(!device->commit.categoryById(u"W"_qs));
        QCOMPARE(device->commit.projectService->activeProject().id, QString());
    }
    QCOMPARE(f.b.commit.snapshot(true, true), f.a.commit.snapshot(true, true));
}

void TestConcurrentChanges::aRefusedCategoryChangeKeepsTheEditorOpen_data()
{
    QTest::addColumn<QString>("action");           // "save", "add" or "archive"
    QTest::addColumn<bool>("deletedElsewhere");    // else the store fails
    QTest::addColumn<bool>("openedAfterDeletion"); // the editor opened from a row shown before the deletion
    QTest::newRow("save, deleted on B while open") << u"save"_qs << true << false;
    QTest::newRow("save, opened from a stale row") << u"save"_qs << true << true;
    QTest::newRow("archive, deleted on B while open") << u"archive"_qs << true << false;
    QTest::newRow("save, the store fails") << u"save"_qs << false << false;
    QTest::newRow("add, the store fails") << u"add"_qs << false << false;
    QTest::newRow("archive, the store fails") << u"archive"_qs << false << false;
}

void TestConcurrentChanges::aRefusedCategoryChangeKeepsTheEditorOpen()
{
    QFETCH(QString, action);
    QFETCH(bool, deletedElsewhere);
    QFETCH(bool, openedAfterDeletion);
    TwoDevices f;
    QVERIFY(f.server.ready());
    const Project work = CommitFixture::category(u"W"_qs, u"Work"_qs);
    QVERIFY(f.shareCurrentCategory(work));

    RecordingInstrumentation instr;
    ProjectListModel model(*f.a.commit.projectService, f.a.commit.repository, instr, {});
    model.handleOnAppear();
    const auto open = [&] {
        if (action == u"add")
            model.handleBottomButton();
        else
            model.handleEditProject(work);
    };
    if (!openedAfterDeletion)
        open();
    QVERIFY(model.refusal().isEmpty());
    if (deletedElsewhere) {
        QVERIFY(f.b.commit.repository.deleteProject(u"W"_qs));
        QVERIFY(f.exchange(f.b));
        QVERIFY(f.exchange(f.a));
        if (openedAfterDeletion)
            open();
        QCOMPARE(model.refusal(), ProjectListModel::deletedElsewhereMessage());
    }
    const QString currentBefore = f.a.commit.projectService->activeProject().id;
    const QStringList categoriesBefore = f.a.commit.categoryIds();
    const int logBefore = f.a.commit.logSize();
    const Project original = *model.originalProjectEdited();
    Project changed = original;
    changed.title = u"Deep work"_qs;
    changed.status = action == u"archive" ? ProjectStatus::archived : ProjectStatus::active;

    if (!deletedElsewhere)
        f.a.commit.faults->failAt(1, diskFull, FaultInjector::Mode::fromThenOn);
    if (action == u"archive")
        model.archive(changed);
    else
        model.save(changed);
    f.a.commit.faults->disarm();

    QCOMPARE(model.originalProjectEdited(), std::optional(original));
    QVERIFY2(!model.refusal().isEmpty(), "the editor says why");
    QVERIFY(model.refusal() != ProjectListModel::deletedElsewhereMessage() || !deletedElsewhere);
    QVERIFY(instr.events.isEmpty());
    QCOMPARE(f.a.commit.logSize(), logBefore);
    QCOMPARE(f.a.commit.categoryIds(), categoriesBefore);
    QCOMPARE(f.a.commit.projectService->activeProject().id, currentBefore);
    QCOMPARE(currentBefore, deletedElsewhere ? QString() : u"W"_qs);

    QVERIFY(f.exchangeAll());
    QCOMPARE(f.b.commit.snapshot(true, true), f.a.commit.snapshot(true, true));
}

void TestConcurrentChanges::aProfileDeletedElsewhereIsNotSavedAsUpdated_data()
{
    QTest::addColumn<bool>("heardFirst"); // A applied the deletion before the save
    QTest::newRow("the deletion arrives before the save") << true;
    QTest::newRow("the save goes out before the deletion arrives") << false;
}

void TestConcurrentChanges::aProfileDeletedElsewhereIsNotSavedAsUpdated()
{
    QFETCH(bool, heardFirst);
    TwoDevices f;
    QVERIFY(f.server.ready());
    const Profile deep = CommitFixture::profile(u"P"_qs, u"Deep"_qs);
    QVERIFY(f.a.commit.repository.addProfile(deep));
    QVERIFY(f.exchangeAll());

    ProfileEditorModel editor(deep, std::nullopt);
    editor.workingProfile().setName(u"Deeper"_qs);
    f.a.commit.appState.navigateToSheet(SheetType::whatsNew());
    QVERIFY(f.b.commit.repository.deleteProfile(u"P"_qs));
    QVERIFY(f.exchange(f.b));
    if (heardFirst)
        QVERIFY(f.exchange(f.a));

    RecordingInstrumentation instr;
    RecordingToastManager mainQueue;
    RecordingToastManager sheetQueue;
    const bool saved =
        editor.handleSubmit({f.a.commit.repository, f.a.commit.appState, instr, mainQueue, sheetQueue});
    QCOMPARE(saved, !heardFirst);
    if (heardFirst) {
        QVERIFY(f.a.commit.appState.sheet());
        QVERIFY(mainQueue.messages().isEmpty());
        QCOMPARE(sheetQueue.messages().size(), 1);
        QVERIFY(sheetQueue.messages().first().message.text().contains(u"deleted on another device"));
        QVERIFY(editor.hasChanges());
    } else {
        QVERIFY(!f.a.commit.appState.sheet());
        QCOMPARE(mainQueue.messages().size(), 1);
        QCOMPARE(mainQueue.messages().first().message, DisplayText(u"$profile_updated"_qs));
    }

    QVERIFY(f.exchangeAll());
    for (MediatorDevice* device : {&f.a, &f.b})
        QVERIFY(!profileIds(device->commit).contains(u"P"_qs));
    QCOMPARE(f.b.commit.snapshot(true, true), f.a.commit.snapshot(true, true));
}

void TestConcurrentChanges::theDefaultProfileIsNeverDeleted_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("the profile editor") << u"editor"_qs;
    QTest::newRow("the event log of this device") << u"log"_qs;
    QTest::newRow("an event from another device") << u"remote"_qs;
}

void TestConcurrentChanges::theDefaultProfileIsNeverDeleted()
{
    QFETCH(QString, road);
    TwoDevices f;
    QVERIFY(f.server.ready());
    QVERIFY(f.exchangeAll());
    QVERIFY(profileIds(f.a.commit).contains(Profile::DEFAULT_KEY));
    const QStringList before = profileIds(f.a.commit);
    const EventObject deleteDefault =
        EventObject::Profile(ProfileType::DeleteProfile{BulkDeletePayload{{Profile::DEFAULT_KEY}}});

    if (road == u"editor") {
        ProfileEditorModel editor(f.a.commit.settingModelContainer->byProfileId().value(Profile::DEFAULT_KEY),
                                  std::nullopt);
        f.a.commit.appState.navigateToSheet(SheetType::whatsNew());
        RecordingInstrumentation instr;
        RecordingToastManager mainQueue;
        RecordingToastManager sheetQueue;
        const int logBefore = f.a.commit.logSize();
        editor.deleteProfile({f.a.commit.repository, f.a.commit.appState, instr, mainQueue, sheetQueue});
        QVERIFY(f.a.commit.appState.sheet());
        QVERIFY(mainQueue.messages().isEmpty());
        QCOMPARE(sheetQueue.messages().size(), 1);
        QCOMPARE(sheetQueue.messages().first().message.text(),
                 ProfileEditorModel::defaultProfileKeptMessage());
        QCOMPARE(f.a.commit.logSize(), logBefore);
    } else if (road == u"log") {
        const int logBefore = f.a.commit.logSize();
        const auto refused = f.a.commit.repository.handleEvent(deleteDefault);
        QVERIFY(!refused);
        QCOMPARE(refused.error().kind, EventCommitError::Kind::notApplied);
        QCOMPARE(f.a.commit.logSize(), logBefore);
    } else {
        // B's log holds the deletion as a device without this rule would have made it.
        const EventSource event = f.b.commit.repository.packToEventSource(deleteDefault);
        QVERIFY(f.b.commit.repository.storeLocalEvent(event));
        QVERIFY(f.b.commit.repository.saveContext());
        QVERIFY(f.exchange(f.b));
        QVERIFY(f.exchange(f.a));
        const QList<EventSource> logged = f.a.commit.log();
        QVERIFY(std::any_of(logged.cbegin(), logged.cend(), [&event](const EventSource& held) {
            return held.originEventId == event.originEventId;
        }));
    }
    QCOMPARE(profileIds(f.a.commit), before);
    QVERIFY(f.exchangeAll());
    QCOMPARE(profileIds(f.a.commit), before);
}

void TestConcurrentChanges::aPartlyAppliedSessionEditIsTold_data()
{
    QTest::addColumn<bool>("editName");  // A edits the name, which B edited later
    QTest::addColumn<bool>("editNotes"); // A edits the notes, which no one else touched
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("toast"); // the title of the form's toast; empty: none
    QTest::addColumn<QString>("notes"); // stored afterwards
    QTest::newRow("the name lost, the notes taken")
        << true << true << false << u"$session_partly_saved"_qs << u"From A"_qs;
    QTest::newRow("only the name, which lost")
        << true << false << false << u"$session_not_saved"_qs << QString();
    QTest::newRow("only the notes") << false << true << true << QString() << u"From A"_qs;
}

void TestConcurrentChanges::aPartlyAppliedSessionEditIsTold()
{
    QFETCH(bool, editName);
    QFETCH(bool, editNotes);
    QFETCH(bool, closes);
    QFETCH(QString, toast);
    QFETCH(QString, notes);
    TwoDevices f;
    QVERIFY(f.server.ready());
    QVERIFY(f.a.commit.repository.addSession(CommitFixture::session(u"Write"_qs)));
    QVERIFY(f.exchangeAll());
    const QList<SessionTaskStruct> held = f.a.commit.sessions.getAll(std::nullopt);
    QCOMPARE(held.size(), 1);
    const QString id = held.first().id;

    // A's form is open while B's edit of the name comes.
    SessionTaskQueryService query{f.a.commit.sessions, *f.a.commit.projectService,
                                  f.a.commit.dataController->context()};
    SessionTaskCommandService commands{f.a.commit.repository, f.a.commit.eventController};
    RecordingInstrumentation instr;
    AddSessionFormModel form(
        {query, commands, f.a.commit.eventController, *f.a.commit.projectService, f.a.commit.appState,
         f.a.machine, f.a.commit.appStateFixture.clock, f.a.scheduler, instr, f.a.commit.toasts},
        id, AddSessionFormType::edit, std::nullopt, std::nullopt, f.a.commit.projectService->activeProject());
    form.handleOnAppear();
    f.b.scheduler.advance(std::chrono::hours(30));
    SessionTaskStructOptional renamed;
    renamed.id = id;
    renamed.name = u"From B"_qs;
    QVERIFY(f.b.commit.repository.handleEvent(EventObject::Session(SessionType::EditSession{renamed})));
    QVERIFY(f.exchange(f.b));
    QVERIFY(f.exchange(f.a));
    QCOMPARE(f.a.commit.sessions.get(id)->name, u"From B"_qs);

    if (editName)
        form.name = u"From A"_qs;
    if (editNotes)
        form.notes = u"From A"_qs;
    f.a.commit.toasts.clear();
    QCOMPARE(form.handleSubmit() == SessionFormOutcome::close, closes);
    const QList<ToastMessage>& shown = f.a.commit.toasts.messages();
    QCOMPARE(shown.size(), toast.isEmpty() ? 0 : 1);
    if (!toast.isEmpty())
        QCOMPARE(shown.first().title, std::optional(DisplayText(toast)));
    if (toast == u"$session_partly_saved")
        QVERIFY(shown.first().message.text().contains(u"intention"));
    const std::optional<SessionTaskStruct> stored = f.a.commit.sessions.get(id);
    QCOMPARE(stored->name, u"From B"_qs);
    QCOMPARE(stored->notes, notes);
    if (!closes && editNotes) {
        // The form shows what is stored now, with nothing left unsaved.
        QCOMPARE(form.name, u"From B"_qs);
        QCOMPARE(form.notes, notes);
        QVERIFY(!form.hasUnsavedChanges());
    }
    QCOMPARE(instr.events.size(), closes || editNotes ? 1 : 0);

    QVERIFY(f.exchangeAll());
    QCOMPARE(f.b.commit.snapshot(true, true), f.a.commit.snapshot(true, true));
}

void TestConcurrentChanges::aLateReplyNeverTakesTheTimerBack_data()
{
    QTest::addColumn<bool>("late"); // the reply to A's first request comes after the reply to its second
    QTest::newRow("in order") << false;
    QTest::newRow("the first reply late") << true;
}

void TestConcurrentChanges::aLateReplyNeverTakesTheTimerBack()
{
    QFETCH(bool, late);
    TwoDevices f;
    QVERIFY(f.server.ready());
    QString own;
    QVERIFY(startTimerOn(f.a, &own));
    const auto first = f.send(f.a);
    QVERIFY(first && first->status);
    QCOMPARE(first->status->id, own);

    // B starts a timer of its own later on.
    f.b.scheduler.advance(std::chrono::seconds(5));
    QString newer;
    QVERIFY(startTimerOn(f.b, &newer));
    QVERIFY(f.exchange(f.b));
    const auto second = f.send(f.a);
    QVERIFY(second && second->status);
    QCOMPARE(second->status->id, newer);

    f.a.machine.events.clear();
    for (const PostResponse& reply : late ? QList{*second, *first} : QList{*first, *second})
        await(f.a.mediator.handleRemoteDataSuccess(reply));
    QCOMPARE(handedStatuses(f.a), (late ? QStringList{newer} : QStringList{own, newer}));
}

void TestConcurrentChanges::signOutStartsTheNextAccountFromTheBeginning_data()
{
    QTest::addColumn<bool>("replyInFlight"); // a reply is being applied as the user signs out
    QTest::newRow("nothing in flight") << false;
    QTest::newRow("a reply being applied") << true;
}

void TestConcurrentChanges::signOutStartsTheNextAccountFromTheBeginning()
{
    QFETCH(bool, replyInFlight);
    TwoDevices f;
    QVERIFY(f.server.ready());
    QVERIFY(f.a.commit.repository.addSession(CommitFixture::session(u"Write"_qs)));
    QVERIFY(f.exchange(f.a));
    QVERIFY(!f.a.commit.eventController.syncMetadata().syncToken.isEmpty());

    if (replyInFlight) {
        QVERIFY(f.a.commit.repository.addSession(CommitFixture::session(u"Read"_qs, 30)));
        const auto reply = f.send(f.a);
        QVERIFY(reply);
        const QFuture<void> applied = f.a.mediator.handleRemoteDataSuccess(*reply);
        f.a.commit.eventController.reset();
        await(applied);
    } else {
        f.a.commit.eventController.reset();
    }
    QCOMPARE(f.a.commit.eventController.syncMetadata(), SyncMetadata{});
    const auto next = await(f.a.mediator.payloadToSendToServer());
    QVERIFY(next);
    QCOMPARE(next->syncToken, QString());
}

QTEST_GUILESS_MAIN(TestConcurrentChanges)
#include "test_concurrent_changes.moc"
