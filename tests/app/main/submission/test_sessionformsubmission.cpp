// The session form's save and delete over the real event log, store and query service in a temporary folder,
// on virtual time: what is stored, which usage event is recorded, when the sheet closes, and that a change
// the store refuses keeps the sheet open with everything typed and says why.
#include "CommitFixture.h"
#include "app/engine/FakeSessionMachine.h"

#include "app/growth/types/Instrumentable.h"
#include "app/main/AddSessionFormModel.h"
#include "app/main/RenderPauses.h"
#include "app/store/SessionTaskCommandService.h"
#include "app/store/SessionTaskQueryService.h"

using namespace kairu;
using namespace kairu::test;
using UsageInstrumentation::EventName;

namespace {

using Edit = std::function<void(AddSessionFormModel&)>;
using Outcome = SessionFormOutcome;

// Puts one form over the whole save path: the form calls the command and query services, these
// work on the stores in `commit`, and usage events and toasts end up in recorders. Tests store
// records directly through `commands`, open a form, change it and submit.
struct SubmissionFixture
{
    SubmissionFixture()
    {
        // Waits out the integrity check, so that its work is over before a test counts log entries
        // or makes operations fail.
        await(commit.dataController->integrityChecked());
        // Fixes the mood, so that the add rows which leave the type alone can expect fullFocus.
        commit.appState.setUserSelectedDefaultMood(SessionTaskType::fullFocus);
    }
    // The body runs before the members are destroyed: the form goes first, and no fault is armed
    // any more when the stores are torn down.
    ~SubmissionFixture()
    {
        form.reset();
        commit.faults->disarm();
    }

    // A record stored through the log, from `start` to `end` seconds after now; its id.
    QString store(qint64 start, qint64 end, const QString& name = u"Stored"_qs,
                  SessionTaskType type = SessionTaskType::fullFocus)
    {
        const QDateTime now = commit.appStateFixture.clock.now();
        // QVERIFY contains a plain `return`, which a function returning a QString cannot hold,
        // hence the lambda without a result. A failure is recorded and leaves only the lambda; the
        // lookup below still runs.
        [&] {
            QVERIFY(commands.addSession(AddSessionTaskPayload{
                name, u"Note"_qs, now.addSecs(start), now.addSecs(end), type, category(), {}}));
        }();
        // The record is found again by its name, and the first match wins, so a test must give
        // each stored record a name of its own. Without a match the id is empty.
        for (const SessionTaskStruct& task : commit.sessions.getAll(std::nullopt))
            if (task.name == name)
                return task.id;
        return {};
    }

    // The same active project that open() hands to the form, so stored and added records share it.
    QString category() const { return commit.projectService->activeProject().id; }

    AddSessionFormModel& open(AddSessionFormType type, const QString& editedId = {},
                              std::optional<AddSessionFormSource> source = std::nullopt)
    {
        // Assigning the new form alone would build it while the old one still lives; the reset
        // keeps two forms from working on the same app state at once.
        form.reset();
        form = std::make_unique<AddSessionFormModel>(
            AddSessionFormModel::Services{query, commands, commit.eventController, *commit.projectService,
                                          commit.appState, machine, commit.appStateFixture.clock,
                                          commit.appStateFixture.scheduler, instr, toasts},
            editedId, type, std::nullopt, source, commit.projectService->activeProject());
        // Appearing is a separate step from construction. Callers get a form that has been through
        // it, so they can check loaded edit data or the nearest session straight away.
        form->handleOnAppear();
        return *form;
    }

    // A record "Own" from an hour to half an hour ago, and a form that edits it, or an add form beside it.
    AddSessionFormModel& openBesideOwn(bool edit)
    {
        // The id is kept for add forms as well, so a test can tell the existing record from the
        // added one.
        ownId = store(-3600, -1800, u"Own"_qs);
        return edit ? open(AddSessionFormType::edit, ownId) : open(AddSessionFormType::add);
    }

    // From the next store operation on every one fails, as on a disk that stopped taking writes; the
    // form's own reads of `reads` operations still go through first.
    void refuseFromNowOn(int reads = 0)
    {
        // Operations count from 1: with no reads the first one fails, with three reads the fourth
        // and all later ones do. The message carries markup and "%1" so that a test notices if it
        // is formatted or altered on its way to the toast.
        commit.faults->failAt(reads + 1, {{StoreError::Kind::failed, u"disk full <b>%1</b>"_qs, 13}, false},
                              FaultInjector::Mode::fromThenOn);
    }
    // How many store operations reading the record takes.
    int operationsToRead(const QString& id)
    {
        // No fault may be armed during the measuring read. The count is then taken as the cost of
        // that read alone, which relies on disarm() starting it anew.
        commit.faults->disarm();
        (void)query.get(id);
        return commit.faults->count();
    }

    // Gives the names in the order of recording; the properties are compared separately where they
    // matter.
    QStringList eventNames() const
    {
        QStringList names;
        for (const auto& [name, properties] : instr.events)
            names << toString(name);
        return names;
    }

    // Declared before the services, which are built from its parts, and so destroyed after them.
    CommitFixture commit;
    SessionTaskCommandService commands{commit.repository, commit.eventController};
    SessionTaskQueryService query{commit.sessions, *commit.projectService, commit.dataController->context()};
    FakeSessionMachine machine{commit.appStateFixture.clock, commit.appStateFixture.scheduler};
    RecordingInstrumentation instr;
    RecordingToastManager toasts;
    std::unique_ptr<AddSessionFormModel> form;
    QString ownId;
};

// What the form holds that the user typed or picked.
QStringList typed(const AddSessionFormModel& form)
{
    // Each pause becomes "start/end". Qt's ISO format leaves out milliseconds, so the dates here
    // compare to the second.
    QStringList pauses;
    for (const auto& [start, end] : form.pauses)
        pauses << start.toString(Qt::ISODate) + u'/' + end.toString(Qt::ISODate);
    // Flattens the form into one list of texts, so that two moments can be compared in one step
    // and a difference shows which entry changed. A new field the user can edit must be added
    // here, or the tests using this list will not notice its loss.
    return {form.name,
            form.notes,
            form.model().startDate().toString(Qt::ISODate),
            form.model().endDate().toString(Qt::ISODate),
            toString(form.sessionTaskType),
            form.selectedProject.id,
            form.addVariant == AddSessionFormModel::AddVariant::Rest ? u"Rest"_qs : u"Session"_qs,
            pauses.join(u',')};
}

} // namespace

class TestSessionFormSubmission : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Fixes the zone before any test runs. The expected values take a day as 24 * 3600 seconds,
    // which a zone with daylight saving would not always keep.
    void initTestCase() { qputenv("TZ", "UTC"); }
    void anAddStoresThePayloadAndRecordsItsEvent_data();
    void anAddStoresThePayloadAndRecordsItsEvent();
    void createMoreKeepsTheSheetForTheNextEntry();
    void anEditUpdatesTheChangedFieldsOnly_data();
    void anEditUpdatesTheChangedFieldsOnly();
    void aSaveRightAfterAChangeStoresWhatTheFormThenShows_data();
    void aSaveRightAfterAChangeStoresWhatTheFormThenShows();
    void aPauseOutsideTheSessionSavesNothing();
    void deletingRecordsTheEventOfTheVariant_data();
    void deletingRecordsTheEventOfTheVariant();
    void aRefusedChangeKeepsTheSheetAndEverythingTyped_data();
    void aRefusedChangeKeepsTheSheetAndEverythingTyped();
    void alertAnswers();
};

// Each row changes a fresh add form through `edit` and names what must be stored and recorded. An
// empty `storedName` stands for a form whose intention was not typed, or was dropped.
void TestSessionFormSubmission::anAddStoresThePayloadAndRecordsItsEvent_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<std::optional<AddSessionFormSource>>("source");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedType");
    QTest::addColumn<QString>("eventName");
    QTest::addColumn<QVariantMap>("properties");

    // Without a source the event has no "source" property at all, rather than an empty one.
    const std::optional<AddSessionFormSource> none;
    const Edit session = [](AddSessionFormModel& f) {
        // Markup and a "%1" in the name must reach the store character for character.
        f.name = u"<b>Write</b> %1"_qs;
        f.sessionTaskType = SessionTaskType::partialFocus;
    };
    QTest::newRow("session, no source") << session << none << u"<b>Write</b> %1"_qs << u"partialFocus"_qs
                                        << u"AddSession"_qs << QVariantMap{};
    QTest::newRow("break drops the intention")
        << Edit([](AddSessionFormModel& f) {
               // The name is typed before the switch to a break, yet the stored name is empty. The
               // notes survive the switch and show up as has_notes.
               f.name = u"Walk"_qs;
               f.notes = u"Outside"_qs;
               f.addVariant = AddSessionFormModel::AddVariant::Rest;
           })
        << std::optional(AddSessionFormSource::button) << QString() << u"rest"_qs << u"AddBreak"_qs
        << QVariantMap{{u"has_notes"_qs, true}, {u"source"_qs, u"SessionFormMainButton"_qs}};
    QTest::newRow("from the calendar") << session << std::optional(AddSessionFormSource::calendar)
                                       << u"<b>Write</b> %1"_qs << u"partialFocus"_qs << u"AddSession"_qs
                                       << QVariantMap{{u"source"_qs, u"SessionFormCalendarDrag"_qs}};
    // The closest session ends 30 minutes ago.
    QTest::newRow("right behind the closest") << Edit([](AddSessionFormModel& f) {
        // A start one second after the nearest session's end counts as following it directly,
        // which the event notes as closest_start_date.
        f.model().setStartDate(f.nearestSessionStruct->endDate.addSecs(1));
    }) << none << QString() << u"fullFocus"_qs << u"AddSession"_qs
                                              << QVariantMap{{u"closest_start_date"_qs, true}};
    // The other side of the limit: at two seconds the property is missing.
    QTest::newRow("one second later") << Edit([](AddSessionFormModel& f) {
        f.model().setStartDate(f.nearestSessionStruct->endDate.addSecs(2));
    }) << none << QString() << u"fullFocus"_qs
                                      << u"AddSession"_qs << QVariantMap{};
}

void TestSessionFormSubmission::anAddStoresThePayloadAndRecordsItsEvent()
{
    QFETCH(Edit, edit);
    QFETCH(std::optional<AddSessionFormSource>, source);
    QFETCH(QString, storedName);
    QFETCH(QString, storedType);
    QFETCH(QString, eventName);
    QFETCH(QVariantMap, properties);

    SubmissionFixture f;
    f.store(-3600, -1800, u"Earlier"_qs); // ends 30 minutes ago, within the form's 10 s slack of its start
    AddSessionFormModel& form = f.open(AddSessionFormType::add, {}, source);
    // Rows that read the nearest session's end in their `edit` would otherwise dereference an
    // empty value.
    QVERIFY(form.nearestSessionStruct);
    edit(form);
    // Read after the edit and before the submit, so the stored dates are compared with what the
    // form held when it was saved.
    const QDateTime start = form.model().startDate();
    const QDateTime end = form.model().endDate();

    QCOMPARE(form.handleSubmit(), Outcome::close);

    QList<SessionTaskStruct> stored = f.commit.sessions.getAll(std::nullopt);
    QCOMPARE(stored.size(), 2);
    // The order of the stored records is not assumed: whichever of the two is not "Earlier" is the
    // added one.
    const SessionTaskStruct added = stored.first().name == u"Earlier"_qs ? stored.last() : stored.first();
    QCOMPARE(added.name, storedName);
    QCOMPARE(toString(added.type), storedType);
    QCOMPARE(added.startDate, start);
    QCOMPARE(added.endDate, end);
    QCOMPARE(added.projectId, f.category());
    QVERIFY(added.meta.isEmpty());
    // "Earlier" went through the command service without a form and left no usage event, so the
    // list holds the submit's event alone.
    QCOMPARE(f.eventNames(), QStringList{eventName});
    QCOMPARE(f.instr.events.first().second, properties);
    QVERIFY(f.toasts.messages().isEmpty());
}

void TestSessionFormSubmission::createMoreKeepsTheSheetForTheNextEntry()
{
    SubmissionFixture f;
    AddSessionFormModel& form = f.open(AddSessionFormType::add);
    form.createMore = true;
    // Set to false so that the check for true after the submit shows that the form asked for the
    // focus again.
    form.isInputFocused = false;
    form.name = u"Read"_qs;
    form.notes = u"Ch. 2"_qs;
    const QDateTime start = form.model().startDate();

    QCOMPARE(form.handleSubmit(), Outcome::stayOpen);

    QCOMPARE(f.commit.sessions.getAll(std::nullopt).size(), 1);
    // Both flags come from this one submit, and since the form was opened without a source none is
    // listed.
    QCOMPARE(f.instr.events.first().second,
             (QVariantMap{{u"create_more"_qs, true}, {u"has_notes"_qs, true}}));
    QVERIFY(form.name.isEmpty());
    QVERIFY(form.notes.isEmpty());
    QVERIFY(form.isInputFocused);
    QCOMPARE(form.model().startDate(), start); // nothing ends before it: the dates stay
    QCOMPARE(f.toasts.messages().size(), 1);
    // The confirmation has only a message, unlike a refusal, whose toast also has a title.
    QVERIFY(!f.toasts.messages().first().title);
    QCOMPARE(f.toasts.messages().first().message, DisplayText(u"$session_created"_qs));
}

// `changedKeys` and `events` go together: a row that logs no edit records no usage event either,
// whether the sheet closes or stays.
void TestSessionFormSubmission::anEditUpdatesTheChangedFieldsOnly_data()
{
    QTest::addColumn<bool>("rest");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QStringList>("changedKeys"); // of the logged edit; none: nothing logged
    QTest::addColumn<QStringList>("events");

    const Edit none = [](AddSessionFormModel&) {};
    const Edit notes = [](AddSessionFormModel& f) { f.notes = u"Better notes"_qs; };
    QTest::newRow("no change") << false << none << Outcome::close << QStringList() << QStringList();
    QTest::newRow("notes of a session")
        << false << notes << Outcome::close << QStringList{u"notes"_qs} << QStringList{u"EditSession"_qs};
    QTest::newRow("notes of a break")
        << true << notes << Outcome::close << QStringList{u"notes"_qs} << QStringList{u"EditBreak"_qs};
    // The record lasts 30 minutes. The end moves by one minute and the pause covers seconds 60 to
    // 120, so it lies inside the session; pauses are stored in `meta`.
    QTest::newRow("end and pauses") << false << Edit([](AddSessionFormModel& f) {
        f.model().setEndDate(f.model().endDate().addSecs(60));
        f.pauses = {{f.model().startDate().addSecs(60), f.model().startDate().addSecs(120)}};
    }) << Outcome::close << QStringList{u"endDate"_qs, u"meta"_qs}
                                    << QStringList{u"EditSession"_qs};
    // The test looks for a tag starting with "deleted" and then removes the record itself, so
    // renaming this row would change what it tests.
    QTest::newRow("deleted elsewhere meanwhile")
        << false << Edit([](AddSessionFormModel& f) { f.notes = u"Lost?"_qs; }) << Outcome::stayOpen
        << QStringList() << QStringList();
}

void TestSessionFormSubmission::anEditUpdatesTheChangedFieldsOnly()
{
    QFETCH(bool, rest);
    QFETCH(Edit, edit);
    QFETCH(Outcome, outcome);
    QFETCH(QStringList, changedKeys);
    QFETCH(QStringList, events);

    SubmissionFixture f;
    const QString id =
        f.store(-3600, -1800, u"Own"_qs, rest ? SessionTaskType::rest : SessionTaskType::fullFocus);
    AddSessionFormModel& form = f.open(AddSessionFormType::edit, id);
    QVERIFY(form.editDataLoaded);
    edit(form);
    // The record is deleted past the open form, which still holds the loaded data. This happens
    // before the log is measured, so the deletion's own entry is not counted.
    if (QByteArray(QTest::currentDataTag()).startsWith("deleted"))
        QVERIFY(f.commands.deleteSession(id));
    const int logBefore = f.commit.logSize();
    const QStringList before = typed(form);

    QCOMPARE(form.handleSubmit(), outcome);

    QCOMPARE(f.eventNames(), events);
    // A save with changes adds exactly one log entry; an unchanged or a vanished record adds none.
    QCOMPARE(f.commit.logSize(), logBefore + (changedKeys.isEmpty() ? 0 : 1));
    // Submitting leaves the form's values alone, both when the sheet closes and when it stays
    // open.
    QCOMPARE(typed(form), before);
    if (changedKeys.isEmpty())
        return;
    const QList<EventSource> log = f.commit.log();
    const SessionType* logged = log.last().payload.session();
    QVERIFY(logged && logged->get<event::EditSession>());
    // The overlay names the record by id and holds an optional for each field; one that is set
    // means the edit writes that field.
    const SessionTaskStructOptional& overlay = logged->get<event::EditSession>()->overlay;
    QCOMPARE(overlay.id, id);
    // The keys are collected in a fixed order, which `changedKeys` must follow: endDate before
    // meta, for example.
    QStringList keys;
    if (overlay.name)
        keys << u"name"_qs;
    if (overlay.notes)
        keys << u"notes"_qs;
    if (overlay.startDate)
        keys << u"startDate"_qs;
    if (overlay.endDate)
        keys << u"endDate"_qs;
    if (overlay.type)
        keys << u"type"_qs;
    if (overlay.projectId)
        keys << u"projectId"_qs;
    if (overlay.meta)
        keys << u"meta"_qs;
    QCOMPARE(keys, changedKeys);
    // Only one record was stored, so the first is the edited one. It must match the form in the
    // fields that the rows change.
    const SessionTaskStruct stored = f.commit.sessions.getAll(std::nullopt).first();
    QCOMPARE(stored.notes, form.notes);
    QCOMPARE(stored.endDate, form.model().endDate());
    QCOMPARE(stored.meta, RenderPauses::convertTupleToMetaPauses(form.pauses));
}

void TestSessionFormSubmission::aSaveRightAfterAChangeStoresWhatTheFormThenShows_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("changed");
    QTest::addColumn<qint64>("value");         // a date's seconds from the loaded start, or a length
    QTest::addColumn<qint64>("expectedStart"); // seconds from the loaded start
    QTest::addColumn<qint64>("expectedEnd");   // the same; none: the loaded end
    // The lowest value serves as the marker for "the end stays", because zero and negative offsets
    // are real expectations here.
    const qint64 none = std::numeric_limits<qint64>::min();
    // Each case runs for an edit and for an add. An end 900 s before the start moves on by a day
    // to 86400 - 900 = 85500 s after it. A start at 2700 s lies past the edited record's end at
    // 1800 s and moves back to 2700 - 86400 = -83700 s, while the end stays.
    for (const bool edit : {true, false}) {
        const auto row = [edit](const char* name) {
            // Returns a pointer because a plain `auto` result would try to copy the row. The name
            // may be a temporary, as QtTest keeps its own copy of the tag.
            return &QTest::newRow(QByteArray(QByteArray(edit ? "edit: " : "add: ") + name).constData());
        };
        // Stored until now a record that the store would have turned into a 5-minute one.
        *row("an end before the start is the next day")
            << edit << u"end"_qs << qint64(-900) << qint64(0) << qint64(24 * 3600 - 900);
        *row("a start after the end is the day before")
            << edit << u"start"_qs << qint64(2700) << qint64(2700 - 24 * 3600) << none;
        *row("a length moves the end") << edit << u"duration"_qs << qint64(3600) << qint64(0) << qint64(3600);
    }
}

// The date model reacts 10 ms after a change; a save within them still stores the interval it settles on,
// which the form then shows.
void TestSessionFormSubmission::aSaveRightAfterAChangeStoresWhatTheFormThenShows()
{
    QFETCH(bool, edit);
    QFETCH(QString, changed);
    QFETCH(qint64, value);
    QFETCH(qint64, expectedStart);
    QFETCH(qint64, expectedEnd);

    SubmissionFixture f;
    AddSessionFormModel& form = f.openBesideOwn(edit);
    const QString id = f.ownId;
    // The loaded dates are the zero point for all offsets, so they are read before the change.
    const QDateTime start = form.model().startDate();
    const QDateTime end = form.model().endDate();
    if (changed == u"end")
        form.model().setEndDate(start.addSecs(value));
    else if (changed == u"start")
        form.model().setStartDate(start.addSecs(value));
    else
        form.model().setHourMinDuration(DatePickerModel::totalSecondToTimeTuple(value));

    // The scheduler has not been advanced since the change, so the date model's delayed reaction
    // is still pending when the save begins.
    QCOMPARE(form.handleSubmit(), Outcome::close);

    const QDateTime shownStart = start.addSecs(expectedStart);
    const QDateTime shownEnd =
        expectedEnd == std::numeric_limits<qint64>::min() ? end : start.addSecs(expectedEnd);
    QCOMPARE(form.model().startDate(), shownStart);
    QCOMPARE(form.model().endDate(), shownEnd);
    std::optional<SessionTaskStruct> saved;
    // An edit is found by its id. An add is found by its empty name, since the form's name was not
    // typed and the record beside it is called "Own".
    for (const SessionTaskStruct& task : f.commit.sessions.getAll(std::nullopt))
        if (edit ? task.id == id : task.name.isEmpty())
            saved = task;
    QVERIFY(saved);
    QCOMPARE(saved->startDate, shownStart);
    QCOMPARE(saved->endDate, shownEnd);
    // Nothing was left waiting to move the dates after the save.
    f.commit.appStateFixture.scheduler.advance(std::chrono::seconds(1));
    QCOMPARE(form.model().endDate(), shownEnd);
}

void TestSessionFormSubmission::aPauseOutsideTheSessionSavesNothing()
{
    SubmissionFixture f;
    AddSessionFormModel& form = f.open(AddSessionFormType::add);
    // The pause ends two seconds after the session does, so the submit must stop before anything
    // is stored or recorded. No toast appears either, in contrast to a change that the store
    // refuses.
    form.pauses = {{form.model().startDate(), form.model().endDate().addSecs(2)}};
    const int logBefore = f.commit.logSize();
    QCOMPARE(form.handleSubmit(), Outcome::stayOpen);
    QCOMPARE(f.commit.logSize(), logBefore);
    QVERIFY(f.instr.events.isEmpty());
    QVERIFY(f.toasts.messages().isEmpty());
}

void TestSessionFormSubmission::deletingRecordsTheEventOfTheVariant_data()
{
    QTest::addColumn<SessionTaskType>("type");
    QTest::addColumn<QString>("event");
    // A session that ended early still counts as a session; rest is the type that gives the break
    // event.
    QTest::newRow("session") << SessionTaskType::endEarly << u"DeleteSession"_qs;
    QTest::newRow("break") << SessionTaskType::rest << u"DeleteBreak"_qs;
}

void TestSessionFormSubmission::deletingRecordsTheEventOfTheVariant()
{
    QFETCH(SessionTaskType, type);
    QFETCH(QString, event);

    SubmissionFixture f;
    const QString id = f.store(-3600, -1800, u"Own"_qs, type);
    AddSessionFormModel& form = f.open(AddSessionFormType::edit, id);
    // Puts the form in the state of an open confirmation, so that the check below can see
    // confirmDelete() take the alert away.
    form.alertType = EditSessionAlertType::deleteSession;

    QCOMPARE(form.confirmDelete(), Outcome::close);
    QVERIFY(!form.alertType);
    QVERIFY(f.commit.sessions.getAll(std::nullopt).isEmpty());
    QCOMPARE(f.eventNames(), QStringList{event});
    QVERIFY(f.instr.events.first().second.isEmpty());
}

// `remove` chooses between confirmDelete() and handleSubmit(), and the title tells the two
// failures apart.
void TestSessionFormSubmission::aRefusedChangeKeepsTheSheetAndEverythingTyped_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("createMore");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QString>("title");

    QTest::newRow("add") << false << false << false << u"$session_not_saved"_qs;
    QTest::newRow("add with create more") << false << true << false << u"$session_not_saved"_qs;
    QTest::newRow("edit") << true << false << false << u"$session_not_saved"_qs;
    QTest::newRow("delete") << true << false << true << u"$session_not_deleted"_qs;
}

void TestSessionFormSubmission::aRefusedChangeKeepsTheSheetAndEverythingTyped()
{
    QFETCH(bool, edit);
    QFETCH(bool, createMore);
    QFETCH(bool, remove);
    QFETCH(QString, title);

    SubmissionFixture f;
    AddSessionFormModel& form = f.openBesideOwn(edit);
    const QString id = f.ownId;
    form.name = u"Typed <i>name</i>"_qs;
    form.notes = u"Typed notes"_qs;
    form.sessionTaskType = SessionTaskType::endEarly;
    form.createMore = createMore;
    // The pause covers seconds 60 to 90 of the session and is valid, so the save gets as far as
    // the store instead of stopping at the pause check.
    form.pauses = {{form.model().startDate().addSecs(60), form.model().startDate().addSecs(90)}};
    // Form, stored records and log are all captured before the faults are armed, because reading
    // the store afterwards would fail too.
    const QStringList before = typed(form);
    const QStringList storedBefore = f.commit.snapshot();
    const int logBefore = f.commit.logSize();

    // Saving an edit reads the record first. Those reads are let through so that the write is what
    // fails; an add and a delete fail from their first operation.
    f.refuseFromNowOn(edit && !remove ? f.operationsToRead(id) : 0);
    const Outcome outcome = remove ? form.confirmDelete() : form.handleSubmit();
    // Shows that a fault really struck; otherwise the sheet could have stayed open for another
    // reason.
    QVERIFY(f.commit.faults->injected() > 0);
    // Has to come before the snapshot and the log size are read again, since these need a working
    // store.
    f.commit.faults->disarm();

    QCOMPARE(outcome, Outcome::stayOpen);
    QCOMPARE(typed(form), before);
    QCOMPARE(f.commit.snapshot(), storedBefore);
    QCOMPARE(f.commit.logSize(), logBefore);
    QVERIFY(f.instr.events.isEmpty());
    QCOMPARE(f.toasts.messages().size(), 1);
    const ToastMessage& toast = f.toasts.messages().first();
    // The title is a translation key, while the message below must be the store's text taken
    // literally.
    QCOMPARE(toast.title, std::optional(DisplayText(title)));
    QVERIFY(toast.message.isVerbatim()); // the store's words, never a key or a format
    QVERIFY2(toast.message.text().contains(u"disk full <b>%1</b>"_qs), qPrintable(toast.message.text()));

    // Once the store takes writes again the same values save.
    if (!remove)
        QCOMPARE(form.handleSubmit(), createMore ? Outcome::stayOpen : Outcome::close);
}

void TestSessionFormSubmission::alertAnswers()
{
    SubmissionFixture f;
    const QString id = f.store(-3600, -1800, u"Own"_qs);
    // Puts the edit sheet into the app state, so that the answers can be seen to leave it open or
    // close it.
    f.commit.appState.navigateToSheet(SheetType::editSession(f.commit.sessions.getAll(std::nullopt).first()));
    AddSessionFormModel& form = f.open(AddSessionFormType::edit, id);

    form.alertType = EditSessionAlertType::deleteSession;
    // Cancelling drops only the alert: the sheet stays and the record is still stored.
    form.cancelAlert();
    QVERIFY(!form.alertType);
    QVERIFY(f.commit.appState.sheet());
    QCOMPARE(f.commit.sessions.getAll(std::nullopt).size(), 1);

    form.notes = u"Changed"_qs;
    // The guard receives the dismissal as a function. With unsaved notes the form holds it back
    // and raises the alert instead, so the sheet is still there afterwards.
    f.commit.appState.dismissSheetGuard()([&] { f.commit.appState.dismissSheet(); });
    QCOMPARE(form.alertType, std::optional(EditSessionAlertType::dataHasChanged));
    QVERIFY(f.commit.appState.sheet());
    // Discarding closes the sheet without saving, so the store keeps "Note" although the form
    // holds "Changed".
    form.discardChanges();
    QVERIFY(!form.alertType);
    QVERIFY(!f.commit.appState.sheet());
    QCOMPARE(f.commit.sessions.getAll(std::nullopt).first().notes, u"Note"_qs);
}

// No window is needed, as the form model is driven directly, so a core application is enough.
QTEST_GUILESS_MAIN(TestSessionFormSubmission)
#include "test_sessionformsubmission.moc"
