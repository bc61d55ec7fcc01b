// The calendar event editor over the real app, gateway and calendar store on a temporary folder tree, on
// virtual time: its rows per variant, Ctrl+Return from anywhere, the calendar picker in its overlay, the
// written file read back, delete keeping the sheet, the refused calendar's message, and screenshots of each
// state in both appearances.
#include "AppFixture.h"
#include "platform/calendarstore/IcsText.h"

#include "app/calendar/StoreCalendarManager.h"
#include "app/main/types/SheetType.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "gui/calendar/AddOrEditCalendar.h"
#include "gui/calendar/GroupedCalendarItems.h"
#include "gui/design/DSPicker.h"
#include "gui/design/DSToggle.h"
#include "gui/design/OverlayView.h"
#include "gui/design/SmallButton.h"
#include "gui/design/TextArea.h"
#include "gui/design/ViewFixtures.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QDateTimeEdit>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

// In UTC, matching 20240304T100000Z in the event files. The form's editors work in local time, so
// comparisons with them go through toLocalTime().
const QDateTime ten(QDate(2024, 3, 4), QTime(10, 0), Qt::UTC);

// Flushes the interface but does not move the virtual clock. What the app puts on its scheduler,
// such as the picker's overlay, needs an advance by the caller.
void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    ui::flush();
}

// Seconds relative to the event's start, so -300 is five minutes before. An alarm without a
// relative offset keeps its place as NaN, which equals no expected number.
QList<double> offsets(const QList<StoreAlarm>& alarms)
{
    QList<double> list;
    for (const StoreAlarm& alarm : alarms)
        list.append(alarm.relativeOffset.value_or(qQNaN()));
    return list;
}

// The ways rowsByState opens the form. `alerts` and `noCalendar` begin as a plain add form and are
// changed after it is shown.
enum class Opened { add, edit, allDay, alerts, noCalendar };

} // namespace

// Lets a test data column hold the enum. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Opened)

class TestAddOrEditCalendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    // Prepares folders only. The app starts in launch(), once the test has written its events.
    void init();
    void cleanup();

    void rowsByState_data();
    void rowsByState();
    void builderTableBuildsBothSheets();
    void ctrlReturnSubmitsFromAnywhere_data();
    void ctrlReturnSubmitsFromAnywhere();
    void pickingACalendarThroughTheOverlay();
    void startEditorMovesTheEnd();
    void longTextsStayWhole();
    void deleteKeepsTheSheet();

private:
    App& app() { return *m_fixture->app; }
    // Casting to a reference throws if the app runs with another calendar manager, so a wrong
    // setup stops the test at once.
    CalendarStore& store()
    {
        return dynamic_cast<StoreCalendarManager&>(app().calendarManager()).calendarStore();
    }
    // Asks the store anew on each call, so it can be polled. The range runs from 3 March 10:00 to
    // 6 March 10:00 UTC, wide enough for the all-day event of 4 March in whatever zone the test
    // runs.
    QList<CalendarEvent> day() { return store().events({ten.addDays(-1), ten.addDays(2), {}}); }
    void writeCalendar(const QString& id, const QString& title, const QString& color);
    void writeEvent(const QString& calendar, const QString& uid, const QString& lines);
    // The app over the folders as the test wrote them: files written while the store's first scan runs may
    // go unseen until the next change.
    void launch();
    // `event` matters for the edit variant; an add form takes its times from the variant.
    AddOrEditCalendar& open(AddOrEditCalendarModel::Variant variant, std::optional<CalendarEvent> event = {});

    // One folder for the whole run, emptied by init() before each data row.
    QTemporaryDir m_calendars;
    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<QWidget> m_window;
    // A child of m_window, deleted with it.
    AddOrEditCalendar* m_form = nullptr;
};

// A calendar is a folder with its title and colour in two small files. The id is the folder's path
// below the root, so "work/team" makes a nested folder whose parent later heads a group in the
// picker.
void TestAddOrEditCalendar::writeCalendar(const QString& id, const QString& title, const QString& color)
{
    const QString folder = m_calendars.filePath(id);
    QDir().mkpath(folder);
    writeReplacing(folder + u"/displayname"_qs, title.toUtf8());
    writeReplacing(folder + u"/color"_qs, color.toUtf8());
}

// The uid also names the file, so a second event with the same uid in one calendar would replace
// the first. The title holds markup and a %1 on purpose: it must come back unchanged, neither
// rendered as rich text nor taken for a placeholder. `lines` adds the times and other properties.
void TestAddOrEditCalendar::writeEvent(const QString& calendar, const QString& uid, const QString& lines)
{
    writeReplacing(m_calendars.filePath(calendar + u'/' + uid + u".ics"_qs),
                   icsFile(vevent(uid, u"SUMMARY:Design review <b>%1</b>\n"_qs + lines)));
}

// Removes what the last row wrote and lays out three calendars. open() waits for exactly three, so
// adding one here means changing that number too.
void TestAddOrEditCalendar::init()
{
    QDir(m_calendars.path()).removeRecursively();
    QDir().mkpath(m_calendars.path());
    // The comma and quotes in the title check that it reaches the calendar row as written.
    writeCalendar(u"work/team"_qs, u"Team, \"core\""_qs, u"#1E88E5"_qs);
    writeCalendar(u"work/reviews"_qs, u"Reviews"_qs, u"#D84343"_qs);
    writeCalendar(u"home/family"_qs, u"Family"_qs, u"#43A047"_qs);
}

void TestAddOrEditCalendar::launch()
{
    m_fixture = std::make_unique<AppFixture>();
    // Set after the fixture is made but before start(), so the store finds the test's folder when
    // the app starts.
    Defaults::standard()->setString(CalendarStore::folderKey(), m_calendars.path());
    m_fixture->start();
    m_fixture->settle();
    app().appState()->setShowUserCalendar(true);
}

// The form holds the app's view context, so its window goes before the app.
void TestAddOrEditCalendar::cleanup()
{
    m_window.reset();
    m_form = nullptr;
    m_fixture.reset();
}

// Shows the form in a plain window of its own and returns it. The app state is told of the
// matching sheet as well, although nothing here displays it, because the tests see by that sheet
// whether the form closed itself.
AddOrEditCalendar& TestAddOrEditCalendar::open(AddOrEditCalendarModel::Variant variant,
                                               std::optional<CalendarEvent> event)
{
    // The check macros leave their function with a bare return, which a function returning a
    // reference cannot do. The lambda gives them a void function to leave; a failure is recorded
    // and open() goes on.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(app().calendarManager().allCalendars().size() == 3, 20'000); }();
    // The sheet is built from `variant` and `event` here, before both are moved into the form
    // below.
    AppState& state = *app().appState();
    if (variant.isAdd())
        state.navigateToSheet(SheetType::addCalendar(variant.initialData().value_or(StartAndEndDate{})));
    else
        state.navigateToSheet(SheetType::editCalendar(event.value_or(CalendarEvent{})));
    m_window = std::make_unique<QWidget>();
    m_window->resize(540, 700);
    m_form = new AddOrEditCalendar(app().viewContext(), std::move(variant), std::move(event), m_window.get());
    m_form->setGeometry(0, 0, 540, 700);
    [&] { QVERIFY(showActive(*m_window)); }();
    m_fixture->scheduler->runDue(); // the end lands one turn later
    ui::flush();
    return *m_form;
}

// Headings, alerts and messages are translation keys, which the test passes through
// localizedString(). Calendar titles are compared as they stand.
void TestAddOrEditCalendar::rowsByState_data()
{
    QTest::addColumn<Opened>("opened");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("calendar"); // the calendar row's title
    QTest::addColumn<QStringList>("alerts");
    QTest::addColumn<bool>("deleteShown");
    QTest::addColumn<QString>("message"); // by the calendar row; empty: none
    // Split at the space into the two alerts a new event starts with.
    const QString fiveThirty = u"$5_min_before $30_min_before"_qs;
    QTest::newRow("add") << Opened::add << u"$add_event"_qs << u"Family"_qs << fiveThirty.split(u' ') << false
                         << QString();
    // The alerts appear in the order of the file's two alarms, 15 minutes and then 5.
    QTest::newRow("edit") << Opened::edit << u"$edit_event"_qs << u"Team, \"core\""_qs
                          << QStringList{u"$15_min_before"_qs, u"$5_min_before"_qs} << true << QString();
    // This event has no alarm, so both pickers show the "none" choice.
    QTest::newRow("all-day") << Opened::allDay << u"$edit_event"_qs << u"Family"_qs
                             << QStringList{u"$none"_qs, u"$none"_qs} << true << QString();
    QTest::newRow("alerts") << Opened::alerts << u"$add_event"_qs << u"Family"_qs
                            << QStringList{u"$1_hr_before"_qs, u"$2_day_before"_qs} << false << QString();
    QTest::newRow("no-calendar") << Opened::noCalendar << u"$add_event"_qs << QString()
                                 << fiveThirty.split(u' ') << false << u"$choose_a_calendar_for_the_event"_qs;
}

// Opens the form in one of five states and reads its rows back: heading, submit caption, calendar,
// alerts, delete action, message and the all-day switch. The text fields are checked just for the
// edited event, which is the one that fills them.
void TestAddOrEditCalendar::rowsByState()
{
    QFETCH(Opened, opened);
    QFETCH(QString, heading);
    QFETCH(QString, calendar);
    QFETCH(QStringList, alerts);
    QFETCH(bool, deleteShown);
    QFETCH(QString, message);
    // Both events are written for every row, so that the wait for two events after launch() holds
    // whichever state is opened.
    writeEvent(u"work/team"_qs, u"e"_qs,
               u"DTSTART:20240304T100000Z\nDTEND:20240304T103000Z\nURL:https://example.com/agenda\n"
               "DESCRIPTION:Bring the numbers\n"
               "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT15M\nDESCRIPTION:x\nEND:VALARM\n"
               "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT5M\nDESCRIPTION:x\nEND:VALARM"_qs);
    writeEvent(u"home/family"_qs, u"d"_qs, u"DTSTART;VALUE=DATE:20240304\nDTEND;VALUE=DATE:20240305"_qs);
    launch();
    [&] { QTRY_VERIFY_WITH_TIMEOUT(day().size() == 2, 20'000); }();
    // In place before the form is first painted, and read after the last screenshot.
    PainterWarnings warnings;
    // Picks the event by its calendar, as the order in which the store lists events is not relied
    // on. Both are known to be loaded by now, so the blank event at the end is not expected.
    const auto eventIn = [&](const QString& calendarId) {
        for (const CalendarEvent& event : day())
            if (event.calendarIdentifier == calendarId)
                return event;
        return CalendarEvent{};
    };
    const auto range = StartAndEndDate{ten, ten.addSecs(1800)};
    AddOrEditCalendar& form =
        opened == Opened::edit     ? open(AddOrEditCalendarModel::Variant::Edit(), eventIn(u"work/team"_qs))
        : opened == Opened::allDay ? open(AddOrEditCalendarModel::Variant::Edit(), eventIn(u"home/family"_qs))
                                   : open(AddOrEditCalendarModel::Variant::Add(range));
    // Choice 6 must read as one hour before and choice 9 as two days before.
    if (opened == Opened::alerts) {
        form.firstAlertPicker()->choose(6);
        form.secondAlertPicker()->choose(9);
    }
    if (opened == Opened::noCalendar) {
        // Takes the calendar away behind the form's back. refresh() brings the rows in line with
        // the model, and the submit that follows must then be refused with a message.
        form.model().selectedCalendar.reset();
        form.refresh();
        click(form.submitButton());
        QVERIFY(app().appState()->sheet()); // kept open
    }
    ui::flush();

    QCOMPARE(form.heading()->text(), localizedString(heading));
    QCOMPARE(form.submitButton()->caption(), localizedString(heading));
    QCOMPARE(form.calendarTitle()->text(), calendar);
    // Goes from the picker's shown index to its label, so the text a user would see is what gets
    // compared.
    QCOMPARE(form.firstAlertPicker()->labels().at(form.firstAlertPicker()->shownIndex()),
             localizedString(alerts[0]));
    QCOMPARE(form.secondAlertPicker()->labels().at(form.secondAlertPicker()->shownIndex()),
             localizedString(alerts[1]));
    QCOMPARE(form.deleteAction() != nullptr, deleteShown);
    QCOMPARE(form.calendarMessage()->isVisible(), !message.isEmpty());
    if (!message.isEmpty())
        QCOMPARE(form.calendarMessage()->text(), localizedString(message));
    QCOMPARE(form.allDayToggle()->isOn(), opened == Opened::allDay);
    if (opened == Opened::edit) {
        QCOMPARE(form.titleField()->text(), u"Design review <b>%1</b>"_qs);
        QCOMPARE(form.urlField()->text(), u"https://example.com/agenda"_qs);
        QCOMPARE(form.notes()->textView()->toPlainText(), u"Bring the numbers"_qs);
    }
    // An all-day event has no time of day to compare with the editors.
    if (opened != Opened::allDay) {
        QCOMPARE(form.startEditor()->dateTime(), ten.toLocalTime());
        QCOMPARE(form.endEditor()->dateTime(), ten.addSecs(1800).toLocalTime());
    }
    QCOMPARE(form.notes()->height() >= AddOrEditCalendar::notesMinHeight, true);
    QVERIFY(form.notes()->height() <= AddOrEditCalendar::notesMaxHeight);

    for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
        grabView(*m_window, appearance);
        saveScreenshot(*m_window, QString::fromLatin1(QTest::currentDataTag()));
    }
    QCOMPARE(warnings.take(), QStringList());
}

// Builds both forms through the app's table of view builders and not by constructor, which checks
// that the table leads to this form and hands its arguments on.
void TestAddOrEditCalendar::builderTableBuildsBothSheets()
{
    writeEvent(u"work/team"_qs, u"e"_qs, u"DTSTART:20240304T100000Z\nDTEND:20240304T103000Z"_qs);
    launch();
    [&] { QTRY_VERIFY_WITH_TIMEOUT(app().calendarManager().allCalendars().size() == 3, 20'000); }();
    const ViewContext& context = app().viewContext();
    // Built without a parent, so the unique_ptr owns the widget.
    std::unique_ptr<QWidget> add(context.builders().addCalendarEvent.build(
        context, nullptr, {StartAndEndDate{ten, ten.addSecs(900)}}));
    auto* addForm = qobject_cast<AddOrEditCalendar*>(add.get());
    QVERIFY(addForm);
    QVERIFY(addForm->model().isAddVariant());
    QCOMPARE(addForm->model().startDate(), ten);
    // Only the edit form needs the event, so the wait for the store comes after the add form's
    // checks.
    QTRY_VERIFY_WITH_TIMEOUT(day().size() == 1, 20'000);
    std::unique_ptr<QWidget> edit(
        context.builders().editCalendarEvent.build(context, nullptr, {day().first()}));
    auto* editForm = qobject_cast<AddOrEditCalendar*>(edit.get());
    QVERIFY(editForm);
    QCOMPARE(editForm->model().title, u"Design review <b>%1</b>"_qs);
    QVERIFY(editForm->deleteAction());
}

void TestAddOrEditCalendar::ctrlReturnSubmitsFromAnywhere_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("title") << u"title"_qs;
    QTest::newRow("link") << u"url"_qs;
    QTest::newRow("notes") << u"notes"_qs;
    QTest::newRow("start") << u"start"_qs;
    // No name: the window itself holds the focus.
    QTest::newRow("nothing") << QString();
}

// Fills a new event through the keyboard, moves the focus to the row's target, presses Ctrl+Return
// there and reads the event back from the store. The result must not depend on where the focus
// was.
void TestAddOrEditCalendar::ctrlReturnSubmitsFromAnywhere()
{
    QFETCH(QString, focus);
    launch();
    AddOrEditCalendar& form =
        open(AddOrEditCalendarModel::Variant::Add(StartAndEndDate{ten, ten.addSecs(1800)}));
    // Comma, semicolon and backslash are escaped in calendar files, so getting this title back
    // shows that writing and reading undo each other. The markup and %1 must stay plain text.
    const QString title = u"Plan, \"Q2\"; a\\b <i>%1</i>"_qs;
    form.titleField()->setFocus();
    QTest::keyClicks(form.titleField(), title);
    // Return alone in a field does not submit.
    QTest::keyClick(form.titleField(), Qt::Key_Return);
    ui::flush();
    QVERIFY(app().appState()->sheet());
    form.urlField()->setFocus();
    QTest::keyClicks(form.urlField(), u"https://example.com/plan"_qs);
    auto* notes = form.notes()->textView();
    notes->setFocus();
    QTest::keyClicks(notes, u"first line"_qs);

    // Stays the window when the row names no field.
    QWidget* target = m_window.get();
    if (focus == u"title"_qs)
        target = form.titleField();
    else if (focus == u"url"_qs)
        target = form.urlField();
    else if (focus == u"notes"_qs)
        target = notes;
    else if (focus == u"start"_qs)
        target = form.startEditor();
    else
        m_window->setFocus();
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return, Qt::ControlModifier);
    ui::flush();

    // A submit that went through clears the sheet; a refused one leaves it.
    QVERIFY(!app().appState()->sheet());
    QCOMPARE(m_fixture->usage->events.last().first, u"AddCalendar"_qs);
    // The store works on real files, so this polls in real time for up to 20 seconds; virtual time
    // plays no part.
    QTRY_VERIFY_WITH_TIMEOUT(day().size() == 1, 20'000);
    const CalendarEvent written = day().first();
    QCOMPARE(written.title, title);
    QCOMPARE(written.notes, u"first line"_qs);
    QCOMPARE(written.url, u"https://example.com/plan"_qs);
    QCOMPARE(written.startDate, ten);
    QCOMPARE(written.endDate, ten.addSecs(1800));
    // The alerts were not touched, so these are the defaults of 5 and 30 minutes before the start,
    // in seconds.
    QCOMPARE(offsets(written.alarms), (QList<double>{-300, -1800}));
    QCOMPARE(written.calendarIdentifier, form.model().selectedCalendar->calendarIdentifier);
}

// Opens the picker, closes it with Escape, opens it again and picks another calendar, then
// submits. The last part shows that the picked calendar decides which folder the event is written
// to.
void TestAddOrEditCalendar::pickingACalendarThroughTheOverlay()
{
    launch();
    AddOrEditCalendar& form =
        open(AddOrEditCalendarModel::Variant::Add(StartAndEndDate{ten, ten.addSecs(1800)}));
    click(form.calendarRow());
    // The overlay is looked for only after a second of virtual time, both on opening and on
    // closing.
    m_fixture->scheduler->advance(1s);
    ui::flush();
    QVERIFY(form.pickerOverlay());
    auto* picker = form.pickerOverlay()->findChild<GroupedCalendarItems*>();
    QVERIFY(picker);
    // The groups are the parent folders of the calendar ids, "home" before "work".
    QCOMPARE(picker->headers(), (QStringList{u"home"_qs, u"work"_qs}));
    QVERIFY(picker->width() <= AddOrEditCalendar::pickerMaxWidth);
    for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
        grabView(*m_window, appearance);
        saveScreenshot(*m_window, u"picker-open"_qs);
    }

    // Escape closes the picker only; the form keeps its calendar.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get(),
                    Qt::Key_Escape);
    m_fixture->scheduler->advance(1s);
    ui::flush();
    QVERIFY(!form.pickerOverlay());
    QCOMPARE(form.calendarTitle()->text(), u"Family"_qs);
    click(form.calendarRow());
    m_fixture->scheduler->advance(1s);
    ui::flush();
    QVERIFY(form.pickerOverlay());
    // Looked up again because the earlier picker belonged to the overlay that has closed.
    picker = form.pickerOverlay()->findChild<GroupedCalendarItems*>();
    QVERIFY(picker);

    SettingAnyItem* team = nullptr;
    // Rows are matched by calendar id and not by title or position.
    for (const auto& [row, calendar] : picker->rows())
        if (calendar.calendarIdentifier == u"work/team"_qs)
            team = row;
    QVERIFY(team);
    click(team);
    m_fixture->scheduler->advance(1s);
    ui::flush();
    QVERIFY(!form.pickerOverlay());
    QVERIFY(!form.model().showCalendarPicker());
    QCOMPARE(form.calendarTitle()->text(), u"Team, \"core\""_qs);

    form.titleField()->setFocus();
    QTest::keyClicks(form.titleField(), u"In the team calendar"_qs);
    click(form.submitButton());
    QVERIFY(!app().appState()->sheet());
    QTRY_VERIFY_WITH_TIMEOUT(day().size() == 1, 20'000);
    QCOMPARE(day().first().calendarIdentifier, u"work/team"_qs);
    // Looks past the store at the folder itself: exactly one event file must have been written
    // there.
    QTRY_COMPARE_WITH_TIMEOUT(QDir(m_calendars.filePath(u"work/team"_qs)).entryList({u"*.ics"_qs}).size(), 1,
                              20'000);
}

// Moving the start keeps the length of the event. From 10:00 to 10:30 the start goes 75 minutes on
// to 11:15, and the end has to follow to 11:45, which is 105 minutes after ten.
void TestAddOrEditCalendar::startEditorMovesTheEnd()
{
    launch();
    AddOrEditCalendar& form =
        open(AddOrEditCalendarModel::Variant::Add(StartAndEndDate{ten, ten.addSecs(1800)}));
    form.startEditor()->setDateTime(ten.addSecs(75 * 60).toLocalTime());
    QCOMPARE(form.model().startDate(), ten.addSecs(75 * 60));
    QCOMPARE(form.model().endDate(), ten.addSecs(105 * 60));
    QCOMPARE(form.endEditor()->dateTime(), ten.addSecs(105 * 60).toLocalTime());
    // The end editor takes nothing before the start.
    QCOMPARE(form.endEditor()->minimumDateTime(), ten.addSecs(75 * 60).toLocalTime());
    // 10:00 lies below the editor's minimum of 11:15, so Qt raises it to that minimum and the
    // event ends when it starts.
    form.endEditor()->setDateTime(ten.toLocalTime());
    QCOMPARE(form.model().endDate(), form.model().startDate());
}

// A QLineEdit holds 32,767 characters unless told otherwise. The title has 102,404 and the link
// 40,020, so both would be cut if the form's fields kept that limit.
void TestAddOrEditCalendar::longTextsStayWhole()
{
    const QString title = QString(100 * 1024, u'x') + u"\u00e9,;\\"_qs;
    writeEvent(u"work/team"_qs, u"long"_qs,
               u"DTSTART:20240304T100000Z\nDTEND:20240304T103000Z\nURL:https://example.com/"_qs +
                   QString(40'000, u'a'));
    launch();
    [&] { QTRY_VERIFY_WITH_TIMEOUT(day().size() == 1, 20'000); }();
    CalendarEvent event = day().first();
    // The long title is set on the event in memory, while the long link has been through the file
    // and the store.
    event.title = title;
    AddOrEditCalendar& form = open(AddOrEditCalendarModel::Variant::Edit(), event);
    QCOMPARE(form.titleField()->text(), title);
    form.titleField()->setFocus();
    // Moves the cursor to the end without selecting, so the typed character is added and replaces
    // nothing.
    form.titleField()->end(false);
    QTest::keyClick(form.titleField(), Qt::Key_Exclam);
    QCOMPARE(form.model().title, title + u'!');
    QCOMPARE(form.urlField()->text().size(), 20 + 40'000);
}

// Deleting removes the event from the store but, unlike a submit, leaves both the sheet in the app
// state and the form on screen.
void TestAddOrEditCalendar::deleteKeepsTheSheet()
{
    writeEvent(u"work/team"_qs, u"e"_qs, u"DTSTART:20240304T100000Z\nDTEND:20240304T103000Z"_qs);
    launch();
    [&] { QTRY_VERIFY_WITH_TIMEOUT(day().size() == 1, 20'000); }();
    AddOrEditCalendar& form = open(AddOrEditCalendarModel::Variant::Edit(), day().first());
    QVERIFY(form.deleteAction());
    click(form.deleteAction());
    // Waits until the store no longer lists the event, so the two checks below run after the
    // deletion has gone through.
    QTRY_VERIFY_WITH_TIMEOUT(day().isEmpty(), 20'000);
    QVERIFY(app().appState()->sheet());
    QVERIFY(m_form->isVisible());
}

int main(int argc, char** argv)
{
    // The offscreen screen has to be described before Qt starts its platform with the application.
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestAddOrEditCalendar test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_addoreditcalendar.moc"
