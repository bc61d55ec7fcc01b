// What each kind of event does to the stores, applied as another device's batch: the stored sessions, the
// category list, the profiles and the account setting; and the calendar mirroring of sessions.
#include "CommitFixture.h"

#include <QSqlQuery>

using namespace kairu;
using namespace kairu::test;

namespace {

using Events = QList<EventSource>;
using Step = std::function<void(CommitFixture&)>;

// The id of the one category most rows add and change. When a row gives no title of its own, the
// list shows it as "W Work".
const QString work = QStringLiteral("W");

// A session with one pause, from 300 to 360 seconds after its start, so its stored pause total is
// 60 seconds. The pause tests count on exactly these offsets.
SessionTaskStruct withPause()
{
    SessionTaskStruct task = CommitFixture::session(QStringLiteral("Write"));
    task.meta = {
        SessionMeta{SessionMetaType::PAUSE, task.startDate.addSecs(300), task.startDate.addSecs(360)}};
    return task;
}

// Written as "id title", the form in which the fixture lists its categories, and read from
// DEFAULT_PROJECT so that the expected lists follow a change of the default.
QString defaultCategory()
{
    return DEFAULT_PROJECT().first().id + u' ' + DEFAULT_PROJECT().first().title;
}

} // namespace

Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(kairu::EventSource)
Q_DECLARE_METATYPE(kairu::ChangeDictionary)

class TestEventApply : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with the one named like it plus "_data" and runs it once per row, so
    // the two names must change together.
    void sessionEvents_data();
    void sessionEvents();
    void anEditOfThePausesReplacesThemWhole_data();
    void anEditOfThePausesReplacesThemWhole();
    void appliedEventsKeepTheStoredPauseSeconds();
    void categoryEvents_data();
    void categoryEvents();
    void profileEvents_data();
    void profileEvents();
    void accountSettingEvents_data();
    void accountSettingEvents();
    void statusAndUnknownEventsChangeNoStore();
    void calendarMirroring_data();
    void calendarMirroring();
    void singleEventsOnTheWorkerPassFailuresOn();
};

// Expected sessions read "id name (category)", and the parentheses stay empty for a session filed
// under no category of its own.
void TestEventApply::sessionEvents_data()
{
    QTest::addColumn<Events>("events");
    QTest::addColumn<QStringList>("sessions");

    // An added session takes the id of its add event, so later events in a row must name it by the
    // remoteId of that event's number.
    const QString first = remoteId(1);
    QTest::newRow("add: stored under the event's id, not the payload's")
        << Events{remote(1, addSession(u"Write"_qs))} << QStringList{first + u" Write ()"_qs};
    // Both adds carry event number 1 but different names, so a second add that overwrote the first
    // would show up as "Rewritten".
    QTest::newRow("the same add twice: one session, unchanged")
        << Events{remote(1, addSession(u"Write"_qs)), remote(1, addSession(u"Rewritten"_qs))}
        << QStringList{first + u" Write ()"_qs};
    QTest::newRow("edit") << Events{remote(1, addSession(u"Write"_qs)),
                                    remote(2, editSession(first, u"Edit"_qs))}
                          << QStringList{first + u" Edit ()"_qs};
    QTest::newRow("edit of an unknown session: nothing")
        << Events{remote(1, addSession(u"Write"_qs)), remote(2, editSession(u"nope"_qs, u"Edit"_qs))}
        << QStringList{first + u" Write ()"_qs};
    // Event 3 comes before event 2 in the list. Were the last one listed to win, the name would
    // end as "Earlier"; the event id decides instead.
    QTest::newRow("two edits in reverse order: the later id wins")
        << Events{remote(1, addSession(u"Write"_qs)), remote(3, editSession(first, u"Later"_qs)),
                  remote(2, editSession(first, u"Earlier"_qs))}
        << QStringList{first + u" Later ()"_qs};
    // The add is event 2 and the edit event 1, so the stored session is already at a later version
    // than the edit and keeps its name.
    QTest::newRow("an edit as old as the add: stale")
        << Events{remote(2, addSession(u"Write"_qs)), remote(1, editSession(remoteId(2), u"Edit"_qs))}
        << QStringList{remoteId(2) + u" Write ()"_qs};
    QTest::newRow("delete") << Events{remote(1, addSession(u"Write"_qs)), remote(2, deleteSession(first))}
                            << QStringList{};
    QTest::newRow("delete of an unknown session: nothing")
        << Events{remote(1, addSession(u"Write"_qs)), remote(2, deleteSession(u"nope"_qs))}
        << QStringList{first + u" Write ()"_qs};
    // "Write" is in the deleted category and "Walk" is not, so only event 3's session remains.
    QTest::newRow("a deleted category takes its sessions, and only those")
        << Events{remote(1, addCategory(work)), remote(2, addSession(u"Write"_qs, work)),
                  remote(3, addSession(u"Walk"_qs)), remote(4, deleteCategory(work))}
        << QStringList{remoteId(3) + u" Walk ()"_qs};
}

// Each row is committed as a single batch into a new fixture, so nothing stored by one row reaches
// the next.
void TestEventApply::sessionEvents()
{
    QFETCH(Events, events);
    QFETCH(QStringList, sessions);
    CommitFixture f;
    f.commit(events);
    QCOMPARE(f.storedSessions(), sessions);
}

// Each row gives the pauses expected in the session and the seconds expected in its column. The
// two are stored apart, so an edit has to bring both up to date.
void TestEventApply::anEditOfThePausesReplacesThemWhole_data()
{
    QTest::addColumn<Events>("events");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<SessionMeta>>("pauses");
    QTest::addColumn<double>("pauseSecond"); // as the period totals read it

    const SessionTaskStruct added = withPause();
    // An edit tells "not mentioned" from "emptied": std::nullopt leaves the field as stored, while
    // an empty list is a value and removes every pause.
    const auto edit = [](int n, std::optional<QString> name, std::optional<QList<SessionMeta>> pauses) {
        SessionTaskStructOptional change;
        change.id = remoteId(1);
        change.name = std::move(name);
        change.meta = std::move(pauses);
        return remote(n, EventObject::Session(SessionType::EditSession{change}));
    };
    // Bounds are seconds from the added session's start, so pause(300, 360) equals the pause that
    // withPause() makes.
    const auto pause = [&added](qint64 from, qint64 to) {
        return SessionMeta{SessionMetaType::PAUSE, added.startDate.addSecs(from),
                           added.startDate.addSecs(to)};
    };
    // This is event 1 in each row, which is why the edits and the checks name the session
    // remoteId(1).
    const EventSource add = remote(1, EventObject::Session(SessionType::AddSession{added}));
    // These last 60 and 120 seconds, which gives the 180 expected wherever this list wins.
    const QList<SessionMeta> two{pause(300, 360), pause(600, 720)};

    QTest::newRow("the name only: the pauses stay")
        << Events{add, edit(2, u"Edit"_qs, std::nullopt)} << u"Edit"_qs << added.meta << 60.0;
    QTest::newRow("all removed") << Events{add, edit(2, std::nullopt, QList<SessionMeta>{})} << u"Write"_qs
                                 << QList<SessionMeta>{} << 0.0;
    QTest::newRow("an end changed, a pause added")
        << Events{add, edit(2, std::nullopt, two)} << u"Write"_qs << two << 180.0;
    QTest::newRow("the name and the pauses") << Events{add, edit(2, u"Edit"_qs, QList<SessionMeta>{})}
                                             << u"Edit"_qs << QList<SessionMeta>{} << 0.0;
    // Edit 3 arrives first, then edit 2 with an empty list. If the older edit were applied, the
    // pauses would be gone and the total 0 instead of 180.
    QTest::newRow("two edits in reverse order: the later id's pauses")
        << Events{add, edit(3, std::nullopt, two), edit(2, std::nullopt, QList<SessionMeta>{})} << u"Write"_qs
        << two << 180.0;
    // Edit 3 is newer but sets only the name, so it must not bring back the pause of the add or
    // clear the two from edit 2.
    QTest::newRow("a later name keeps an earlier edit's pauses")
        << Events{add, edit(2, std::nullopt, two), edit(3, u"Edit"_qs, std::nullopt)} << u"Edit"_qs << two
        << 180.0;
}

// Checks the session as the store returns it and then the pauseSecond column by a direct query,
// since a correct list of pauses does not prove a correct total.
void TestEventApply::anEditOfThePausesReplacesThemWhole()
{
    QFETCH(Events, events);
    QFETCH(QString, name);
    QFETCH(QList<SessionMeta>, pauses);
    QFETCH(double, pauseSecond);
    CommitFixture f;
    for (const EventSource& event : events)
        f.commit({event}); // one batch each, so that the arrival order is the row's
    const std::optional<SessionTaskStruct> stored = f.sessions.get(remoteId(1));
    QVERIFY(stored);
    QCOMPARE(stored->name, name);
    QCOMPARE(stored->meta, pauses);
    // An unset QVariant also reads as 0.0, the value some rows expect. The check above that the
    // session is stored keeps a missing row from passing as "no pauses".
    QVariant storedPauseSecond;
    QVERIFY(f.dataController->context().select(
        u"SELECT pauseSecond FROM SessionTask WHERE id = ?"_qs, {remoteId(1)},
        [&](const QSqlQuery& row) { storedPauseSecond = row.value(0); }));
    QCOMPARE(storedPauseSecond.toDouble(), pauseSecond);
}

// Another device's add and a later edit of its start, applied through the repositories, leave the seconds
// of the pause that still lie within the session, which the period totals read.
void TestEventApply::appliedEventsKeepTheStoredPauseSeconds()
{
    CommitFixture f;
    const SessionTaskStruct added = withPause();
    // Queries the column anew at each call. If the query fails or finds no row, the value stays
    // unset and the comparison with a number fails, so the ignored result hides nothing.
    const auto storedPauseSecond = [&] {
        QVariant value;
        (void)f.dataController->context().select(u"SELECT pauseSecond FROM SessionTask WHERE id = ?"_qs,
                                                 {remoteId(1)},
                                                 [&](const QSqlQuery& row) { value = row.value(0); });
        return value;
    };
    f.commit({remote(1, EventObject::Session(SessionType::AddSession{added}))});
    QCOMPARE(storedPauseSecond(), QVariant(60.0));

    SessionTaskStructOptional edit;
    edit.id = remoteId(1);
    // The session now starts 330 seconds later, inside the pause that ran from 300 to 360. Only
    // 330 to 360 is left within it, hence 30 seconds below.
    edit.startDate = added.startDate.addSecs(330);
    f.commit({remote(2, EventObject::Session(SessionType::EditSession{edit}))});
    QCOMPARE(storedPauseSecond(), QVariant(30.0));
}

// Besides the final list, each row counts how often the list was assigned: once for a batch that
// changes it, however many events took part, and not at all when it ends as it began.
void TestEventApply::categoryEvents_data()
{
    QTest::addColumn<Events>("events");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<int>("writes"); // assignments of the list

    // The default category is there before any event and stays first; added ones follow it.
    const QStringList start{defaultCategory()};
    QTest::newRow("add") << Events{remote(1, addCategory(work))} << start + QStringList{u"W Work"_qs} << 1;
    QTest::newRow("add of a present category: the list is not assigned")
        << Events{remote(1, EventObject::Project(ProjectType::AddProject{DEFAULT_PROJECT().first()}))}
        << start << 0;
    // Three events touch the list, yet it is assigned once, so listeners see only the outcome and
    // never "Work" or "Other" on the way.
    QTest::newRow("add twice, then edit: one assignment")
        << Events{remote(1, addCategory(work)), remote(2, addCategory(work, u"Other"_qs)),
                  remote(3, editCategory(changes({{u"id"_qs, work}, {u"title"_qs, u"Deep"_qs}})))}
        << start + QStringList{u"W Deep"_qs} << 1;
    // The single assignment here and in the next row comes from the add; the edit contributes
    // nothing.
    QTest::newRow("edit without an id: nothing")
        << Events{remote(1, addCategory(work)), remote(2, editCategory(changes({{u"title"_qs, u"Deep"_qs}})))}
        << start + QStringList{u"W Work"_qs} << 1;
    // A null title is not the same as an absent one: the change cannot be read as a category edit,
    // so it is dropped.
    QTest::newRow("edit that does not read: nothing")
        << Events{remote(1, addCategory(work)),
                  remote(2, editCategory(
                                changes({{u"id"_qs, work}, {u"title"_qs, QJsonValue(QJsonValue::Null)}})))}
        << start + QStringList{u"W Work"_qs} << 1;
    // The first entry sets only a title and leaves the other fields alone. The entry for "nope"
    // does not create a category.
    QTest::newRow("list edit: set fields merged, unknown ids ignored")
        << Events{remote(1, addCategory(work)),
                  remote(2,
                         EventObject::Project(ProjectType::EditProjects{
                             {OptionalProject{work, u"Deep"_qs}, OptionalProject{u"nope"_qs, u"Lost"_qs}}}))}
        << start + QStringList{u"W Deep"_qs} << 1;
    // A category no longer as the decoder made it (an order JSON cannot hold) takes no edits, however many
    // edits of it came before.
    const auto retitle = [](const QString& title) {
        return editCategory(changes({{u"id"_qs, work}, {u"title"_qs, QJsonValue(title)}}));
    };
    const Project unwritable{work, u"Odd"_qs, std::numeric_limits<double>::infinity(), ProjectStatus::active,
                             ColorHash::two};
    // The title goes from Work to A to B, the category is deleted, and event 5 brings it back as
    // "Odd". Edit C finds that one and leaves it, so earlier successful edits of the same id must
    // not carry over to the new category.
    QTest::newRow("edits, deleted, added with an order JSON cannot hold, an edit: the last not applied")
        << Events{remote(1, addCategory(work)),
                  remote(2, retitle(u"A"_qs)),
                  remote(3, retitle(u"B"_qs)),
                  remote(4, deleteCategory(work)),
                  remote(5, EventObject::Project(ProjectType::AddProject{unwritable})),
                  remote(6, retitle(u"C"_qs))}
        << start + QStringList{u"W Odd"_qs} << 1;
    // A number is no title, so event 3 is skipped alone: the title goes from Work to A, stays A,
    // and then becomes B.
    QTest::newRow("edits around one that does not read: the others applied")
        << Events{remote(1, addCategory(work)), remote(2, retitle(u"A"_qs)),
                  remote(3, editCategory(changes({{u"id"_qs, work}, {u"title"_qs, QJsonValue(5)}}))),
                  remote(4, retitle(u"B"_qs))}
        << start + QStringList{u"W B"_qs} << 1;
    // The category comes and goes within the batch. The list ends equal to the one it started
    // with, so it is not assigned.
    QTest::newRow("delete") << Events{remote(1, addCategory(work)), remote(2, deleteCategory(work))} << start
                            << 0;
    // The deletion frees the id within the batch, so the second add is not skipped as a duplicate
    // and its title counts.
    QTest::newRow("deleted, then added again")
        << Events{remote(1, addCategory(work)), remote(2, deleteCategory(work)),
                  remote(3, addCategory(work, u"Again"_qs))}
        << start + QStringList{u"W Again"_qs} << 1;
}

void TestEventApply::categoryEvents()
{
    QFETCH(Events, events);
    QFETCH(QStringList, categories);
    QFETCH(int, writes);
    CommitFixture f;
    // Attached after the fixture is built and before the commit, so assignments made during set-up
    // are not counted.
    QSignalSpy assigned(f.projectService.get(), &ProjectService::projectsChanged);
    f.commit(events);
    QCOMPARE(f.categories(), categories);
    QCOMPARE(assigned.size(), writes);
}

// Profiles are compared by name and in order, with "Default" first because the fixture starts with
// it.
void TestEventApply::profileEvents_data()
{
    QTest::addColumn<Events>("events");
    QTest::addColumn<QStringList>("profiles");

    const Profile evening = CommitFixture::profile(u"P1"_qs, u"Evening"_qs);
    const Profile morning = CommitFixture::profile(u"P2"_qs, u"Morning"_qs);
    QTest::newRow("add, in order") << Events{remote(1, addProfiles({evening, morning}))}
                                   << QStringList{u"Default"_qs, u"Evening"_qs, u"Morning"_qs};
    // Presence is judged for each profile, not for the event: the copy of P1 is dropped while P2
    // from the same payload is added.
    QTest::newRow("add of a present id: skipped")
        << Events{remote(1, addProfiles({evening})),
                  remote(2, addProfiles({CommitFixture::profile(u"P1"_qs, u"Copy"_qs), morning}))}
        << QStringList{u"Default"_qs, u"Evening"_qs, u"Morning"_qs};
    QTest::newRow("edit")
        << Events{remote(1, addProfiles({evening})),
                  remote(2, editProfiles({changes({{u"id"_qs, u"P1"_qs}, {u"name"_qs, u"Late"_qs}})}))}
        << QStringList{u"Default"_qs, u"Late"_qs};
    QTest::newRow("edit without an id: no profile changes")
        << Events{remote(1, addProfiles({evening})),
                  remote(2, editProfiles({changes({{u"name"_qs, u"Late"_qs}})}))}
        << QStringList{u"Default"_qs, u"Evening"_qs};
    // The same edit as in the row before, with a different outcome: a change without an id matches
    // a profile whose own id is empty, and here one is stored.
    QTest::newRow("edit without an id: the profile with the empty id")
        << Events{remote(1, addProfiles({CommitFixture::profile(QString(), u"Nameless"_qs)})),
                  remote(2, editProfiles({changes({{u"name"_qs, u"Late"_qs}})}))}
        << QStringList{u"Default"_qs, u"Late"_qs};
    // Changes inside one event apply in list order, so the name passes through "First" and ends as
    // "Second".
    QTest::newRow("two changes of one id: the later")
        << Events{remote(1, addProfiles({evening})),
                  remote(2, editProfiles({changes({{u"id"_qs, u"P1"_qs}, {u"name"_qs, u"First"_qs}}),
                                          changes({{u"id"_qs, u"P1"_qs}, {u"name"_qs, u"Second"_qs}})}))}
        << QStringList{u"Default"_qs, u"Second"_qs};
    // The unknown id "nope" in the list neither stops the deletion of P1 nor touches P2.
    QTest::newRow("delete") << Events{remote(1, addProfiles({evening, morning})),
                                      remote(2, EventObject::Profile(ProfileType::DeleteProfile{
                                                    BulkDeletePayload{{u"P1"_qs, u"nope"_qs}}}))}
                            << QStringList{u"Default"_qs, u"Morning"_qs};
    // Only the default's key is passed over; P1, listed after it in the same payload, is still
    // deleted.
    QTest::newRow("delete of the default profile: ignored")
        << Events{remote(1, addProfiles({evening, morning})),
                  remote(2, EventObject::Profile(ProfileType::DeleteProfile{
                                BulkDeletePayload{{Profile::DEFAULT_KEY, u"P1"_qs}}}))}
        << QStringList{u"Default"_qs, u"Morning"_qs};
}

void TestEventApply::profileEvents()
{
    QFETCH(Events, events);
    QFETCH(QStringList, profiles);
    CommitFixture f;
    f.commit(events);
    QCOMPARE(f.profileNames(), profiles);
}

void TestEventApply::accountSettingEvents_data()
{
    QTest::addColumn<ChangeDictionary>("change");
    QTest::addColumn<AccountSetting>("setting");

    // Must hold the same values as the setting saved in accountSettingEvents(), field for field,
    // since the rows that change nothing expect it back.
    const AccountSetting stored{
        {u"focus"_qs, u"phone"_qs}, {u"calm"_qs}, u"new"_qs, u"guide"_qs, u"Writer"_qs, u"25-34"_qs};
    AccountSetting designer = stored;
    designer.profession = u"Designer"_qs;
    AccountSetting goals = stored;
    // Deliberately not in alphabetical order, so that sorting the list on the way would be
    // noticed.
    goals.onboardingGoal = {u"b"_qs, u"a"_qs};
    QTest::newRow("profession only") << changes({{u"profession"_qs, u"Designer"_qs}}) << designer;
    QTest::newRow("a list, in its order")
        << changes({{u"onboarding_goal"_qs, QJsonArray{u"b"_qs, u"a"_qs}}}) << goals;
    // The age group is text, so the number 34 does not fit and the stored "25-34" stays.
    QTest::newRow("a value of the wrong kind: nothing") << changes({{u"age_group"_qs, 34}}) << stored;
    QTest::newRow("no change") << ChangeDictionary{} << stored;
}

void TestEventApply::accountSettingEvents()
{
    QFETCH(ChangeDictionary, change);
    QFETCH(AccountSetting, setting);
    CommitFixture f;
    f.accountSettingManager.save(
        {{u"focus"_qs, u"phone"_qs}, {u"calm"_qs}, u"new"_qs, u"guide"_qs, u"Writer"_qs, u"25-34"_qs});
    QSignalSpy announced(&f.accountSettingManager, &AccountSettingManager::accountSettingChanged);
    f.commit({remote(1, editSetting(change))});
    // The manager's current value and the one in the store behind it are checked separately,
    // because a change held only in memory would satisfy the first alone.
    QCOMPARE(f.accountSettingManager.accountSetting(), setting);
    QCOMPARE(f.accountSettingStore->value, setting);
}

void TestEventApply::statusAndUnknownEventsChangeNoStore()
{
    CommitFixture f;
    // Gives the stores something to lose; over empty ones, an event that wrongly cleared them
    // would go unnoticed.
    f.commit({remote(1, addSession(u"Write"_qs)), remote(2, addCategory(work))});
    const QStringList sessions = f.storedSessions();
    const QStringList categories = f.categories();
    // Created after the first commit, so the one announcement expected below belongs to the second
    // batch.
    QSignalSpy published(f.publisher.get(), &DataControllerPublisher::commitEventSucceeded);

    f.commit({remote(3, EventObject::SessionStatus(SessionStatusType::StartSession(sampleStatusPayload()))),
              remote(4, EventObject::Unknown(UnknownMetadata{
                            u"TODO"_qs, u"ADD_TODO"_qs, changes({{u"id"_qs, u"T1"_qs}}), std::nullopt}))});

    QCOMPARE(f.storedSessions(), sessions);
    QCOMPARE(f.categories(), categories);
    QCOMPARE(published.size(), 1);
    // The announcement names the kinds of object the batch was about, including one this app does
    // not know, even though no store changed.
    QCOMPARE(published.first().first().value<QSet<QString>>(),
             (QSet<QString>{u"SESSION_STATUS"_qs, u"TODO"_qs}));
}

// Each row lists the calls the calendar should receive, in order, for the given switch, calendar
// and replay flag.
void TestEventApply::calendarMirroring_data()
{
    QTest::addColumn<bool>("switchedOn");
    QTest::addColumn<bool>("ownCalendar");
    QTest::addColumn<bool>("skipCalendarCreation");
    QTest::addColumn<Events>("events");
    QTest::addColumn<QStringList>("calls");

    const Events addEditDelete{remote(1, addSession(u"Write"_qs)),
                               remote(2, editSession(remoteId(1), u"Edit"_qs)),
                               remote(3, deleteSession(remoteId(1)))};
    QTest::newRow("switched off: no call") << false << true << false << addEditDelete << QStringList{};
    // The add looks up the calendar and writes "Write". The edit is mirrored as a deletion of the
    // old entry, another lookup and a new entry, and the delete removes "Edit".
    QTest::newRow("on") << true << true << false << addEditDelete
                        << QStringList{u"calendar"_qs, u"add Write to Kairu"_qs, u"delete Write"_qs,
                                       u"calendar"_qs, u"add Edit to Kairu"_qs,  u"delete Edit"_qs};
    // Lookups still happen but find no calendar, so nothing is added. Deletions do not depend on
    // the lookup and go out for both the edit and the delete.
    QTest::newRow("on without the app's calendar: deletes only")
        << true << false << false << addEditDelete
        << QStringList{u"calendar"_qs, u"delete Write"_qs, u"calendar"_qs, u"delete Edit"_qs};
    // Despite its name, the flag holds back deletions and lookups as well as new entries, so
    // replaying a log leaves the user's calendar as it is.
    QTest::newRow("a replay writes nothing") << true << true << true << addEditDelete << QStringList{};
    QTest::newRow("an edit of an unknown session: no call")
        << true << true << false << Events{remote(2, editSession(u"nope"_qs, u"Edit"_qs))} << QStringList{};
    // The session goes from the store with its category, but no "delete Write" call follows,
    // unlike when the session itself is deleted.
    QTest::newRow("a deleted category's sessions keep their events")
        << true << true << false
        << Events{remote(1, addCategory(work)), remote(2, addSession(u"Write"_qs, work)),
                  remote(3, deleteCategory(work))}
        << QStringList{u"calendar"_qs, u"add Write to Kairu"_qs};
}

void TestEventApply::calendarMirroring()
{
    QFETCH(bool, switchedOn);
    QFETCH(bool, ownCalendar);
    QFETCH(bool, skipCalendarCreation);
    QFETCH(Events, events);
    QFETCH(QStringList, calls);
    CommitFixture f;
    f.appState.setSyncSessionEventOnUserCalendar(switchedOn);
    // Without this the fake calendar has no calendar of the app's own to offer, which is the case
    // the "deletes only" row needs.
    if (ownCalendar) {
        UserCalendar own;
        own.calendarIdentifier = u"kairu"_qs;
        own.title = u"Kairu"_qs;
        f.calendar.calendar = own;
    }

    // Event by event, so that each mirror has run before the next change.
    for (const EventSource& event : events) {
        f.commit({event}, skipCalendarCreation);
        CommitFixture::settle();
    }
    QCOMPARE(f.calendar.calls, calls);
}

// Events handed over one at a time report their outcome to the caller, whereas a batch passes over
// what does not apply. The steps build on each other, so their order matters.
void TestEventApply::singleEventsOnTheWorkerPassFailuresOn()
{
    CommitFixture f;
    const auto added =
        await(f.repository.commitAsyncSessionTaskEvent(remote(1, addSession(u"Write"_qs)), true));
    QVERIFY(added);
    const auto edited = await(f.repository.handleAsyncEditSession(
        SessionTaskStructOptional{remoteId(1), u"Edit"_qs}, remoteId(2), true));
    QVERIFY(edited);
    // Uses event id 2 again, the one the edit before it applied. An equal id already counts as
    // stale, so applying the same edit twice cannot change the session.
    const auto stale = await(f.repository.handleAsyncEditSession(
        SessionTaskStructOptional{remoteId(1), u"Old"_qs}, remoteId(2), true));
    QCOMPARE(stale.error().kind(), SessionTaskError::staleVersion);
    // The same deletion inside a batch changes nothing and goes unreported; here the caller learns
    // that the session was not found.
    const auto unknown =
        await(f.repository.commitAsyncSessionTaskEvent(remote(3, deleteSession(u"nope"_qs)), true));
    QCOMPARE(unknown.error().kind(), SessionTaskError::notFound);
    f.repository.synchronize();
    // Polls because the test does not wait for synchronize() to finish. "Edit" also shows that the
    // refused "Old" left no trace.
    QTRY_COMPARE(f.storedSessions(), QStringList{remoteId(1) + u" Edit ()"_qs});
}

// Runs the tests under a QCoreApplication, so signals and waits have an event loop without a
// display.
QTEST_GUILESS_MAIN(TestEventApply)
#include "test_event_apply.moc"
