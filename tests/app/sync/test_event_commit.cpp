// Changes of this device: each operation records one event (both ids equal, the object kind and type of its
// case) and applies it; a change the store fails leaves neither its row nor its effect.
#include "CommitFixture.h"
#include "platform/objectstore/FaultLoop.h"

#include <thread>

using namespace kairu;
using namespace kairu::test;

namespace {

using Commit = std::function<EventControllerRepository::CommitResult(CommitFixture&)>;
using Step = std::function<void(CommitFixture&)>;

// The origin id of the last event in the log. A commit stores a new session under this id, so a
// step can call this right after an add to name that session. An empty log gives an empty string.
QString lastOrigin(CommitFixture& f)
{
    const QList<EventSource> log = f.log();
    return log.isEmpty() ? QString() : log.last().originEventId;
}

// The keys of the change dictionary an edit event carries, sorted.
QStringList changedKeys(const EventObject& payload)
{
    // Stays empty for a category or profile payload that is not an edit.
    QStringList keys;
    if (const ProjectType* project = payload.project())
        if (const auto* edit = project->get<ProjectType::EditProject>())
            keys = edit->changes.keys();
    // A profile edit holds a list of change dictionaries, so the keys of each are joined. With two
    // edited profiles, a key such as id would appear twice.
    if (const ProfileType* profile = payload.profile())
        if (const auto* edit = profile->get<ProfileType::EditProfile>())
            for (const ChangeDictionary& changes : edit->changes)
                keys += changes.keys();
    if (const SettingType* setting = payload.accountSetting())
        keys = setting->get<SettingType::EditSetting>()->changes.keys();
    keys.sort();
    return keys;
}

// An event that is recorded and announced but changes neither sessions nor categories; the timer
// status row relies on that.
EventObject timerStarted()
{
    return EventObject::SessionStatus(SessionStatusType::StartSession(sampleStatusPayload()));
}

// The store with one session ("Write", whose id is kept), the category W and another session of it.
struct FaultFixture : CommitFixture
{
    // Filled in while the fault test prepares its store, because a session's id is known only once
    // its event has been recorded. The edit and delete paths need it.
    QString firstSession;
};

// Two sessions belong to W and one, Walk, does not, so deleting W can be seen to take the first
// two and leave the third. Like every Step it returns void, because QVERIFY leaves its function
// with a plain return.
void addWorkWithSessions(CommitFixture& f)
{
    QVERIFY(f.repository.addProject(CommitFixture::category(u"W"_qs)));
    QVERIFY(f.repository.addSession(CommitFixture::session(u"Write"_qs, 0, u"W"_qs)));
    QVERIFY(f.repository.addSession(CommitFixture::session(u"Read"_qs, 30, u"W"_qs)));
    QVERIFY(f.repository.addSession(CommitFixture::session(u"Walk"_qs, 60)));
}

} // namespace

// Test columns hold their values in a QVariant, which needs these types declared. The macro has to
// stand outside a namespace, so it follows the closing brace.
Q_DECLARE_METATYPE(Commit)
Q_DECLARE_METATYPE(Step)

class TestEventCommit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachChangeIsOneEventAndItsEffect_data();
    void eachChangeIsOneEventAndItsEffect();
    void aStoreFailureLeavesRowAndEffectBothOrNeither_data();
    void aStoreFailureLeavesRowAndEffectBothOrNeither();
    void aRecordThatCannotBeWrittenIsNotApplied();
    void anotherWritersPendingChangeIsSavedNotLost();
    void theAwaitableFormCommitsOnTheGuiThread();
};

// Each row is a small script: prepare brings the store into a state, change makes the one commit
// under test, and check looks at its effect. type and kind are what the recorded payload must
// report through type() and objectId(). A change returns its result for the test to verify, while
// steps verify for themselves.
void TestEventCommit::eachChangeIsOneEventAndItsEffect_data()
{
    QTest::addColumn<Step>("prepare");
    QTest::addColumn<Commit>("change");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Step>("check");

    const Step nothing = [](CommitFixture&) {};
    // The store starts out with the default category, so expected lists begin with it. Lambdas
    // capture this list by value because they run in the test, after this function has returned.
    const QStringList defaultIds{DEFAULT_PROJECT().first().id};

    // Stored under the event's own id, trimmed as every device stores it.
    QTest::newRow("add session") << nothing << Commit([](CommitFixture& f) {
        return f.repository.addSession(CommitFixture::session(u"  Write  "_qs));
    }) << u"ADD_SESSION"_qs << u"SESSION"_qs
                                 << Step([](CommitFixture& f) {
                                        QCOMPARE(f.storedSessions(),
                                                 QStringList{lastOrigin(f) + u" Write ()"_qs});
                                        // payload-id is the id the session was handed in with.
                                        // Looking it up must find nothing, since the event's id
                                        // took its place.
                                        QVERIFY(!f.sessions.get(u"payload-id"_qs));
                                    });
    // lastOrigin is called before the delete is recorded, so it still names the session that
    // prepare added.
    QTest::newRow("delete session") << Step([](CommitFixture& f) {
        QVERIFY(f.repository.addSession(CommitFixture::session(u"Write"_qs)));
    }) << Commit([](CommitFixture& f) { return f.repository.deleteSession(lastOrigin(f)); })
                                    << u"DELETE_SESSION"_qs << u"SESSION"_qs
                                    << Step([](CommitFixture& f) { QCOMPARE(f.storedSessions(), {}); });
    QTest::newRow("add category") << nothing << Commit([](CommitFixture& f) {
        return f.repository.addProject(CommitFixture::category(u"W"_qs));
    }) << u"ADD_PROJECT"_qs << u"PROJECT"_qs
                                  << Step([defaultIds](CommitFixture& f) {
                                         QCOMPARE(f.categoryIds(), defaultIds + QStringList{u"W"_qs});
                                     });
    QTest::newRow("edit category")
        << Step([](CommitFixture& f) { QVERIFY(f.repository.addProject(CommitFixture::category(u"W"_qs))); })
        << Commit([](CommitFixture& f) {
               // The edited category comes first, the one it started from second, and only the
               // difference is sent. Colour and order are equal in both, so the event holds the
               // title, plus the id that says which category is meant.
               return f.repository.updateProject(CommitFixture::category(u"W"_qs, u"Deep work"_qs),
                                                 CommitFixture::category(u"W"_qs));
           })
        << u"EDIT_PROJECT"_qs << u"PROJECT"_qs << Step([](CommitFixture& f) {
               QCOMPARE(changedKeys(f.log().last().payload), (QStringList{u"id"_qs, u"title"_qs}));
               // If the category is missing, value_or gives an empty Project and the comparison
               // fails, where reading an empty optional would be undefined.
               QCOMPARE(f.categoryById(u"W"_qs).value_or(Project{}).title, u"Deep work"_qs);
           });
    // Only what the partial category sets is sent; the colour and order it leaves unset stay.
    QTest::newRow("edit category partially") << Step([](CommitFixture& f) {
        QVERIFY(f.repository.addProject(CommitFixture::category(u"W"_qs)));
    }) << Commit([](CommitFixture& f) {
        return f.repository.updateProject(OptionalProject{u"W"_qs, u"Deep work"_qs},
                                          CommitFixture::category(u"W"_qs));
    }) << u"EDIT_PROJECT"_qs << u"PROJECT"_qs << Step([](CommitFixture& f) {
        QCOMPARE(changedKeys(f.log().last().payload), (QStringList{u"id"_qs, u"title"_qs}));
        const Project edited = f.categoryById(u"W"_qs).value_or(Project{});
        QCOMPARE(edited.title, u"Deep work"_qs);
        // Both values come from CommitFixture::category. The event did not carry them, as the key
        // check above shows, so applying it must not reset them.
        QCOMPARE(edited.hexColor, ColorHash::two);
        QCOMPARE(edited.order, std::optional<double>(1.0));
    });
    // Its sessions go with it; the others stay.
    QTest::newRow("delete category") << Step(addWorkWithSessions) << Commit([](CommitFixture& f) {
        // The call names the category alone, and a single event covers it and its two sessions.
        return f.repository.deleteProject(u"W"_qs);
    }) << u"DELETE_PROJECT"_qs << u"PROJECT"_qs
                                     << Step([defaultIds](CommitFixture& f) {
                                            QCOMPARE(f.categoryIds(), defaultIds);
                                            QCOMPARE(f.storedSessions().size(), 1);
                                            QVERIFY(f.storedSessions().first().contains(u"Walk"_qs));
                                        });
    QTest::newRow("add profile")
        << nothing << Commit([](CommitFixture& f) {
               // One profile is recorded with the same ADD_PROFILES type as a list of them.
               return f.repository.addProfile(CommitFixture::profile(u"P1"_qs, u"Evening"_qs));
           })
        << u"ADD_PROFILES"_qs << u"PROFILE"_qs << Step([](CommitFixture& f) {
               QCOMPARE(f.profileNames(), (QStringList{u"Default"_qs, u"Evening"_qs}));
           });
    QTest::newRow("add profiles")
        << nothing << Commit([](CommitFixture& f) {
               // Two profiles still make one event and one announcement, not one for each.
               return f.repository.addProfile(
                   QList<Profile>{CommitFixture::profile(u"P1"_qs, u"Evening"_qs),
                                  CommitFixture::profile(u"P2"_qs, u"Morning"_qs)});
           })
        << u"ADD_PROFILES"_qs << u"PROFILE"_qs << Step([](CommitFixture& f) {
               QCOMPARE(f.profileNames(), (QStringList{u"Default"_qs, u"Evening"_qs, u"Morning"_qs}));
           });
    QTest::newRow("edit profile")
        << Step([](CommitFixture& f) {
               QVERIFY(f.repository.addProfile(CommitFixture::profile(u"P1"_qs, u"Evening"_qs)));
           })
        << Commit([](CommitFixture& f) -> EventControllerRepository::CommitResult {
               Profile longer = CommitFixture::profile(u"P1"_qs, u"Evening"_qs);
               // The only difference from the profile passed as the starting point.
               longer.setting.sessionDuration = 50;
               f.repository.updateProfile(longer, CommitFixture::profile(u"P1"_qs, u"Evening"_qs));
               // The outcome of updateProfile is not passed on. This empty success says nothing
               // about the edit; the row and signal counts in the test show whether it was
               // recorded.
               return {};
           })
        << u"EDIT_PROFILES"_qs << u"PROFILE"_qs << Step([](CommitFixture& f) {
               // A change of sessionDuration appears under the key setting, not under a key of its
               // own.
               QCOMPARE(changedKeys(f.log().last().payload), (QStringList{u"id"_qs, u"setting"_qs}));
               // last() is P1, because it was added after the default profile.
               QCOMPARE(f.settingModelContainer->profiles().last().setting.sessionDuration,
                        std::optional<qint64>(50));
               QCOMPARE(f.settingModelContainer->profiles().last().name, u"Evening"_qs);
           });
    QTest::newRow("delete profile")
        << Step([](CommitFixture& f) {
               QVERIFY(
                   f.repository.addProfile(QList<Profile>{CommitFixture::profile(u"P1"_qs, u"Evening"_qs),
                                                          CommitFixture::profile(u"P2"_qs, u"Morning"_qs)}));
           })
        << Commit([](CommitFixture& f) { return f.repository.deleteProfile(u"P1"_qs); })
        << u"DELETE_PROFILES"_qs << u"PROFILE"_qs << Step([](CommitFixture& f) {
               const EventSource last = f.log().last();
               // The form that takes one id records a list holding just that id. The second
               // profile shows that nothing else is deleted.
               QCOMPARE(last.payload.profile()->get<ProfileType::DeleteProfile>()->payload.ids,
                        QStringList{u"P1"_qs});
               QCOMPARE(f.profileNames(), (QStringList{u"Default"_qs, u"Morning"_qs}));
           });
    QTest::newRow("delete profiles") << Step([](CommitFixture& f) {
        QVERIFY(f.repository.addProfile(QList<Profile>{CommitFixture::profile(u"P1"_qs, u"Evening"_qs),
                                                       CommitFixture::profile(u"P2"_qs, u"Morning"_qs)}));
    }) << Commit([](CommitFixture& f) {
        return f.repository.deleteProfile(QStringList{u"P1"_qs, u"P2"_qs});
    }) << u"DELETE_PROFILES"_qs << u"PROFILE"_qs
                                     << Step([](CommitFixture& f) {
                                            QCOMPARE(f.profileNames(), QStringList{u"Default"_qs});
                                        });
    QTest::newRow("account setting") << Step([](CommitFixture& f) {
        // Saved through the manager and not the repository, so these starting values come from no
        // event.
        f.accountSettingManager.save(AccountSetting{{u"focus"_qs}, {}, u"new"_qs, {}, {}, u"25-34"_qs});
    }) << Commit([](CommitFixture& f) {
        AccountSettingOptional change;
        // The other fields stay unset. They must be absent from the event, and the values saved in
        // prepare must survive the edit.
        change.profession = u"Designer"_qs;
        return f.repository.updateAccountSetting(change);
    }) << u"EDIT_SETTING"_qs << u"SETTING"_qs
                                     << Step([](CommitFixture& f) {
                                            QCOMPARE(changedKeys(f.log().last().payload),
                                                     QStringList{u"profession"_qs});
                                            QCOMPARE(f.accountSettingManager.accountSetting(),
                                                     (AccountSetting{{u"focus"_qs},
                                                                     {},
                                                                     u"new"_qs,
                                                                     {},
                                                                     u"Designer"_qs,
                                                                     u"25-34"_qs}));
                                            // The edit has to reach the store behind the manager,
                                            // not just the copy in memory.
                                            QCOMPARE(f.accountSettingStore->value,
                                                     f.accountSettingManager.accountSetting());
                                        });
    QTest::newRow("account setting by property") << nothing << Commit([](CommitFixture& f) {
        // A member pointer picks the field. The key in the event is age_group, which differs from
        // the member name ageGroup.
        return f.repository.updateAccountSettingByProperty(&AccountSettingOptional::ageGroup,
                                                           std::optional<QString>(u"35-44"_qs));
    }) << u"EDIT_SETTING"_qs << u"SETTING"_qs << Step([](CommitFixture& f) {
        QCOMPARE(changedKeys(f.log().last().payload), QStringList{u"age_group"_qs});
        QCOMPARE(f.accountSettingManager.get(&AccountSetting::ageGroup), u"35-44"_qs);
    });
    QTest::newRow("timer status") << nothing << Commit([](CommitFixture& f) {
        // handleEvent takes a ready payload, where the other rows use a method that builds one.
        // Note that the type is SESSION while the kind is SESSION_STATUS.
        return f.repository.handleEvent(timerStarted());
    }) << u"SESSION"_qs << u"SESSION_STATUS"_qs
                                  << Step([defaultIds](CommitFixture& f) {
                                         QCOMPARE(f.storedSessions(), {});
                                         QCOMPARE(f.categoryIds(), defaultIds);
                                     });
}

// Checks what holds for every row, whatever was changed: one new log row, one publisher signal
// naming the kind, one DidEvent and one widget reload. The row's own check comes after these.
void TestEventCommit::eachChangeIsOneEventAndItsEffect()
{
    QFETCH(Step, prepare);
    QFETCH(Commit, change);
    QFETCH(QString, type);
    QFETCH(QString, kind);
    QFETCH(Step, check);

    CommitFixture f;
    prepare(f);
    // Counted after prepare, and the spies are connected after it too, because its commits add
    // rows, signals and reloads of their own.
    const int rowsBefore = f.logSize();
    const int reloadsBefore = f.widgets->reloadCount;
    QSignalSpy published(f.publisher.get(), &DataControllerPublisher::commitEventSucceeded);
    QSignalSpy announced(&f.eventController, &EventController::eventPublisher);

    QVERIFY(change(f));

    const QList<EventSource> log = f.log();
    QCOMPARE(log.size(), rowsBefore + 1);
    QCOMPARE(log.last().localEventId, log.last().originEventId);
    QCOMPARE(log.last().payload.type(), type);
    QCOMPARE(log.last().payload.objectId(), kind);
    QCOMPARE(published.size(), 1);
    // The signal carries a set of kinds, which here must hold the changed kind and nothing more.
    QCOMPARE(published.first().first().value<QSet<QString>>(), QSet<QString>{kind});
    QCOMPARE(announced.size(), 1);
    QCOMPARE(announced.first().first().value<EventController::Events>(), EventController::Events::DidEvent);
    QCOMPARE(f.widgets->reloadCount, reloadsBefore + 1);
    check(f);
    // Saved: a fresh read of the store sees the row.
    QVERIFY(!f.dataController->context().hasChanges());
}

void TestEventCommit::aStoreFailureLeavesRowAndEffectBothOrNeither_data()
{
    QTest::addColumn<int>("path");
    QTest::addColumn<FaultCase>("faultCase");
    // The position in this array is the path number the test switches on: 0 adds a session, and 6
    // edits the account setting through the default branch. A new entry needs a matching case, and
    // reordering the list would put the wrong names on the rows.
    const char* paths[] = {"session added",
                           "session edited",
                           "session deleted",
                           "category added",
                           "category deleted with its sessions",
                           "profile added",
                           "account setting edited"};
    for (int i = 0; i < int(std::size(paths)); ++i)
        addFaultCases(paths[i], i);
}

void TestEventCommit::aStoreFailureLeavesRowAndEffectBothOrNeither()
{
    QFETCH(int, path);
    QFETCH(FaultCase, faultCase);

    // Makes the change chosen by path. It serves for the first attempt and for the retry, so it
    // builds its input anew on each call and keeps nothing in between.
    const auto change = [path](FaultFixture& f) -> EventControllerRepository::CommitResult {
        switch (path) {
        case 0:
            return f.repository.addSession(CommitFixture::session(u"Plan"_qs, 90));
        case 1: {
            // Only the id and the new name are set, and the edit is handed over as a ready event.
            SessionTaskStructOptional edit;
            edit.id = f.firstSession;
            edit.name = u"Write more"_qs;
            return f.repository.handleEvent(EventObject::Session(SessionType::EditSession{edit}));
        }
        case 2:
            return f.repository.deleteSession(f.firstSession);
        case 3:
            return f.repository.addProject(CommitFixture::category(u"X"_qs));
        case 4:
            // W holds both prepared sessions, Write and Read, so this path has the most to undo: a
            // category and two sessions under one event.
            return f.repository.deleteProject(u"W"_qs);
        case 5:
            return f.repository.addProfile(CommitFixture::profile(u"P1"_qs, u"Evening"_qs));
        default:
            return f.repository.updateAccountSettingByProperty(&AccountSettingOptional::profession,
                                                               std::optional<QString>(u"Designer"_qs));
        }
    };
    // Describes the write as a set of functions: prepare the store, make the change, capture the
    // state, make the change again with faults off, and judge a captured state. They work on the
    // fixture they are given, so the runs share nothing but the path.
    const WritePath<FaultFixture> write{
        "local commit",
        [](FaultFixture& f) {
            // The integrity check runs on its own. Waiting for it keeps its store operations from
            // mixing with those of the write, which would shift where a fault strikes.
            await(f.dataController->integrityChecked());
            QVERIFY(f.repository.addSession(CommitFixture::session(u"Write"_qs, 0, u"W"_qs)));
            // Read before the next add, since lastOrigin follows the newest event.
            f.firstSession = lastOrigin(f);
            QVERIFY(f.repository.addProject(CommitFixture::category(u"W"_qs)));
            QVERIFY(f.repository.addSession(CommitFixture::session(u"Read"_qs, 30, u"W"_qs)));
        },
        [change](FaultFixture& f) { return change(f).has_value(); },
        [](FaultFixture& f) {
            // Puts the contents of the store file beside the state held in memory, so a row
            // without its effect, or an effect without its row, changes the image. The pending
            // line shows whether an unsaved change was left in the context.
            return storeImage(f.dataController->storePath()) +
                   QStringList{u"categories: "_qs + f.categoryIds().join(u','),
                               u"profiles: "_qs + f.profileNames().join(u','),
                               u"profession: "_qs + f.accountSettingManager.accountSetting().profession,
                               u"pending: "_qs +
                                   (f.dataController->context().hasChanges() ? u"yes"_qs : u"no"_qs)};
        },
        [change](FaultFixture& f) {
            // Repeats the change on the same fixture with the fault off, so anything a failed
            // attempt left in the way would show here.
            f.faults->disarm();
            return change(f).has_value();
        },
        // A fault in a read that needs no retry: the change went through whole.
        [](const QStringList& now, const QStringList&, const QStringList& after) { return now == after; }};
    loopOverFaults(write, faultCase);
}

// An event is recorded as JSON, so a payload that cannot be encoded must stop the commit
// altogether: no row, no category, no signal and no reload. Applying it anyway would leave a
// change that the log knows nothing about.
void TestEventCommit::aRecordThatCannotBeWrittenIsNotApplied()
{
    CommitFixture f;
    QSignalSpy published(f.publisher.get(), &DataControllerPublisher::commitEventSucceeded);
    QSignalSpy announced(&f.eventController, &EventController::eventPublisher);
    Project unwritable = CommitFixture::category(u"W"_qs);
    unwritable.order = std::numeric_limits<double>::quiet_NaN(); // JSON has no form for it

    const auto committed = f.repository.addProject(unwritable);

    // Has to come first, because error() may only be called on a result that holds no value.
    QVERIFY(!committed);
    QCOMPARE(committed.error().kind, EventCommitError::Kind::encoding);
    QCOMPARE(f.logSize(), 0);
    QCOMPARE(f.categoryIds(), QStringList{DEFAULT_PROJECT().first().id});
    QCOMPARE(published.size(), 0);
    QCOMPARE(announced.size(), 0);
    QCOMPARE(f.widgets->reloadCount, 0);
}

// A failing commit rolls back what is pending in the main context; another writer's change that its own
// save left there is saved first, so whichever step the store fails, that change is never rolled back.
void TestEventCommit::anotherWritersPendingChangeIsSavedNotLost()
{
    // The same error is used in every run, so the runs differ only in the operation it strikes.
    const FaultInjector::Fault diskFull{{StoreError::Kind::failed, u"disk full"_qs, 13}, false};
    // Plays the other writer: it adds a session straight to the store, without an event, and
    // leaves it unsaved. The last check makes sure the change really is pending, as the test would
    // prove nothing without that.
    const auto run = [](CommitFixture& f) {
        await(f.dataController->integrityChecked());
        QVERIFY(f.sessions.add(CommitFixture::session(u"Other writer"_qs), u"0"_qs));
        QVERIFY(f.dataController->context().hasChanges());
    };
    // A first run without a fault counts the store operations, which tells the loop below how many
    // positions to try.
    int operations = 0;
    {
        CommitFixture f;
        run(f);
        f.faults->disarm();
        QVERIFY(f.repository.addSession(CommitFixture::session(u"Write"_qs)));
        operations = f.faults->count();
    }
    // Positions count from 1. Each run gets a new fixture, so a failure in one cannot affect the
    // next.
    for (int n = 1; n <= operations; ++n) {
        CommitFixture f;
        run(f);
        f.faults->failAt(n, diskFull);
        // Success and failure are both allowed, as some faults may not stop the commit. The
        // outcome is kept because the counts expected below depend on it.
        const bool committed = f.repository.addSession(CommitFixture::session(u"Write"_qs)).has_value();
        f.faults->disarm();
        // Saves whatever is still pending now that the fault is off. A change that was merely
        // unsaved is stored by this, while one that was rolled back stays missing.
        QVERIFY(f.dataController->saveContext());
        // Added without a commit, this session keeps payload-id, the id it came with, where a
        // committed one would carry its event's id.
        QVERIFY2(f.storedSessions().contains(u"payload-id Other writer ()"_qs),
                 qPrintable(QString::number(n)));
        // The other writer's session is always one of them. A commit that succeeds adds a second
        // session and one log row; a commit that fails adds neither.
        QCOMPARE(f.storedSessions().size(), committed ? 2 : 1);
        QCOMPARE(f.logSize(), committed ? 1 : 0);
    }
}

void TestEventCommit::theAwaitableFormCommitsOnTheGuiThread()
{
    CommitFixture f;
    // Packing already gives the event its ids. The commit must keep them, as the checks at the end
    // compare the stored session and the log with this same event.
    const EventSource event = f.repository.packToEventSource(
        EventObject::Session(SessionType::AddSession{CommitFixture::session(u"Write"_qs)}));
    QCOMPARE(event.localEventId, event.originEventId);

    QFuture<EventControllerRepository::CommitResult> fromWorker;
    // The worker only asks for the commit and hands back the future. It has its own copy of the
    // event, but writes fromWorker by reference, so the join must come before this thread reads
    // it.
    std::thread worker([&f, &fromWorker, event] { fromWorker = f.repository.commitLocalEventAsync(event); });
    worker.join();
    QVERIFY(!fromWorker.isFinished()); // waits for the GUI thread's event loop
    // Awaiting on this thread lets the waiting commit run here, and the result must be a success.
    QVERIFY(await(fromWorker));

    QCOMPARE(f.storedSessions(), QStringList{event.originEventId + u" Write ()"_qs});
    QCOMPARE(f.log(), QList<EventSource>{event});
}

// A QCoreApplication is enough for these tests: it provides the event loop that the awaitable
// commit waits for, without a window system.
QTEST_GUILESS_MAIN(TestEventCommit)
#include "test_event_commit.moc"
