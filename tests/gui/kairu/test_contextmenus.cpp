// The block menus over the real app, engine, session store and calendar gateway on a temporary folder tree,
// on virtual time: built from the builder table, the keys (Return edits a session, Delete deletes, also an
// event of a calendar that takes no changes), the header's scrolling, texts shown as they stand, and
// screenshots of both panels in both appearances.
#include "AppFixture.h"
#include "RootViewWindow.h"
#include "platform/calendarstore/IcsText.h"

#include "app/calendar/StoreCalendarManager.h"
#include "app/design/types/AlertType.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/main/types/SheetType.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskManager.h"
#include "app/sync/EventControllerRepository.h"
#include "gui/calendar/ContextMenuHeader.h"
#include "gui/calendar/NewCalendarContextMenu.h"
#include "gui/calendar/NewSessionContextMenu.h"
#include "gui/calendar/PickerItem.h"
#include "gui/design/OverlayView.h"
#include "gui/design/ViewFixtures.h"
#include "gui/main/ContentView.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "gui/timeline/TimelineItem.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QDir>
#include <QScrollArea>
#include <QTemporaryDir>

using namespace kairu;
using namespace kairu::test;

namespace {

// The start shared by the sessions built here and by the calendar event that init() writes as
// 20240304T100000Z. It is in UTC, so the tests do not depend on the machine's time zone.
const QDateTime ten(QDate(2024, 3, 4), QTime(10, 0), Qt::UTC);

// Searches the whole tree below the menu, in child order, so the first title belongs to the
// topmost entry built. textsShowAsTheyStand() relies on that order when it takes first() as the
// start entry.
QStringList rowTitles(QWidget& menu)
{
    QStringList titles;
    for (PickerItem* row : menu.findChildren<PickerItem*>())
        titles << row->title()->text();
    return titles;
}

// Makes a session of 50 minutes, 10:00 to 10:50, under the fixed id S-1 that
// returnEditsAndDeleteDeletes() looks for. Only a rest carries REST_KEY; every other type gets a
// null string there.
SessionTaskStruct storedSession(SessionTaskType type, const QString& name, const QString& notes)
{
    return SessionTaskStruct{u"S-1"_qs,
                             name,
                             notes,
                             ten,
                             ten.addSecs(50 * 60),
                             type,
                             type == SessionTaskType::rest ? REST_KEY : QString(),
                             {}};
}

} // namespace

class TestContextMenus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the test functions. Translations have to be in place first, since several
    // tests compare row titles with localizedString().
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    // QtTest calls this before each test function and again before each data row, so every row
    // gets a new app and a rewritten calendar folder.
    void init();
    void cleanup();

    void builderTableBuildsBothMenus();
    void rootViewShowsTheMenuOfTheModel();
    void returnEditsAndDeleteDeletes();
    void engineDecidesTheStart();
    void deleteKeyOnAnEventItsCalendarKeeps();
    void headerScrolls_data();
    void headerScrolls();
    void textsShowAsTheyStand();
    void panelsLook_data();
    void panelsLook();

private:
    // Valid only between init() and cleanup(), while the fixture exists.
    App& app() { return *m_fixture->app; }
    CalendarStore& store()
    {
        // A cast to a reference throws std::bad_cast when the app uses another calendar manager,
        // so a wrong setup ends the test instead of yielding a null store.
        return dynamic_cast<StoreCalendarManager&>(app().calendarManager()).calendarStore();
    }
    // Asks the store anew on each call, from 3 March 10:00 to 6 March 10:00 UTC. That lets the
    // QTRY macros poll it until a change on disk has arrived.
    QList<CalendarEvent> day() { return store().events({ten.addDays(-1), ten.addDays(2), {}}); }
    EventCalendarDomain onlyEvent();
    // Shows `menu` in an active window of the menu's width, as the main window's overlay does.
    QWidget& show(QWidget* menu);

    // Members are destroyed in reverse order: the window, then the app, then the folder the app
    // reads. Keep this order when adding fields.
    QTemporaryDir m_calendars;
    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<QWidget> m_window;
};

void TestContextMenus::init()
{
    // Clears what the previous test left, including the temporary folder itself; mkpath() below
    // makes it again. Without this a test would depend on which one ran before it.
    QDir(m_calendars.path()).removeRecursively();
    const QString folder = m_calendars.filePath(u"work/team"_qs);
    QDir().mkpath(folder);
    writeReplacing(folder + u"/displayname"_qs, QByteArray("  writing "));
    writeReplacing(folder + u"/color"_qs, QByteArray("#1E88E5"));
    // The event spans 10:00 to 10:50 UTC, the same time as storedSession(), and so lies inside the
    // range day() asks for.
    writeReplacing(folder + u"/e.ics"_qs,
                   icsFile(vevent(u"e"_qs, u"SUMMARY:Design review\nDTSTART:20240304T100000Z\n"
                                           "DTEND:20240304T105000Z\nDESCRIPTION:Bring the numbers"_qs)));
    m_fixture = std::make_unique<AppFixture>();
    // The key is written between constructing the fixture and starting it, so the calendar folder
    // is already in the defaults when the app starts.
    Defaults::standard()->setString(CalendarStore::folderKey(), m_calendars.path());
    m_fixture->start();
    m_fixture->settle();
    app().appState()->setShowUserCalendar(true);
    // Waits in real time, up to 20 seconds, because reading the folder does not follow the virtual
    // clock. onlyEvent() takes the first entry without a check and so depends on this wait.
    QTRY_VERIFY_WITH_TIMEOUT(day().size() == 1, 20'000);
}

void TestContextMenus::cleanup()
{
    // The window goes first: its widgets were built with the app's view context and must not
    // outlive the app. QtTest calls this after a failed test too.
    m_window.reset();
    m_fixture.reset();
}

// Needs the event that init() waited for, with its calendar still known to the store, since both
// results are dereferenced unchecked. The caller gets its own copy and may change the id, title or
// permission without changing the store.
EventCalendarDomain TestContextMenus::onlyEvent()
{
    const CalendarEvent event = day().first();
    return *toEventCalendarDomain(event, *store().calendar(event.calendarIdentifier));
}

QWidget& TestContextMenus::show(QWidget* menu)
{
    // QVERIFY leaves its function with a plain return, which does not compile in one that returns
    // a reference. The lambda gives it a void function to leave; a failure is still recorded, but
    // the calling test runs on.
    [&] { QVERIFY(showInWindow(m_window, menu, QSize(356, menu->heightForWidth(356)))); }();
    return *menu;
}

void TestContextMenus::builderTableBuildsBothMenus()
{
    const ViewContext& context = app().viewContext();
    // Built without a parent, so the unique_ptr is the sole owner and deletes the menu at the end
    // of the test.
    std::unique_ptr<QWidget> event(context.builders().calendarContextMenu.build(
        context, nullptr, {onlyEvent(), ComponentPosition::GlobalPage}));
    // The table hands back a plain QWidget; the cast gives null for any other class, which proves
    // that the right builder sits in this entry.
    QVERIFY(qobject_cast<NewCalendarContextMenu*>(event.get()));
    std::unique_ptr<QWidget> record(context.builders().sessionContextMenu.build(
        context, nullptr,
        {ComponentPosition::GlobalPage, storedSession(SessionTaskType::fullFocus, u"Write"_qs, {}),
         UsageInstrumentation::Source::SessionCalendar}));
    QVERIFY(qobject_cast<NewSessionContextMenu*>(record.get()));
    // Idle, and a calendar that takes changes: every entry.
    QCOMPARE(rowTitles(*event).size(), 4);
}

// The root view shows the menu in its modal overlay while the app state holds a model, at most 380 wide; a
// model of another event replaces the menu, clearing it closes the menu.
void TestContextMenus::rootViewShowsTheMenuOfTheModel()
{
    QVERIFY(showInWindow(m_window, app().getContentView().release(), QSize(900, 700)));
    // Lists the event ids of the menus that are really on show. A replaced menu can still be in
    // the widget tree while its overlay leaves, so each menu is judged by the nearest OverlayView
    // above it, and one without such an overlay is not counted.
    const auto shownMenus = [this] {
        QStringList ids;
        for (NewCalendarContextMenu* menu : m_window->findChildren<NewCalendarContextMenu*>()) {
            const OverlayView* overlay = qobject_cast<OverlayView*>(menu->parentWidget());
            // Stops at the first overlay found. The cast above has already tried the direct
            // parent, so the first round only repeats it when that parent is no overlay.
            for (QWidget* up = menu->parentWidget(); up && !overlay; up = up->parentWidget())
                overlay = qobject_cast<OverlayView*>(up);
            if (overlay && !overlay->isLeaving())
                ids << menu->actions().model().id();
        }
        return ids;
    };
    AppState& state = *app().appState();
    EventCalendarDomain first = onlyEvent();
    state.setCalendarContextModel(CalendarContextMenuModel{first, ComponentPosition::GlobalPage});
    // Virtual time moves only when it is advanced. One second lets the overlay's change run its
    // course before flush() and the comparison.
    m_fixture->scheduler->advance(std::chrono::seconds(1));
    ui::flush();
    QCOMPARE(shownMenus(), QStringList{first.id});
    NewCalendarContextMenu* menu = m_window->findChild<NewCalendarContextMenu*>();
    QVERIFY(menu->width() <= 380);
    QCOMPARE(menu->header()->row()->model().displayedName(), u"Design review"_qs);

    EventCalendarDomain second = first;
    // The id is what shownMenus() reports, so a changed id is what tells a replaced menu from the
    // old one.
    second.id = u"another"_qs;
    second.title = u"Planning"_qs;
    state.setCalendarContextModel(CalendarContextMenuModel{second, ComponentPosition::GlobalPage});
    m_fixture->scheduler->advance(std::chrono::seconds(1));
    ui::flush();
    QCOMPARE(shownMenus(), QStringList{u"another"_qs});

    state.setCalendarContextModel(std::nullopt);
    m_fixture->scheduler->advance(std::chrono::seconds(1));
    ui::flush();
    QCOMPARE(shownMenus(), QStringList());
}

void TestContextMenus::returnEditsAndDeleteDeletes()
{
    AppState& state = *app().appState();
    const SessionContextMenuModel model{ComponentPosition::GlobalPage,
                                        storedSession(SessionTaskType::fullFocus, u"Write"_qs, {}),
                                        UsageInstrumentation::Source::RecentNotes};
    // The state gets the model as well as the menu, because closing is observed as the state
    // losing it. Without this line the check after the key press would pass even if the key did
    // nothing.
    state.setSessionContextModel(model);
    show(new NewSessionContextMenu(
        app().viewContext(), model,
        std::make_shared<SessionTaskManager>(app().viewContext().services().eventControllerRepository, state,
                                             app().instr(), app().projectService(), state)));
    // The key goes to the window and not to the menu, so it has to work without the menu being
    // clicked first.
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QVERIFY(!state.sessionContextModel());
    QVERIFY(state.sheet());
    QCOMPARE(state.sheet()->kind(), SheetType::Kind::editSession);
    QCOMPARE(state.sheet()->payload<SheetType::EditSession>()->task.id, u"S-1"_qs);
    state.setSheet(std::nullopt);

    // Return has cleared the model, so it is set again for the second key. The same menu widget is
    // still in the window.
    state.setSessionContextModel(model);
    QTest::keyClick(m_window.get(), Qt::Key_Backspace);
    QVERIFY(!state.sessionContextModel());
    QVERIFY(state.alert());
    // Deleting a session asks first: the key raises the alert. Deleting a calendar event, in
    // deleteKeyOnAnEventItsCalendarKeeps(), takes effect without this test confirming anything.
    QCOMPARE(state.alert()->kind(), AlertType::Kind::deleteItem);
}

// Started from an idle timer the session runs and is counted under the menu's source; a second start while
// it runs is refused by the engine, counted nowhere, and the menu closes all the same.
void TestContextMenus::engineDecidesTheStart()
{
    AppState& state = *app().appState();
    const ViewServices& services = app().viewContext().services();
    auto manager = std::make_shared<SessionTaskManager>(services.eventControllerRepository, state,
                                                        app().instr(), app().projectService(), state);
    // Counts the usage events by name over the whole test, so the total must be 1 after the first
    // start and still 1 after the refused one.
    const auto startCounts = [this] {
        int count = 0;
        for (const auto& [name, properties] : m_fixture->usage->events)
            count += name == u"StartSession"_qs ? 1 : 0;
        return count;
    };
    const SessionContextMenuModel model{ComponentPosition::GlobalPage,
                                        storedSession(SessionTaskType::fullFocus, u"Write"_qs, {}),
                                        UsageInstrumentation::Source::RecentNotes};
    state.setSessionContextModel(model);
    // This menu is never shown; the test calls its actions directly, so no key or click handling
    // takes part.
    NewSessionContextMenu first(app().viewContext(), model, manager);
    first.actions().startSession();
    QVERIFY(!state.sessionContextModel());
    // Past the breathing exercise, if the settings ask for one.
    for (int second = 0; second < 120 && services.sessionMachine.state() != SessionState::session; ++second) {
        // Steps of one second, with events handled in between, let queued work finish before the
        // clock moves on. The loop ends as soon as the session runs, or after 120 virtual seconds,
        // when the check below fails.
        m_fixture->scheduler->advance(std::chrono::seconds(1));
        QCoreApplication::processEvents();
    }
    QVERIFY(services.sessionMachine.state() == SessionState::session);
    QCOMPARE(startCounts(), 1);
    // RecentNotes is the source given in the model above, so finding it here shows that the menu
    // passed its own source on.
    QCOMPARE(m_fixture->usage->lastProperties.value(u"source"_qs).toString(), u"RecentNotes"_qs);

    state.setCalendarContextModel(CalendarContextMenuModel{onlyEvent(), ComponentPosition::GlobalPage});
    NewCalendarContextMenu second(app().viewContext(), *state.calendarContextModel(), manager);
    // No start entry while a focus runs; the action itself is still refused by the engine.
    QVERIFY(!rowTitles(second).contains(localizedString(u"$start_session"_qs)));
    second.actions().startSession();
    QVERIFY(!state.calendarContextModel());
    QCOMPARE(startCounts(), 1);
}

void TestContextMenus::deleteKeyOnAnEventItsCalendarKeeps()
{
    AppState& state = *app().appState();
    EventCalendarDomain event = onlyEvent();
    // Changes only the test's copy. The calendar in the store still takes changes, which is why
    // the entries disappear while the key still deletes.
    event.calendar.allowContentModifications = false;
    const CalendarContextMenuModel model{event, ComponentPosition::GlobalPage};
    state.setCalendarContextModel(model);
    auto* menu = new NewCalendarContextMenu(
        app().viewContext(), model,
        std::make_shared<SessionTaskManager>(app().viewContext().services().eventControllerRepository, state,
                                             app().instr(), app().projectService(), state));
    show(menu);
    // Of the four entries that builderTableBuildsBothMenus() counts, the two that need a
    // changeable calendar are gone.
    QCOMPARE(rowTitles(*menu), (QStringList{localizedString(u"$start_session"_qs),
                                            localizedString(u"$add_calendar_event_to_session"_qs)}));
    // The key is there whatever the menu's copy of the calendar says; the gateway asks the store, which has
    // the last word (here it takes the change).
    QTest::keyClick(m_window.get(), Qt::Key_Backspace);
    QVERIFY(!state.calendarContextModel());
    // The deletion reaches the store in real time, so the test polls until the range is empty.
    // init() writes the event again for the next test.
    QTRY_VERIFY_WITH_TIMEOUT(day().isEmpty(), 20'000);
}

void TestContextMenus::headerScrolls_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<bool>("scrolls");
    // These rows pin the limit: 300 characters on one line do not scroll and 301 do. A line break
    // scrolls at any length, here with only 12 characters.
    QTest::newRow("300") << QString(300, u'n') << false;
    QTest::newRow("301") << QString(301, u'n') << true;
    QTest::newRow("a line break") << u"first\nsecond"_qs << true;
}

void TestContextMenus::headerScrolls()
{
    QFETCH(QString, notes);
    QFETCH(bool, scrolls);
    AppState& state = *app().appState();
    auto* menu = new NewSessionContextMenu(
        app().viewContext(),
        {ComponentPosition::GlobalPage, storedSession(SessionTaskType::fullFocus, u"Write"_qs, notes),
         UsageInstrumentation::Source::SessionCalendar},
        std::make_shared<SessionTaskManager>(app().viewContext().services().eventControllerRepository, state,
                                             app().instr(), app().projectService(), state));
    show(menu);
    ContextMenuHeader* header = menu->header();
    // A header that does not scroll has no scroll area at all, so the null pointer is the sign to
    // test.
    QCOMPARE(header->scrollArea() != nullptr, scrolls);
    const int rowHeight = header->row()->height();
    if (scrolls) {
        QVERIFY(header->height() >= ContextMenuHeader::minimumScrollHeight);
        QVERIFY(header->height() <= ContextMenuHeader::maximumScrollHeight);
        // The header is the row plus 48, held between 40 and 200. A row 100 high gives 148; a row
        // 200 high would give 248 and is cut to 200, so the cap takes hold above a row height of
        // 152.
        QCOMPARE(header->height(), std::clamp(rowHeight + 48, 40, 200));
    } else {
        QCOMPARE(header->height(), rowHeight + 48);
    }
    // The row wraps within the menu instead of running past it.
    QVERIFY(header->row()->width() <= header->width());
}

void TestContextMenus::textsShowAsTheyStand()
{
    AppState& state = *app().appState();
    // Each part would change if the text were processed: the first word is a translation key, the
    // tags would turn bold as rich text, %1 would be filled in by arg(), and U+202E reverses the
    // direction of what follows.
    const QString name = u"$delete_session <b>%1</b> \u202Eright"_qs;
    auto* menu = new NewSessionContextMenu(
        app().viewContext(),
        {ComponentPosition::GlobalPage, storedSession(SessionTaskType::fullFocus, name, {}),
         UsageInstrumentation::Source::SessionCalendar},
        std::make_shared<SessionTaskManager>(app().viewContext().services().eventControllerRepository, state,
                                             app().instr(), app().projectService(), state));
    show(menu);
    // The expected title is joined with plus signs, because arg() could replace the %1 inside the
    // name.
    QCOMPARE(rowTitles(*menu).first(), localizedString(u"$start_session"_qs) + u": "_qs + name);
    QCOMPARE(menu->header()->row()->model().displayedName(), name);
    // The start passes the name on unchanged.
    menu->actions().startSession();
    m_fixture->scheduler->advance(std::chrono::seconds(1));
    QTRY_COMPARE(app().viewContext().services().sessionMachine.mainTask(), name);
}

void TestContextMenus::panelsLook_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<ui::Appearance>("appearance");
    // Five states in two appearances make ten rows, named like focus-light and
    // read-only-event-dark.
    for (const char* state : {"focus", "break", "long-notes", "read-only-event", "event"}) {
        QTest::newRow(QByteArray(QByteArray(state) + "-light").constData())
            << QString::fromLatin1(state) << ui::Appearance::light;
        QTest::newRow(QByteArray(QByteArray(state) + "-dark").constData())
            << QString::fromLatin1(state) << ui::Appearance::dark;
    }
}

void TestContextMenus::panelsLook()
{
    QFETCH(QString, state);
    QFETCH(ui::Appearance, appearance);
    AppState& appState = *app().appState();
    auto manager =
        std::make_shared<SessionTaskManager>(app().viewContext().services().eventControllerRepository,
                                             appState, app().instr(), app().projectService(), appState);
    // Created before the menu, so that warnings raised while it is built, laid out or painted are
    // all there for the last check.
    PainterWarnings warnings;
    QWidget* menu = nullptr;
    // Matches both event and read-only-event; the exact comparison below then allows changes only
    // for the first.
    if (state.endsWith(u"event"_qs)) {
        EventCalendarDomain event = onlyEvent();
        event.calendar.allowContentModifications = state == u"event"_qs;
        menu =
            new NewCalendarContextMenu(app().viewContext(), {event, ComponentPosition::GlobalPage}, manager);
    } else {
        // The long text has 435 characters, 15 for the first line and 14 times 30 after it, and
        // also a line break, so it meets both conditions for a scrolling header. The short one
        // meets neither.
        const QString notes =
            state == u"long-notes"_qs
                ? u"Outline first.\n"_qs + QString(u"Draft the section on margins, "_qs).repeated(14)
                : u"Kept to the outline"_qs;
        menu = new NewSessionContextMenu(
            app().viewContext(),
            {ComponentPosition::GlobalPage,
             storedSession(state == u"break"_qs ? SessionTaskType::rest : SessionTaskType::fullFocus,
                           u"Write chapter 3"_qs, notes),
             UsageInstrumentation::Source::SessionCalendar},
            manager);
    }
    Backdrop backdrop(menu, 0, 356);
    // The same width and height rule as in show(), so the pictures have the size the menu has in
    // the other tests.
    backdrop.resize(356, menu->heightForWidth(356));
    const QImage picture = grabView(backdrop, appearance);
    // Only asks that something was painted. How the panel looks is left to whoever views the saved
    // screenshot.
    QVERIFY(coveredPixels(picture) > 0);
    saveScreenshot(backdrop, state);
    QCOMPARE(warnings.take(), QStringList());
}

int main(int argc, char** argv)
{
    // Has to come before the application object, since Qt chooses its platform and screens when
    // that is constructed.
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestContextMenus test;
    // The number of failed tests becomes the exit code, so zero means that all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "test_contextmenus.moc"
