// The day calendar over the real app: its state manager, calendar gateway on calendar folders in a temporary
// tree, session store and event log, on virtual time. Real mouse, key, wheel, gesture and drag events:
// drawing a session or an event, moving and resizing blocks, the handles' snapping, Alt's rounding, the block
// menus, the keys of an edit, text and all-day events dropped, the pinch and Ctrl with the wheel; screenshots
// of a busy day, a block being drawn and one being moved, in both appearances.
#include "AppFixture.h"
#include "platform/calendarstore/IcsText.h"

#include "app/calendar/CalendarStateManager.h"
#include "app/calendar/ScrollOffsetCalendarViewModel.h"
#include "app/calendar/StoreCalendarManager.h"
#include "app/calendar/types/CalendarContextMenuModel.h"
#include "app/calendar/types/SessionContextMenuModel.h"
#include "app/design/types/AlertType.h"
#include "app/main/types/SheetType.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "app/shell/types/CodableFrame.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskCommandService.h"
#include "app/store/SessionTaskQueryService.h"
#include "gui/calendar/AllDayCalendars.h"
#include "gui/calendar/CalendarPauseMarkers.h"
#include "gui/calendar/NewCalendarBlocksArea.h"
#include "gui/calendar/NewCalendarContentView.h"
#include "gui/calendar/NewCalendarEditingShell.h"
#include "gui/calendar/NewCalendarInteractions.h"
#include "gui/calendar/NewCalendarViewContainer.h"
#include "gui/calendar/ProjectedItemContainer.h"
#include "gui/design/ScrollViewOffset.h"
#include "gui/design/ViewFixtures.h"
#include "gui/shell/GlobalManager.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/ViewContext.h"
#include "gui/shell/ViewServices.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/defaults/InMemoryRepository.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QDir>
#include <QMimeData>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUndoStack>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

// The fixture's clock says 09:00 on this day; the tests run in UTC.
const QDate day(2024, 3, 4);

QDateTime on(int hour, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute));
}

QString ics(QDateTime time)
{
    return time.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
}

} // namespace

class TestNewCalendarInteractions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void init();
    void cleanup();

    void dragOnEmptySpaceDraws_data();
    void dragOnEmptySpaceDraws();
    void altRoundsToAQuarter();
    void sessionMovedAnHourIsOneEditUndone();
    void eventBottomEdgeResizedIsWritten();
    void handleDragSnapsToANeighbour();
    void clickOpensTheBlocksMenuOnlyWhenIdle();
    void keysOnlyWhileEditing();
    void textDropped_data();
    void textDropped();
    void allDayEventDroppedTurnsTimed();
    void pinchAndCtrlWheelZoom();
    void noZoomWhileEditing();
    void blocksKeptAndStacked();
    void screenshots();

private:
    App& app() { return *m_fixture->app; }
    AppState& state() { return *app().appState(); }
    CalendarStateManager& manager() { return app().calendarStateManager(); }
    CalendarStore& store()
    {
        return dynamic_cast<StoreCalendarManager&>(app().calendarManager()).calendarStore();
    }
    QList<CalendarEvent> events() { return store().events({on(0), day.addDays(1).startOfDay(), {}}); }
    std::optional<CalendarEvent> stored(const QString& title);
    QString addSession(const QString& name, QDateTime start, QDateTime end, QList<SessionMeta> pauses = {},
                       SessionTaskType type = SessionTaskType::fullFocus);
    std::optional<SessionTaskViewStruct> session(const QString& id);
    // The day's calendar in an active window 620 wide, scrolled to 08:00.
    NewCalendarView& show();
    NewCalendarView& view() { return *m_container->calendarView(); }
    NewCalendarBlocksArea& blocks() { return *view().blocks(); }
    // A point of the blocks area at `time`, in the events' (left) or the sessions' (right) column.
    QPoint point(QDateTime time, bool right) const;
    NewCalendarItemView* blockOf(const QString& id);
    void drag(QWidget* widget, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {});
    // A click where the window has the point of the blocks area: on whatever lies on top there.
    void click(QPoint inBlocksArea);
    void drop(const QMimeData& data, QDateTime time);
    void sendGesture(Qt::NativeGestureType type, double value = 0);
    void wheel(int notches, Qt::KeyboardModifiers modifiers = Qt::ControlModifier);
    int usageCount(const QString& name) const;

    QTemporaryDir m_calendars;
    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<QWidget> m_window;
    NewCalendarViewContainer* m_container = nullptr;
};

void TestNewCalendarInteractions::init()
{
    QDir(m_calendars.path()).removeRecursively();
    const QString folder = m_calendars.filePath(u"work/team"_qs);
    QDir().mkpath(folder);
    writeReplacing(folder + u"/displayname"_qs, QByteArray("Team"));
    writeReplacing(folder + u"/color"_qs, QByteArray("#1E88E5"));
    writeReplacing(folder + u"/review.ics"_qs,
                   icsFile(vevent(u"review"_qs, u"SUMMARY:Design review\nDTSTART:"_qs + ics(on(10)) +
                                                    u"\nDTEND:"_qs + ics(on(10, 50)))));
    writeReplacing(folder + u"/offsite.ics"_qs,
                   icsFile(vevent(u"offsite"_qs, u"SUMMARY:Offsite\nDTSTART;VALUE=DATE:20240304\n"
                                                 "DTEND;VALUE=DATE:20240305"_qs)));
    m_fixture = std::make_unique<AppFixture>();
    Defaults::standard()->setString(CalendarStore::folderKey(), m_calendars.path());
    m_fixture->start();
    m_fixture->settle();
    state().setShowUserCalendar(true);
    state().setShownCalendarIdentifiers({{u"work/team"_qs, true}});
    state().setDefaultCalendarDurationMinute(60);
    QTRY_VERIFY_WITH_TIMEOUT(events().size() == 2, 5'000);
    // Undo works on the main window's history.
    m_mainWindow = std::make_unique<MainWindow>(
        std::make_shared<InMemoryRepository<CodableFrame>>(CodableFrame{}, CodableFrame{}));
    app().setMainWindow(m_mainWindow.get());
}

void TestNewCalendarInteractions::cleanup()
{
    m_window.reset();
    m_container = nullptr;
    m_fixture.reset();
    m_mainWindow.reset();
}

std::optional<CalendarEvent> TestNewCalendarInteractions::stored(const QString& title)
{
    for (const CalendarEvent& e : events())
        if (e.title == title)
            return e;
    return std::nullopt;
}

QString TestNewCalendarInteractions::addSession(const QString& name, QDateTime start, QDateTime end,
                                                QList<SessionMeta> pauses, SessionTaskType type)
{
    const auto added = app().sessionTaskCommandService().addSession(
        {name, {}, start, end, type, app().projectService().activeProject().id, pauses});
    [&] { QVERIFY(added); }();
    for (const SessionTaskViewStruct& task :
         app().sessionTaskQueryService().getSessionTaskIntersectingRange(start, end))
        if (task.name == name)
            return task.id;
    return {};
}

std::optional<SessionTaskViewStruct> TestNewCalendarInteractions::session(const QString& id)
{
    for (const SessionTaskViewStruct& task :
         app().sessionTaskQueryService().getSessionTaskIntersectingRange(on(0), on(23, 59)))
        if (task.id == id)
            return task;
    return std::nullopt;
}

NewCalendarView& TestNewCalendarInteractions::show()
{
    const ViewContext& context = app().viewContext();
    const NewCalendarView::Services services{*app().appState(),
                                             manager(),
                                             app().calendarManager(),
                                             app().projectService(),
                                             app().instr(),
                                             app().scrollOffsetCalendarViewModel(),
                                             *m_fixture->clock,
                                             *m_fixture->scheduler,
                                             &context};
    m_window = std::make_unique<QWidget>();
    m_container = new NewCalendarViewContainer({on(12), true, ComponentPosition::GlobalPage}, services,
                                               context.services().managedObjectContext, m_window.get());
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_container);
    m_window->resize(620, 900);
    [&] { QVERIFY(showActive(*m_window)); }();
    m_fixture->scheduler->advance(200ms);
    QScrollBar& bar = *view().scrollView()->verticalScrollBar();
    bar.setValue(view().blocksArea()->mapTo(view().content(), QPoint(0, 8 * 60)).y());
    ui::flush();
    return view();
}

QPoint TestNewCalendarInteractions::point(QDateTime time, bool right) const
{
    const int width = m_container->calendarView()->blocksArea()->width();
    const int y = int(std::round(QTime(0, 0).secsTo(time.time()) / 60.0));
    return {right ? width * 3 / 4 : width / 4, y};
}

NewCalendarItemView* TestNewCalendarInteractions::blockOf(const QString& id)
{
    for (const QString& prefix : {u"session:"_qs, u"user:"_qs})
        if (NewCalendarItemView* view = blocks().blockView(prefix + id))
            return view;
    return nullptr;
}

void TestNewCalendarInteractions::drag(QWidget* widget, QPoint from, QPoint to,
                                       Qt::KeyboardModifiers modifiers)
{
    QTest::mousePress(widget, Qt::LeftButton, modifiers, from);
    // In steps, as a hand moves, the keys held all along.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseEvent(QTest::MouseMove, widget, Qt::NoButton, modifiers, from + (to - from) * step / 4);
    QTest::mouseRelease(widget, Qt::LeftButton, modifiers, to);
}

void TestNewCalendarInteractions::click(QPoint inBlocksArea)
{
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {},
                      view().blocksArea()->mapTo(m_window.get(), inBlocksArea));
}

void TestNewCalendarInteractions::drop(const QMimeData& data, QDateTime time)
{
    QWidget* content = view().content();
    const QPointF at = view().blocksArea()->mapTo(content, point(time, true));
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(content, &enter);
    if (!enter.isAccepted())
        return;
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(content, &move);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(content, &dropped);
}

void TestNewCalendarInteractions::sendGesture(Qt::NativeGestureType type, double value)
{
    const QPointF at(300, 400);
    QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at, at,
                              view().mapToGlobal(at), value, {}, 0);
    QCoreApplication::sendEvent(&view(), &event);
}

void TestNewCalendarInteractions::wheel(int notches, Qt::KeyboardModifiers modifiers)
{
    QWidget* viewport = view().scrollView()->viewport();
    const QPointF at(300, 300);
    QWheelEvent event(at, viewport->mapToGlobal(at), {}, QPoint(0, notches * 120), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &event);
}

int TestNewCalendarInteractions::usageCount(const QString& name) const
{
    int count = 0;
    for (const auto& [event, properties] : m_fixture->usage->events)
        count += event == name ? 1 : 0;
    return count;
}

// A drag on empty space from 14:00 to 14:40: the add-session form with those times on the right, the event
// editor with them on the left; the drawn block is gone afterwards.
void TestNewCalendarInteractions::dragOnEmptySpaceDraws_data()
{
    QTest::addColumn<bool>("right");
    QTest::newRow("right half: a session") << true;
    QTest::newRow("left half: an event") << false;
}

void TestNewCalendarInteractions::dragOnEmptySpaceDraws()
{
    QFETCH(bool, right);
    show();
    QWidget* area = view().blocksArea();
    QTest::mousePress(area, Qt::LeftButton, {}, point(on(14), right));
    QTest::mouseMove(area, point(on(14), right) + QPoint(0, 1));
    QTest::mouseMove(area, point(on(14, 20), right));
    // Mid-draw: the shell over its own column.
    QVERIFY(manager().state().isEditing());
    QCOMPARE(manager().state().isAddingSessionTask(), right);
    QVERIFY(view().editingLayer()->isVisible());
    QCOMPARE(view().editingShell()->model()->startDate, on(14));
    // Over the column of its kind, as wide as it.
    const QRectF column =
        right ? blocks().blocksGeometry().sessionColumn : blocks().blocksGeometry().userColumn;
    // In the content's coordinates, as the shell lies on the editing layer and the blocks in their area.
    QWidget* content = view().content();
    const QPoint shell = view().editingShell()->block()->mapTo(content, QPoint(0, 0));
    const int left = area->mapTo(content, QPoint(0, 0)).x() + int(std::round(column.left()));
    QVERIFY(qAbs(shell.x() - left) <= 1);
    QVERIFY(qAbs(view().editingShell()->block()->width() - column.width()) <= 1);
    QTest::mouseMove(area, point(on(14, 40), right));
    QTest::mouseRelease(area, Qt::LeftButton, {}, point(on(14, 40), right));
    m_fixture->scheduler->advance(1ms);
    QVERIFY(state().sheet());
    if (right) {
        QCOMPARE(state().sheet()->kind(), SheetType::Kind::addSessionManually);
        const auto* form = state().sheet()->payload<SheetType::AddSessionManually>();
        QVERIFY(form->initialData);
        QCOMPARE(form->initialData->startDate, on(14));
        QCOMPARE(form->initialData->endDate, on(14, 40));
    } else {
        QCOMPARE(state().sheet()->kind(), SheetType::Kind::addCalendar);
        const auto* editor = state().sheet()->payload<SheetType::AddCalendar>();
        QCOMPARE(editor->initialData.startDate, on(14));
        QCOMPARE(editor->initialData.endDate, on(14, 40));
    }
    QVERIFY(manager().state().isIdle());
    QVERIFY(!view().editingLayer()->isVisible());
}

// With Alt held, both ends of a drawn block go to the nearest quarter hour.
void TestNewCalendarInteractions::altRoundsToAQuarter()
{
    show();
    drag(view().blocksArea(), point(on(14, 6), true), point(on(14, 50), true), Qt::AltModifier);
    QVERIFY(state().sheet());
    const auto* form = state().sheet()->payload<SheetType::AddSessionManually>();
    QVERIFY(form && form->initialData);
    QCOMPARE(form->initialData->startDate, on(14));
    QCOMPARE(form->initialData->endDate, on(14, 45));
}

// A session grabbed in its middle and moved down an hour is one edit of the log; undo puts it back.
void TestNewCalendarInteractions::sessionMovedAnHourIsOneEditUndone()
{
    const QString id = addSession(u"Write"_qs, on(12), on(13));
    show();
    QTRY_VERIFY(blockOf(id));
    NewCalendarItemView* block = blockOf(id);
    const QPoint grab = block->mapFrom(view().blocksArea(), point(on(12, 30), true));
    QUndoStack* undo = app().globalManager().undo();
    QVERIFY(undo);
    const int steps = undo->count();
    QTest::mousePress(block, Qt::LeftButton, {}, grab);
    QTest::mouseMove(block, grab + QPoint(0, 1));
    QTest::mouseMove(block, grab + QPoint(0, 30));
    // Mid-move: the shell follows the pointer.
    QCOMPARE(view().editingShell()->model()->startDate, on(12, 30));
    QTest::mouseMove(block, grab + QPoint(0, 60));
    QTest::mouseRelease(block, Qt::LeftButton, {}, grab + QPoint(0, 60));
    QVERIFY(manager().state().isIdle());
    QTRY_COMPARE(session(id)->startDate, on(13));
    QCOMPARE(session(id)->endDate, on(14));
    QCOMPARE(undo->count(), steps + 1);
    undo->undo();
    QTRY_COMPARE(session(id)->startDate, on(12));
    QCOMPARE(session(id)->endDate, on(13));
}

// An event's bottom edge pulled from 10:50 to 11:20 is written to its file.
void TestNewCalendarInteractions::eventBottomEdgeResizedIsWritten()
{
    show();
    QTRY_VERIFY(blockOf(stored(u"Design review"_qs)->eventIdentifier));
    NewCalendarItemView* block = blockOf(stored(u"Design review"_qs)->eventIdentifier);
    const QPoint edge = block->mapFrom(view().blocksArea(), point(on(10, 48), false));
    drag(block, edge, edge + QPoint(0, 32));
    QVERIFY(manager().state().isIdle());
    QTRY_VERIFY_WITH_TIMEOUT(stored(u"Design review"_qs)->endDate == on(11, 20), 20'000);
    QCOMPARE(stored(u"Design review"_qs)->startDate, on(10));
    // The calendar folder has it, whichever file the store keeps it in, once the write is done.
    const auto folderText = [this] {
        QByteArray text;
        QDir folder(m_calendars.filePath(u"work/team"_qs));
        for (const QString& name : folder.entryList({u"*.ics"_qs}, QDir::Files)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                text += file.readAll();
        }
        return text;
    };
    // (The store writes the times as it has them on the local clock.)
    const QByteArray end = QByteArray("DTEND:") + on(11, 20).toString(u"yyyyMMdd'T'HHmmss"_qs).toUtf8();
    QTRY_VERIFY_WITH_TIMEOUT(folderText().contains(end), 20'000);
}

// The end handle of an edited session, dragged to 5 minutes short of the next session's start, meets it.
void TestNewCalendarInteractions::handleDragSnapsToANeighbour()
{
    const QString id = addSession(u"Write"_qs, on(12), on(13));
    addSession(u"Read"_qs, on(14), on(15));
    show();
    QTRY_VERIFY(blockOf(id));
    const SessionTaskStruct task = std::get<NewCalendarItemModel::Session>(blockOf(id)->model().variant).task;
    // An edit left open with its handles, as a finished move leaves it.
    manager().setState(CalendarState::editing(CalendarState::SessionTask{task}));
    manager().initializeStartAndEndDateEdit(manager().dateToCalendarLocation(on(12, 30)), task.startDate,
                                            task.endDate);
    manager().iOSCalendarMoveOnEndHandler();
    ui::flush();
    QWidget* handle = view().editingShell()->endHandle();
    QVERIFY(handle->isVisible());
    const QPoint grab(handle->width() / 2, handle->height() / 2);
    QTest::mousePress(handle, Qt::LeftButton, {}, grab);
    QTest::mouseMove(handle, grab + QPoint(0, 55));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grab + QPoint(0, 55));
    QCOMPARE(view().editingShell()->model()->endDate, on(14));
    // Saved by Return, as the handles never save.
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QVERIFY(manager().state().isIdle());
    QTRY_COMPARE(session(id)->endDate, on(14));
    QCOMPARE(session(id)->startDate, on(12));
}

// A click on a block while idle opens its menu at the global position; while editing the pale layer takes
// the click and saves instead, and no menu opens.
void TestNewCalendarInteractions::clickOpensTheBlocksMenuOnlyWhenIdle()
{
    const QString id = addSession(u"Write"_qs, on(12), on(13));
    show();
    QTRY_VERIFY(blockOf(id));
    click(point(on(12, 30), true));
    QVERIFY(state().sessionContextModel());
    QCOMPARE(state().sessionContextModel()->task.id, id);
    QVERIFY(state().sessionContextModel()->componentPosition == ComponentPosition::GlobalPage);
    QVERIFY(state().sessionContextModel()->source == UsageInstrumentation::Source::SessionCalendar);
    QVERIFY(manager().state().isIdle());
    state().setSessionContextModel(std::nullopt);

    click(point(on(10, 20), false));
    QVERIFY(state().calendarContextModel());
    QCOMPARE(state().calendarContextModel()->event.title, u"Design review"_qs);
    state().setCalendarContextModel(std::nullopt);

    // The all-day row's item opens the event's menu too.
    QCOMPARE(view().allDayCalendars()->rows().size(), 1);
    QTest::mouseClick(view().allDayCalendars()->rows().first(), Qt::LeftButton);
    QCOMPARE(state().calendarContextModel()->event.title, u"Offsite"_qs);
    state().setCalendarContextModel(std::nullopt);

    manager().setState(CalendarState::editing(CalendarState::CreatingSessionTask{}));
    ui::flush();
    click(point(on(12, 30), true));
    QVERIFY(!state().sessionContextModel());
    QVERIFY(manager().state().isIdle());
    // Nor does a click that reaches the block itself while an edit is on.
    manager().setState(CalendarState::editing(CalendarState::CreatingSessionTask{}));
    const QPointF inside(10, 10);
    QMouseEvent press(QEvent::MouseButtonPress, inside, blockOf(id)->mapToGlobal(inside), Qt::LeftButton,
                      Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, inside, blockOf(id)->mapToGlobal(inside), Qt::LeftButton,
                        Qt::NoButton, {});
    QCoreApplication::sendEvent(blockOf(id), &press);
    QCoreApplication::sendEvent(blockOf(id), &release);
    QVERIFY(!state().sessionContextModel());
    QVERIFY(manager().state().isEditing());
}

// Delete does nothing while idle; while an event is edited it deletes it from its calendar.
void TestNewCalendarInteractions::keysOnlyWhileEditing()
{
    show();
    QTest::keyClick(m_window.get(), Qt::Key_Backspace);
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QVERIFY(stored(u"Design review"_qs));
    QVERIFY(!state().alert());
    QVERIFY(manager().state().isIdle());

    const EventCalendarDomain review =
        std::get<NewCalendarItemModel::Calendar>(
            blockOf(stored(u"Design review"_qs)->eventIdentifier)->model().variant)
            .event;
    manager().setState(CalendarState::editing(CalendarState::Calendar{review}));
    ui::flush();
    QTest::keyClick(m_window.get(), Qt::Key_Backspace);
    QVERIFY(manager().state().isIdle());
    QTRY_VERIFY_WITH_TIMEOUT(!stored(u"Design review"_qs), 20'000);
}

// Plain text dropped at 15:00 is an event of the default calendar, an hour long and centred there, titled
// with its first line as it stands, written without the editor; a drop with no text makes nothing.
void TestNewCalendarInteractions::textDropped_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title"); // empty: no event
    QTest::newRow("a line") << u"text/plain"_qs << QByteArray("Lunch with Ana") << u"Lunch with Ana"_qs;
    QTest::newRow("a todo list") << u"text/plain;charset=utf-8"_qs << QByteArray("\n- [ ] Call Bo\n- [ ] Pay")
                                 << u" Call Bo"_qs;
    QTest::newRow("markup, as it stands")
        << u"text/plain"_qs << QByteArray("<b>bold</b> & co") << u"<b>bold</b> & co"_qs;
    QTest::newRow("1 MiB on one line")
        << u"text/plain"_qs << QByteArray(1 << 20, 'x') << QString(1 << 20, u'x');
    QTest::newRow("no text: refused") << u"image/png"_qs << QByteArray("\x89PNG") << QString();
}

void TestNewCalendarInteractions::textDropped()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    show();
    QMimeData data;
    data.setData(format, bytes);
    drop(data, on(15));
    QVERIFY(manager().state().isIdle());
    m_fixture->scheduler->advance(1ms);
    QVERIFY(!state().sheet());
    if (title.isEmpty()) {
        QCOMPARE(events().size(), 2);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(stored(title), 20'000);
    QCOMPARE(stored(title)->startDate, on(14, 30));
    QCOMPARE(stored(title)->endDate, on(15, 30));
    QCOMPARE(stored(title)->calendarIdentifier, u"work/team"_qs);
}

// The all-day row's item, dragged onto 10:00, becomes a timed event centred there.
void TestNewCalendarInteractions::allDayEventDroppedTurnsTimed()
{
    show();
    QCOMPARE(view().allDayCalendars()->rows().size(), 1);
    const NewCalendarItemModel& offsite = view().allDayCalendars()->rows().first()->model();
    std::unique_ptr<QMimeData> data(NewCalendarInteractions::allDayDragData(offsite));
    QCOMPARE(data->text(), stored(u"Offsite"_qs)->eventIdentifier);
    drop(*data, on(10));
    QTRY_VERIFY_WITH_TIMEOUT(!stored(u"Offsite"_qs)->isAllDay, 20'000);
    QCOMPARE(stored(u"Offsite"_qs)->startDate, on(9, 30));
    QCOMPARE(stored(u"Offsite"_qs)->endDate, on(10, 30));
    // The day's events are read again after the store's change settles.
    QTRY_VERIFY((m_fixture->scheduler->advance(50ms), view().allDayCalendars()->rows().isEmpty()));
}

// A pinch to 1.5 zooms in and is recorded as such; Ctrl with two notches back zooms out by 0.2 and ends 300
// ms after the last notch, recorded as zooming out; each end keeps the zoom.
void TestNewCalendarInteractions::pinchAndCtrlWheelZoom()
{
    show();
    sendGesture(Qt::BeginNativeGesture);
    sendGesture(Qt::ZoomNativeGesture, 0.25);
    QVERIFY(manager().state().kind() == CalendarState::Kind::magnifyDailyCalendar);
    QCOMPARE(view().blocksOpacity(), 0.6);
    sendGesture(Qt::ZoomNativeGesture, 0.25);
    QCOMPARE(view().CALENDAR_HEIGHT(), 90.0);
    sendGesture(Qt::EndNativeGesture);
    QVERIFY(manager().state().isIdle());
    QCOMPARE(usageCount(u"MagnifyCalendar"_qs), 1);
    QCOMPARE(m_fixture->usage->lastProperties.value(u"source"_qs).toString(), u"TrackPadMagnifyCalendar"_qs);
    QCOMPARE(Defaults::standard()->object(CalendarStateManager::magnificationKey).toDouble(), 1.5);

    wheel(-1);
    wheel(-1);
    QVERIFY(qAbs(manager().calendarMagnification() - 1.3) < 1e-9);
    m_fixture->scheduler->advance(299ms);
    QCOMPARE(usageCount(u"DemagnifyCalendar"_qs), 0);
    m_fixture->scheduler->advance(1ms);
    QCOMPARE(usageCount(u"DemagnifyCalendar"_qs), 1);
    QCOMPARE(m_fixture->usage->lastProperties.value(u"source"_qs).toString(),
             u"TrackPadDemagnifyCalendar"_qs);
    QVERIFY(manager().state().isIdle());
    QVERIFY(qAbs(Defaults::standard()->object(CalendarStateManager::magnificationKey).toDouble() - 1.3) <
            1e-9);
    // A pinch that ends where it began zooms out, by the record.
    sendGesture(Qt::BeginNativeGesture);
    sendGesture(Qt::ZoomNativeGesture, 0.5);
    sendGesture(Qt::ZoomNativeGesture, -0.5);
    sendGesture(Qt::EndNativeGesture);
    QCOMPARE(usageCount(u"DemagnifyCalendar"_qs), 2);
    // A calendar closed while the wheel's pinch waits for its end ends it: no calendar stays zooming.
    wheel(1);
    QVERIFY(manager().state().kind() == CalendarState::Kind::magnifyDailyCalendar);
    m_window.reset();
    m_container = nullptr;
    QVERIFY(manager().state().isIdle());
    QCOMPARE(usageCount(u"MagnifyCalendar"_qs), 2);
    m_fixture->scheduler->advance(1s);
    QCOMPARE(usageCount(u"MagnifyCalendar"_qs), 2);
}

void TestNewCalendarInteractions::noZoomWhileEditing()
{
    show();
    manager().setState(CalendarState::editing(CalendarState::CreatingCalendar{}));
    sendGesture(Qt::BeginNativeGesture);
    sendGesture(Qt::ZoomNativeGesture, 0.5);
    sendGesture(Qt::EndNativeGesture);
    wheel(2);
    m_fixture->scheduler->advance(1s);
    QCOMPARE(manager().calendarMagnification(), 1.0);
    QVERIFY(manager().state().isEditing());
    QCOMPARE(usageCount(u"MagnifyCalendar"_qs) + usageCount(u"DemagnifyCalendar"_qs), 0);
    // Without Ctrl the wheel scrolls as ever.
    manager().setState(CalendarState::idle());
    wheel(-1, Qt::NoModifier);
    QCOMPARE(manager().calendarMagnification(), 1.0);
}

// A block keeps its view, and so its hover, while the day changes around it; later groups lie over earlier
// ones; pause markers sit right above their block; projected blocks lie across the session column, beneath
// its blocks, so a session just finished is never hidden under the next one projected.
void TestNewCalendarInteractions::blocksKeptAndStacked()
{
    const QString long_ =
        addSession(u"Long"_qs, on(12), on(15), {SessionMeta{SessionMetaType::PAUSE, on(12, 30), on(12, 45)}});
    addSession(u"Short"_qs, on(13), on(13, 30));
    const QString late = addSession(u"Late"_qs, on(14), on(14, 30));
    show();
    QTRY_VERIFY(blockOf(late));
    QPointer<NewCalendarItemView> kept = blockOf(long_);
    QTest::mouseMove(kept, QPoint(10, 10));
    QTRY_VERIFY(kept->isHovered());
    addSession(u"Another"_qs, on(17), on(18));
    QTRY_COMPARE(blocks().blockViews().size(), 5);
    QVERIFY(kept);
    QCOMPARE(blockOf(long_), kept.data());
    QVERIFY(kept->isHovered());
    // The full-width late block lies over the long one.
    const QList<QObject*> order = blocks().children();
    QVERIFY(order.indexOf(blockOf(late)) > order.indexOf(kept.data()));
    CalendarPauseMarkers* markers = blocks().pauseMarkers(u"session:"_qs + long_);
    QVERIFY(markers);
    QCOMPARE(order.indexOf(markers), order.indexOf(kept.data()) + 1);
    QVERIFY(blocks().projected());
    QCOMPARE(blocks().projected()->geometry(), blocks().blocksGeometry().sessionColumn.toAlignedRect());
    const QList<QObject*> stacked = blocks().children();
    for (NewCalendarItemView* block : blocks().blockViews())
        QVERIFY(stacked.indexOf(blocks().projected()) < stacked.indexOf(block));
    // Dimmed while editing.
    manager().setState(CalendarState::editing(CalendarState::CreatingSessionTask{}));
    QCOMPARE(view().blocksOpacity(), 0.6);
}

// A busy day (overlaps, pauses, events, the all-day row, the projected block after now), a block being drawn
// and a session being moved, in both appearances.
void TestNewCalendarInteractions::screenshots()
{
    addSession(u"Deep work"_qs, on(9, 30), on(11, 30),
               {SessionMeta{SessionMetaType::PAUSE, on(10), on(10, 10)},
                SessionMeta{SessionMetaType::PAUSE, on(10, 50), on(11, 5)}});
    addSession(u"Review notes"_qs, on(10), on(11));
    addSession(u"Break"_qs, on(11, 30), on(11, 45), {}, SessionTaskType::rest);
    const QString moved = addSession(u"Writing"_qs, on(12), on(13, 15));
    addSession(u"Email"_qs, on(12, 30), on(13));
    writeReplacing(m_calendars.filePath(u"work/team/standup.ics"_qs),
                   icsFile(vevent(u"standup"_qs, u"SUMMARY:Standup\nDTSTART:"_qs + ics(on(10, 15)) +
                                                     u"\nDTEND:"_qs + ics(on(10, 45)))));
    QTRY_VERIFY_WITH_TIMEOUT(events().size() == 3, 20'000);
    show();
    QTRY_COMPARE(blocks().blockViews().size(), 7);
    const auto shoot = [&](const QString& name) {
        for (ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
            m_window->setAutoFillBackground(true);
            m_window->setPalette(ui::Theme::palette(appearance));
            grabView(*m_window, appearance);
            saveScreenshot(*m_window, name);
        }
    };
    PainterWarnings warnings;
    shoot(u"busy-day"_qs);

    QWidget* area = view().blocksArea();
    QTest::mousePress(area, Qt::LeftButton, {}, point(on(14), true));
    QTest::mouseMove(area, point(on(14, 30), true));
    QTest::mouseMove(area, point(on(15), true));
    shoot(u"mid-create"_qs);
    QTest::mouseRelease(area, Qt::LeftButton, {}, point(on(15), true));
    m_fixture->scheduler->advance(1ms);
    state().setSheet(std::nullopt);

    NewCalendarItemView* block = blockOf(moved);
    // The block shares its column with another: grabbed in its own middle.
    const QPoint grab(block->width() / 2, block->mapFrom(area, point(on(12, 40), true)).y());
    QTest::mousePress(block, Qt::LeftButton, {}, grab);
    QTest::mouseMove(block, grab + QPoint(0, 20));
    QTest::mouseMove(block, grab + QPoint(0, 90));
    QVERIFY(manager().state().isEditingSessionTask());
    QCOMPARE(view().editingShell()->model()->startDate, on(13, 30));
    shoot(u"mid-move"_qs);
    QTest::mouseRelease(block, Qt::LeftButton, {}, grab + QPoint(0, 90));
    QCOMPARE(warnings.take(), QStringList());
}

int main(int argc, char** argv)
{
    qputenv("TZ", "UTC");
    tzset();
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestNewCalendarInteractions test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_newcalendarinteractions.moc"
