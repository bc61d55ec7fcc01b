// The session form as the sheet router builds it, over the real app, store and event log on virtual time, in
// Berlin and in New York: it opens on exactly the stored or prefilled interval with its length and nothing
// unsaved; a save of the notes alone leaves start, end and pauses as stored; pause edits are stored as left,
// or, when the log cannot apply them, refused with the sheet open and the edits kept.
#include "AppFixture.h"
#include "app/design/types/ToastQueue.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/main/DatePickerModel.h"
#include "app/main/types/SheetType.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/store/MainActorSessionTaskCoreDataRepository.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskCommandService.h"
#include "app/store/SessionTaskQueryService.h"
#include "app/sync/EventController.h"
#include "app/sync/EventSourceDBStorage.h"
#include "app/sync/HLC.h"
#include "app/sync/types/EventControllerRepositable.h"
#include "gui/design/FormSheetNavigationWrapper.h"
#include "gui/design/TextArea.h"
#include "gui/design/ToastView.h"
#include "gui/design/ViewFixtures.h"
#include "gui/design/WarningMessage.h"
#include "gui/design/XButton.h"
#include "gui/main/AddSessionForm.h"
#include "gui/main/DurationFormEditor.h"
#include "gui/main/EditSessionForm.h"
#include "gui/main/HourMinutePicker.h"
#include "gui/main/PauseEditor.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/codable/Json.h"
#include "platform/ui/Sync.h"
#include "viewtest/ViewTest.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <ctime>
#include <tuple>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

using Pauses = QList<RenderPauses::PauseTuple>;
// What the user does to the form's pauses.
using PauseEdit = std::function<void(PauseEditor&)>;

// Changes the zone for the whole process, so dates built by local() or pausesOf() from here on are
// read in it. Call it before them: "2024-11-12 22:30" is 21:30 UTC in Berlin, but 03:30 UTC of the
// next day in New York.
void useZone(const QByteArray& zone)
{
    qputenv("TZ", zone);
    // Setting the variable alone changes only the environment; this makes the C library take up
    // the new zone.
    tzset();
}

// A local date of the zone in force, "yyyy-MM-dd HH:mm".
QDateTime local(const QString& text)
{
    // Text that doesn't match the format, an empty one included, gives an invalid date rather than
    // an error.
    return QDateTime::fromString(text, u"yyyy-MM-dd HH:mm"_qs);
}

// Pauses written "yyyy-MM-dd HH:mm/yyyy-MM-dd HH:mm", read in the zone in force.
Pauses pausesOf(const QStringList& texts)
{
    // Both sides of the slash carry a full date, so a pause can lie on the day after the session's
    // start. The order of the texts is kept, since the tests compare the lists element by element.
    Pauses pauses;
    for (const QString& text : texts)
        pauses.append({local(text.section(u'/', 0, 0)), local(text.section(u'/', 1, 1))});
    return pauses;
}

// The two zones and their clock changes of 2024: Berlin's on 31 March and 27 October, New York's on 10 March
// and 3 November.
const QList<std::tuple<QByteArray, QString, QString>>& zones()
{
    // The change days stay text so that a row can append a time to them and have the result read
    // later, in its own zone.
    static const QList<std::tuple<QByteArray, QString, QString>> all{
        {QByteArray("Europe/Berlin"), u"2024-03-31"_qs, u"2024-10-27"_qs},
        {QByteArray("America/New_York"), u"2024-03-10"_qs, u"2024-11-03"_qs}};
    return all;
}

// Puts the zone in front of the row's name, so the same case reads apart for Berlin and New York.
// Qt Test copies the name, so the temporary may go; the returned row takes its values in the order
// of the columns.
QTestData& zoneRow(const QByteArray& zone, const QByteArray& name)
{
    return QTest::newRow(QByteArray(zone + ": " + name).constData());
}

// Presses the middle of the widget as a mouse would, and flushes the interface so that callers can
// check the form on their next line. The widget must not be null.
void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    ui::flush();
}

} // namespace

// Each test row starts a fresh app in its zone, stores or prefills a session, opens the form
// through show() and compares form, record and log. The check helpers use QCOMPARE and QVERIFY,
// which on failure return only from the helper, so a test that must stop there asks
// QTest::currentTestFailed() afterwards.
class TestSessionFormIntervals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        // A failure here ends the run: Qt Test runs no test function after a failed
        // initTestCase().
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void cleanup();

    void anEditOpensOnTheStoredSessionAndANotesSaveKeepsIt_data();
    void anEditOpensOnTheStoredSessionAndANotesSaveKeepsIt();
    void anAddOpensOnItsIntervalAndSavesIt_data();
    void anAddOpensOnItsIntervalAndSavesIt();
    void pauseEditsAreStored_data();
    void pauseEditsAreStored();
    void aPauseEditTheLogCannotApplyKeepsTheSheetOpen();

private:
    // Valid only after start(): until then, and again after cleanup(), there is no fixture to
    // reach through.
    App& app() { return *m_fixture->app; }
    AppState& state() { return *app().appState(); }
    // A started app on the virtual clock at 20 November 2024, 12:00 UTC, in `zone`.
    void start(const QByteArray& zone);
    // A record stored through the log; its id.
    QString store(const QString& name, const QDateTime& start, const QDateTime& end,
                  const Pauses& pauses = {});
    SessionTaskStruct record(const QString& id);
    // The sheet the router shows for `sheet`, built by the app's builder, in an active window; then a second
    // of virtual time, long past the date model's reactions.
    AddSessionForm& show(const SheetType& sheet);
    AddSessionForm& openEdit(const QString& id);
    // What the form shows: the model's interval and the editor's rows must say the same.
    void checkShows(AddSessionForm& form, const QDateTime& start, const QDateTime& end, const Pauses& pauses);
    // Nothing unsaved: the leave guard lets the sheet go without asking.
    void checkNothingUnsaved(AddSessionForm& form);
    void save(AddSessionForm& form);
    QList<EventSource> log();

    std::unique_ptr<AppFixture> m_fixture;
    // Declared after the fixture, so it is destroyed before it, in the same order that cleanup()
    // and start() follow by hand.
    std::unique_ptr<QWidget> m_window;
};

// Runs after each row, a failed one too. The window goes first because the form in it was built on
// the app's view context, which ends with the fixture.
void TestSessionFormIntervals::cleanup()
{
    m_window.reset();
    m_fixture.reset();
    useZone("UTC");
}

void TestSessionFormIntervals::start(const QByteArray& zone)
{
    // The zone comes first, so the app is built and started with it already in force. The tests in
    // turn call start() before they turn any text into a date.
    useZone(zone);
    m_window.reset();
    m_fixture.reset();
    m_fixture = std::make_unique<AppFixture>();
    // Set before the app starts, so that it starts at this time. It is 13:00 in Berlin and 07:00
    // in New York, and later than every session the rows use.
    m_fixture->clock->set(QDateTime::fromString(u"2024-11-20T12:00:00Z"_qs, Qt::ISODate));
    m_fixture->start();
    m_fixture->settle();
    state().setUserSelectedDefaultMood(SessionTaskType::fullFocus);
}

// Adds the session through the command service, then finds its id by asking for the sessions in
// the same interval and taking the first with this name. A name must therefore be unique within
// the interval. Finding none gives an empty id.
QString TestSessionFormIntervals::store(const QString& name, const QDateTime& start, const QDateTime& end,
                                        const Pauses& pauses)
{
    const auto added = app().sessionTaskCommandService().addSession(
        {name, u"Note"_qs, start, end, SessionTaskType::fullFocus, app().projectService().activeProject().id,
         RenderPauses::convertTupleToMetaPauses(pauses)});
    // QVERIFY returns without a value when it fails, which a function returning a string can't do.
    // Inside the lambda it only leaves the lambda: the failure is recorded and the function goes
    // on.
    [&] { QVERIFY(added); }();
    for (const SessionTaskViewStruct& task :
         app().sessionTaskQueryService().getSessionTaskIntersectingRange(start, end))
        if (task.name == name)
            return task.id;
    return {};
}

// An unknown id gives a default record instead of a crash, and the comparisons that follow then
// fail on its fields.
SessionTaskStruct TestSessionFormIntervals::record(const QString& id)
{
    return app().mainActorSessionTaskRepository().get(id).value_or(SessionTaskStruct{});
}

// The state is told of the sheet first, since the tests later read from it whether the sheet is
// still open and ask it for the leave guard. The returned form belongs to the window: the next
// show(), start() or cleanup() destroys it, and references to it end there.
AddSessionForm& TestSessionFormIntervals::show(const SheetType& sheet)
{
    state().navigateToSheet(sheet);
    m_window = std::make_unique<QWidget>();
    m_window->resize(540, 900);
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    const ViewContext& context = app().viewContext();
    QWidget* built = nullptr;
    // Any sheet that is not an add is taken for an edit, and its payload is dereferenced
    // unchecked, so pass only these two kinds.
    if (const auto* add = sheet.payload<SheetType::AddSessionManually>())
        built = context.builders().addSessionForm.build(context, m_window.get(), *add);
    else
        built = context.builders().editSessionForm.build(context, m_window.get(),
                                                         *sheet.payload<SheetType::EditSession>());
    layout->addWidget(built);
    [&] { QVERIFY(showActive(*m_window)); }();
    m_fixture->scheduler->advance(1s);
    ui::flush();
    // The edit sheet holds the add form inside it, while the add sheet is that form itself.
    // Returning the inner form lets the same checks serve both.
    auto* edit = qobject_cast<EditSessionForm*>(built);
    return edit ? *edit->form() : *qobject_cast<AddSessionForm*>(built);
}

// Only the id is filled in, so the interval, notes and pauses found in the form afterwards can't
// have come from this task.
AddSessionForm& TestSessionFormIntervals::openEdit(const QString& id)
{
    SessionTaskStruct task;
    task.id = id;
    return show(SheetType::editSession(task));
}

void TestSessionFormIntervals::checkShows(AddSessionForm& form, const QDateTime& start, const QDateTime& end,
                                          const Pauses& pauses)
{
    const DatePickerModel& dates = form.model().model();
    // Dates compare as points in time, so a start held in UTC equals the same moment held in local
    // time.
    QCOMPARE(dates.startDate(), start);
    QCOMPARE(dates.endDate(), end);
    // secsTo() counts time that really passed, not the difference of the clock faces. In Berlin,
    // 01:30 to 03:30 on 31 March is 3600 seconds, one hour; 00:30 to 03:30 on 27 October is 14400
    // seconds, four hours.
    const HourMinuteSecond length = DatePickerModel::totalSecondToTimeTuple(start.secsTo(end));
    QCOMPARE(dates.hourMinDuration(), length);
    DurationFormEditor& editor = *form.durationEditor();
    // The hours column offers 0 to 23: a longer session shows no hour there.
    const QList<QComboBox*>& columns = editor.durationPicker()->columns();
    QCOMPARE(columns[0]->currentIndex(), length.hour < 24 ? int(length.hour) : -1);
    QCOMPARE(columns[1]->currentIndex(), int(length.minute));
    QCOMPARE(editor.startTimeEditor()->dateTime(), start);
    QCOMPARE(editor.endTimeEditor()->dateTime(), end);
    // Converted before the day is taken, because the expected start may be held in UTC, as it is
    // when it derives from the virtual clock.
    QCOMPARE(editor.startDayEditor()->date(), start.toLocalTime().date());
    QCOMPARE(form.model().pauses, pauses);
    PauseEditor& rows = *editor.pauseEditor();
    // Must precede the loop: a mismatch returns here, so the loop never indexes past the expected
    // pauses.
    QCOMPARE(rows.rowCount(), int(pauses.size()));
    for (int row = 0; row < rows.rowCount(); ++row) {
        QCOMPARE(rows.startEditor(row)->dateTime(), pauses[row].first);
        QCOMPARE(rows.endEditor(row)->dateTime(), pauses[row].second);
    }
    // No pause lies outside: nothing warns of one, and the save button takes a click.
    QVERIFY(!form.model().hasPauseOutsideBound());
    QVERIFY(form.wrapper()->primaryView()->isEnabled());
}

// Hands the guard a continuation that only sets a flag, so the sheet stays open and the test can
// go on with it. With nothing unsaved the guard must run it at once, and no alert may be raised on
// the form's model.
void TestSessionFormIntervals::checkNothingUnsaved(AddSessionForm& form)
{
    QVERIFY(!form.model().hasUnsavedChanges());
    bool left = false;
    state().dismissSheetGuard()([&left] { left = true; });
    QVERIFY(left);
    QVERIFY(!form.model().alertType);
}

void TestSessionFormIntervals::save(AddSessionForm& form)
{
    click(form.wrapper()->primaryView());
}

// A failed read counts as an empty log. Tests therefore compare the size with one taken just
// before the save, and do so before they touch the last event.
QList<EventSource> TestSessionFormIntervals::log()
{
    auto rows = EventSourceDBStorage::get(QString(), app().dataController().context());
    return rows ? toEventSources(*rows) : QList<EventSource>{};
}

void TestSessionFormIntervals::anEditOpensOnTheStoredSessionAndANotesSaveKeepsIt_data()
{
    QTest::addColumn<QByteArray>("zone");
    // Dates and pauses travel as text because this function fills the table for both zones before
    // any row has set its own. Dates built here would be read in whatever zone was in force then.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("pauses");

    for (const auto& [zone, spring, autumn] : zones()) {
        zoneRow(zone, "an hour within a day")
            << zone << u"2024-11-12 22:30"_qs << u"2024-11-12 23:30"_qs << QStringList();
        zoneRow(zone, "three hours across midnight")
            << zone << u"2024-11-12 22:30"_qs << u"2024-11-13 01:30"_qs << QStringList();
        // 25 hours, more than the hours column can offer, so checkShows() expects index -1 there
        // and 0 in the minutes.
        zoneRow(zone, "a day and an hour")
            << zone << u"2024-11-12 10:00"_qs << u"2024-11-13 11:00"_qs << QStringList();
        // The clock jumps from 02:00 to 03:00 in both zones, so this session lasts one hour, not
        // two. Both ends lie outside the skipped hour, so each names one moment.
        zoneRow(zone, "across the spring change")
            << zone << spring + u" 01:30"_qs << spring + u" 03:30"_qs << QStringList();
        // An hour is repeated, from 02:00 in Berlin and from 01:00 in New York, so the session
        // lasts four hours. Neither end falls into the repeated hour, where a local time would be
        // ambiguous.
        zoneRow(zone, "across the autumn change")
            << zone << autumn + u" 00:30"_qs << autumn + u" 03:30"_qs << QStringList();
        zoneRow(zone, "a pause before its 25th minute")
            << zone << u"2024-11-12 22:30"_qs << u"2024-11-12 23:30"_qs
            << QStringList{u"2024-11-12 22:40/2024-11-12 22:50"_qs};
        // The second pause ends exactly with the session, at 23:30. That still counts as inside,
        // since checkShows() demands that no pause is out of bounds.
        zoneRow(zone, "pauses after its 25th minute")
            << zone << u"2024-11-12 22:30"_qs << u"2024-11-12 23:30"_qs
            << QStringList{u"2024-11-12 23:00/2024-11-12 23:10"_qs, u"2024-11-12 23:20/2024-11-12 23:30"_qs};
        // By the clock 00:10 is earlier than the session's start at 22:30; only the date places
        // the pause inside.
        zoneRow(zone, "a pause after midnight") << zone << u"2024-11-12 22:30"_qs << u"2024-11-13 01:30"_qs
                                                << QStringList{u"2024-11-13 00:10/2024-11-13 00:40"_qs};
    }
}

void TestSessionFormIntervals::anEditOpensOnTheStoredSessionAndANotesSaveKeepsIt()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, pauses);
    // Written with this-> because the fetched text named start hides the method.
    this->start(zone);
    const QString id = store(u"Stored"_qs, local(start), local(end), pausesOf(pauses));
    const SessionTaskStruct stored = record(id);
    // Confirms that the store itself kept the interval, so a later mismatch points to the form.
    QCOMPARE(stored.startDate, local(start));
    QCOMPARE(stored.endDate, local(end));

    AddSessionForm& form = openEdit(id);
    checkShows(form, local(start), local(end), pausesOf(pauses));
    if (QTest::currentTestFailed())
        return;
    checkNothingUnsaved(form);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!form.footerWarning());

    // The notes, typed, and the save button.
    auto* notes = form.notes()->findChild<QPlainTextEdit*>();
    QVERIFY(notes);
    notes->setFocus();
    // Moves the cursor behind the stored "Note", so that typing " fixed" gives "Note fixed".
    QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(notes, u" fixed"_qs);
    // Counted right before the save, so the difference afterwards is the save's alone.
    const int logged = int(log().size());
    save(form);

    QVERIFY(!state().sheet());
    SessionTaskStruct expected = stored;
    expected.notes = u"Note fixed"_qs;
    // Compares the whole record in serialised form, so a change to any serialised field shows, not
    // just to the interval and pauses.
    QCOMPARE(QString::fromUtf8(toData(record(id))), QString::fromUtf8(toData(expected)));
    // One edit of the notes alone went into the log, to be synced as it is.
    const QList<EventSource> events = log();
    QCOMPARE(events.size(), logged + 1);
    const SessionType* session = events.last().payload.session();
    QVERIFY(session && session->get<SessionType::EditSession>());
    // The expected overlay sets only the id and the notes. A save that also sent the start, end or
    // pauses would fail here, even if their values equalled the stored ones.
    SessionTaskStructOptional notesOnly;
    notesOnly.id = id;
    notesOnly.notes = u"Note fixed"_qs;
    QCOMPARE(session->get<SessionType::EditSession>()->overlay, notesOnly);

    // Opened again, it shows what is stored.
    AddSessionForm& again = openEdit(id);
    checkShows(again, local(start), local(end), pausesOf(pauses));
    QCOMPARE(again.model().notes, u"Note fixed"_qs);
    checkNothingUnsaved(again);
}

void TestSessionFormIntervals::anAddOpensOnItsIntervalAndSavesIt_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("start"); // of the calendar's drag; none: the add button's form, ending now
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("sessionMinutes");

    for (const auto& [zone, spring, autumn] : zones()) {
        // The configured length must decide the add button's interval but leave a drag alone: a
        // drag of 15 minutes stays 15 minutes whether sessions last 25, 50 or 90.
        for (const int minutes : {25, 50, 90}) {
            const QByteArray length = ", sessions of " + QByteArray::number(minutes) + " minutes";
            zoneRow(zone, "drag of 15 minutes" + length)
                << zone << u"2024-11-19 14:00"_qs << u"2024-11-19 14:15"_qs << minutes;
            zoneRow(zone, "drag of 90 minutes" + length)
                << zone << u"2024-11-19 14:00"_qs << u"2024-11-19 15:30"_qs << minutes;
            // Empty texts tell the test that there was no drag; it then works out the expected
            // interval from the clock and the session length.
            zoneRow(zone, "the add button's form" + length) << zone << QString() << QString() << minutes;
        }
        zoneRow(zone, "drag of 3 hours across midnight")
            << zone << u"2024-11-18 22:30"_qs << u"2024-11-19 01:30"_qs << 25;
        zoneRow(zone, "drag across the autumn change")
            << zone << autumn + u" 00:30"_qs << autumn + u" 03:30"_qs << 25;
    }
}

void TestSessionFormIntervals::anAddOpensOnItsIntervalAndSavesIt()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, sessionMinutes);
    this->start(zone);
    SettingModelContainer& settings = app().settingModelContainer();
    // Works on a copy of the profiles, changes the selected one and sets the whole list again, so
    // the change passes through the settings container. The check below confirms that the session
    // machine has taken it up.
    QList<Profile> profiles = settings.profiles();
    for (Profile& profile : profiles)
        if (profile.id == settings.selectedProfile().id)
            profile.setting.sessionDuration = sessionMinutes;
    settings.setProfiles(profiles);
    QCOMPARE(app().sessionMachine().sessionDuration(), qint64(sessionMinutes));

    // Read before show(), which lets a second of virtual time pass. The form must keep the moment
    // at which it was opened as its end, not move on with the clock.
    const QDateTime now = m_fixture->clock->now();
    const bool drag = !start.isEmpty();
    std::optional<SessionTaskStruct> initial;
    if (drag) {
        // What the day calendar hands the router at the end of a drag on its sessions' side.
        initial = SessionTaskStruct{};
        initial->startDate = local(start);
        initial->endDate = local(end);
        initial->type = SessionTaskType::fullFocus;
        initial->projectId = app().projectService().activeProject().id;
    }
    // With 90 minutes this goes back 5400 seconds, from 12:00 to 10:30 UTC.
    const QDateTime shownStart = drag ? local(start) : now.addSecs(-60 * sessionMinutes);
    const QDateTime shownEnd = drag ? local(end) : now;
    AddSessionForm& form = show(SheetType::addSessionManually(initial, drag ? AddSessionFormSource::calendar
                                                                            : AddSessionFormSource::button));
    checkShows(form, shownStart, shownEnd, {});
    if (QTest::currentTestFailed())
        return;
    checkNothingUnsaved(form);
    if (QTest::currentTestFailed())
        return;

    // Saved untouched, so the stored session must equal what the form opened with.
    save(form);
    QVERIFY(!state().sheet());
    const QList<SessionTaskViewStruct> saved =
        app().sessionTaskQueryService().getSessionTaskIntersectingRange(shownStart, shownEnd);
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved.first().startDate, shownStart);
    QCOMPARE(saved.first().endDate, shownEnd);
}

void TestSessionFormIntervals::pauseEditsAreStored_data()
{
    QTest::addColumn<QByteArray>("zone");
    // The row carries the user's action as a function, so one test body serves removals and
    // changes alike.
    QTest::addColumn<PauseEdit>("edit");
    QTest::addColumn<QStringList>("left");

    const PauseEdit removeFirst = [](PauseEditor& pauses) { click(pauses.removeButton(0)); };
    // Always takes row 0, because the next pause moves up into it after a removal. The loop relies
    // on each click taking a row away.
    const PauseEdit removeAll = [](PauseEditor& pauses) {
        while (pauses.rowCount() > 0) {
            click(pauses.removeButton(0));
            QCoreApplication::processEvents();
        }
    };
    // Five minutes more, stepped with the keyboard on the end's minutes.
    const PauseEdit laterEnd = [](PauseEditor& pauses) {
        QDateTimeEdit* end = pauses.endEditor(1);
        end->setFocus();
        // The Up key steps the current section, so the minutes must be chosen first. Five steps
        // take the second pause's end from 23:10 to 23:15.
        end->setCurrentSection(QDateTimeEdit::MinuteSection);
        for (int step = 0; step < 5; ++step)
            QTest::keyClick(end, Qt::Key_Up);
    };
    for (const auto& [zone, spring, autumn] : zones()) {
        zoneRow(zone, "the first removed")
            << zone << removeFirst << QStringList{u"2024-11-12 23:00/2024-11-12 23:10"_qs};
        zoneRow(zone, "all removed") << zone << removeAll << QStringList();
        zoneRow(zone, "an end changed")
            << zone << laterEnd
            << QStringList{u"2024-11-12 22:40/2024-11-12 22:50"_qs, u"2024-11-12 23:00/2024-11-12 23:15"_qs};
    }
}

void TestSessionFormIntervals::pauseEditsAreStored()
{
    QFETCH(QByteArray, zone);
    QFETCH(PauseEdit, edit);
    QFETCH(QStringList, left);
    start(zone);
    const Pauses pauses =
        pausesOf({u"2024-11-12 22:40/2024-11-12 22:50"_qs, u"2024-11-12 23:00/2024-11-12 23:10"_qs});
    const QString id =
        store(u"Paused"_qs, local(u"2024-11-12 22:30"_qs), local(u"2024-11-12 23:30"_qs), pauses);
    const SessionTaskStruct stored = record(id);

    AddSessionForm& form = openEdit(id);
    edit(*form.durationEditor()->pauseEditor());
    // The edit must reach the model at once, before any save, and leave the other pauses in their
    // order.
    QCOMPARE(form.model().pauses, pausesOf(left));
    QVERIFY(form.model().hasUnsavedChanges());
    const int logged = int(log().size());
    save(form);

    QVERIFY(!state().sheet());
    SessionTaskStruct expected = stored;
    // Only the pauses differ from the stored record; the interval, notes and the rest are expected
    // back unchanged.
    expected.meta = RenderPauses::convertTupleToMetaPauses(pausesOf(left));
    QCOMPARE(QString::fromUtf8(toData(record(id))), QString::fromUtf8(toData(expected)));
    // One edit of the pauses alone, which the other devices apply as this one did.
    const QList<EventSource> events = log();
    QCOMPARE(events.size(), logged + 1);
    const SessionTaskStructOptional& overlay =
        events.last().payload.session()->get<SessionType::EditSession>()->overlay;
    // As with the notes, only the edited field may be set beside the id.
    SessionTaskStructOptional pausesOnly;
    pausesOnly.id = id;
    pausesOnly.meta = expected.meta;
    QCOMPARE(overlay, pausesOnly);
    QCOMPARE(m_fixture->usage->events.last().first, u"EditSession"_qs);

    AddSessionForm& again = openEdit(id);
    checkShows(again, stored.startDate, stored.endDate, pausesOf(left));
    checkNothingUnsaved(again);
}

// Another device's later edit of the pauses arrived while the form was open, stamped far ahead of this
// device's clock: this device's edit of them loses wherever it is applied. The save says so and keeps the
// sheet and its rows as left; nothing goes into the log.
void TestSessionFormIntervals::aPauseEditTheLogCannotApplyKeepsTheSheetOpen()
{
    start("Europe/Berlin");
    const Pauses pauses =
        pausesOf({u"2024-11-12 22:40/2024-11-12 22:50"_qs, u"2024-11-12 23:00/2024-11-12 23:10"_qs});
    const QString id =
        store(u"Paused"_qs, local(u"2024-11-12 22:30"_qs), local(u"2024-11-12 23:30"_qs), pauses);
    AddSessionForm& form = openEdit(id);

    SessionTaskStructOptional elsewhere;
    elsewhere.id = id;
    // An empty list that is set, not a missing one: it removes all pauses, where an unset field
    // would leave them out of the edit.
    elsewhere.meta = QList<SessionMeta>{};
    // The id is made from a time 30 days after the virtual now, so it ranks after whatever this
    // device stamps during the test.
    const QString ahead = EventController::convertHLCToStringId(
        HLC{hlcTimeStamp(m_fixture->clock->now().addDays(30)), 0, u"OTHER"_qs});
    AppFixture::await(app().eventControllerRepository()->commitEvents(
        {EventSource(ahead, ahead, EventObject::Session(SessionType::EditSession{elsewhere}))}, true));
    const SessionTaskStruct afterElsewhere = record(id);
    // The other edit has taken effect in the store, while the open form still holds its two
    // pauses. The removal below starts from those two and leaves the second.
    QVERIFY(afterElsewhere.meta.isEmpty());

    click(form.durationEditor()->pauseEditor()->removeButton(0));
    const Pauses kept = form.model().pauses;
    QCOMPARE(kept, Pauses{pauses[1]});
    // Taken after the other device's event was committed, so that event is part of the count and
    // only the refused save could raise it.
    const int logged = int(log().size());
    save(form);
    m_fixture->scheduler->advance(1s);
    ui::flush();

    QVERIFY(state().sheet());
    QCOMPARE(form.model().pauses, kept);
    QCOMPARE(form.durationEditor()->pauseEditor()->rowCount(), 1);
    // Compared with the record as the other device left it, not as first stored: the refused save
    // must not bring pauses back.
    QCOMPARE(QString::fromUtf8(toData(record(id))), QString::fromUtf8(toData(afterElsewhere)));
    QCOMPARE(log().size(), logged);
    QVERIFY(app().popUpToastQueue().isShowing());
    const ToastMessage& toast = form.toastHost()->view()->item();
    QVERIFY(toast.title);
    QCOMPARE(toast.title->text(), localizedString(u"$session_not_saved"_qs));
    QCOMPARE(toast.message.text(),
             u"The session was changed more recently on another device; this change was not saved."_qs);
    // A refused save must not be reported as an edit. The first half keeps last() from being
    // called on an empty list.
    QVERIFY(m_fixture->usage->events.isEmpty() || m_fixture->usage->events.last().first != u"EditSession"_qs);
}

int main(int argc, char** argv)
{
    // Set up before the application object exists, because Qt loads its platform, screens
    // included, when that object is constructed.
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestSessionFormIntervals test;
    // The result becomes the exit code, which is zero only if no test failed.
    return QTest::qExec(&test, argc, argv);
}

#include "test_sessionformintervals.moc"
