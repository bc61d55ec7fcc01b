// The floating add button and its menu, and the export menu, over the real app on virtual time: what each
// entry hands over, the usage event, the flag or request cleared, and screenshots in both appearances.
#include "AppFixture.h"
#include "app/analytics/AnalyticsMenu.h"
#include "app/calendar/types/CalendarManager.h"
#include "app/design/AppTheme.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/main/types/SheetType.h"
#include "app/model/Localization.h"
#include "app/preferences/types/SessionExportable.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskManager.h"
#include "app/sync/EventControllerRepository.h"
#include "gui/calendar/PickerItem.h"
#include "gui/design/ViewFixtures.h"
#include "gui/main/ExportDataMenu.h"
#include "gui/main/FloatingAddButton.h"
#include "gui/main/FloatingAddContext.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

using namespace kairu;
using namespace kairu::test;

namespace {

// Stores each requested range in order. An empty list means the modal was not asked for, while an
// entry holding nullopt means it was asked for without a range, so the tests can tell the two
// apart.
class RecordingCalendarManager final : public NullCalendarManager
{
public:
    void showAddCalendarModal(const std::optional<StartAndEndDate>& dateRange) override
    {
        opened.append(dateRange);
    }

    QList<std::optional<StartAndEndDate>> opened;
};

// Both dates stay optional here, so a missing bound is recorded as missing and can be compared
// with the range of the request.
struct ExportCall
{
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    ExportType exportType;
};

// Stands in for the exporter and only remembers its arguments, so a click on an export entry ends
// in an inspectable call instead of exported data.
class RecordingExporter final : public SessionExportable
{
public:
    void exportTo(const std::optional<QDateTime>& startDate, const std::optional<QDateTime>& endDate,
                  ExportType exportType) override
    {
        calls.append({startDate, endDate, exportType});
    }

    QList<ExportCall> calls;
};

// Searches the whole widget tree below the menu, not just direct children. The tests pick rows by
// position: in the add menu 0 is the event and 1 the session, in the export menu 0 is CSV and 1 is
// JSON. The pointers still belong to the menu and die with it.
QList<PickerItem*> rowsOf(QWidget& menu)
{
    return menu.findChildren<PickerItem*>();
}

// Presses at the centre of the widget in its own coordinates, then flushes, so the checks that
// follow a click run after the flush.
void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    ui::flush();
}

} // namespace

// Qt Test calls init() and cleanup() around each data row, so every row starts from a newly
// started app and no sheet, flag or export request carries over from the row before.
class TestFloatingAddMenus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first init(). If the translations can't be installed, the failure here
    // keeps Qt Test from running the test functions at all.
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void init();
    void cleanup();

    void addMenuEntriesUseTheCalendarsDay_data();
    void addMenuEntriesUseTheCalendarsDay();
    void theReferenceIsTakenWhenTheMenuIsDrawn();
    void exportEntriesExportTrackAndClear_data();
    void exportEntriesExportTrackAndClear();
    void builderTableBuildsBothMenus();
    void buttonAndMenusLook_data();
    void buttonAndMenusLook();

private:
    // Dereferences the fixture unchecked, so it may only be called between init() and cleanup().
    App& app() { return *m_fixture->app; }
    std::unique_ptr<FloatingAddContext> addMenu();

    // Declared before the task manager, so even without cleanup() the fixture would be destroyed
    // after the object built on its services.
    std::unique_ptr<AppFixture> m_fixture;
    RecordingCalendarManager m_calendar;
    std::shared_ptr<SessionTaskManager> m_sessionTaskManager;
};

void TestFloatingAddMenus::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->start();
    m_fixture->settle();
    // The recorder belongs to the test object, not to the fixture, so it outlives a row. Without
    // clearing, ranges from earlier rows would break the checks that expect exactly one or none.
    m_calendar.opened.clear();
    AppState& state = *app().appState();
    m_sessionTaskManager =
        std::make_shared<SessionTaskManager>(app().viewContext().services().eventControllerRepository, state,
                                             app().instr(), app().projectService(), state);
}

void TestFloatingAddMenus::cleanup()
{
    // The manager was built over the app's state and services, so this reference is dropped before
    // the fixture that owns the app.
    m_sessionTaskManager.reset();
    m_fixture.reset();
}

// Builds the menu on the app's services except for the calendar, which is the recorder. The
// binding's lambdas hold the app state by reference, so the returned menu must be destroyed before
// cleanup() resets the fixture.
std::unique_ptr<FloatingAddContext> TestFloatingAddMenus::addMenu()
{
    AppState& state = *app().appState();
    // Raised first, so that finding it false after a click proves the entry lowered it.
    state.setShowFloatingContext(true);
    const ViewContext& context = app().viewContext();
    return std::make_unique<FloatingAddContext>(
        context,
        FloatingAddContext::Services{m_calendar, context.services().sessionMachine, app().projectService(),
                                     context.services().analyticsMenu.DaySlideShow(), context.clock()},
        ui::Binding<bool>{[&state] { return state.showFloatingContext(); },
                          [&state](const bool& value) { state.setShowFloatingContext(value); }},
        m_sessionTaskManager);
}

void TestFloatingAddMenus::addMenuEntriesUseTheCalendarsDay_data()
{
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<int>("entry");
    QTest::newRow("event, today") << 0 << 0;
    QTest::newRow("event, another day") << 9 << 0;
    QTest::newRow("session, today") << 0 << 1;
    QTest::newRow("session, another day") << 9 << 1;
}

void TestFloatingAddMenus::addMenuEntriesUseTheCalendarsDay()
{
    QFETCH(int, daysAgo);
    QFETCH(int, entry);
    const QDateTime now = m_fixture->clock->now();
    const QDateTime day = now.addDays(-daysAgo);
    app().viewContext().services().analyticsMenu.DaySlideShow().setDate(day, false);
    const qint64 minutes = app().viewContext().services().sessionMachine.sessionDuration();
    // With a duration of zero, start and end would coincide, and the checks below could not tell a
    // range running forward from one running backward.
    QVERIFY(minutes > 0);
    const QString activeProject = app().projectService().activeProject().id;

    auto menu = addMenu();
    const QList<PickerItem*> rows = rowsOf(*menu);
    QCOMPARE(rows.size(), 2);
    click(rows[entry]);

    // The day comes from the calendar, the time of day and zone from the clock. If it is 14:30 on
    // the 20th and the calendar is 9 days back, the reference is 14:30 on the 11th. With a
    // duration of 25 minutes, the event then runs 14:30 to 14:55 and the session 14:05 to 14:30.
    const QDateTime reference = QDateTime(day.date(), now.time(), now.timeZone());
    if (entry == 0) {
        QCOMPARE(m_calendar.opened.size(), 1);
        QVERIFY(m_calendar.opened[0] == StartAndEndDate({reference, reference.addSecs(minutes * 60)}));
        // Each entry must act on its own target alone: the event leaves the sheet unset, and the
        // session leaves the recorder empty.
        QVERIFY(!app().appState()->sheet());
    } else {
        QVERIFY(m_calendar.opened.isEmpty());
        const auto& sheet = app().appState()->sheet();
        QVERIFY(sheet);
        const auto* payload = sheet->payload<SheetType::AddSessionManually>();
        // QVERIFY returns from the function on failure, so the reads below never go through a null
        // payload or missing initial data.
        QVERIFY(payload && payload->initialData);
        QVERIFY(payload->formSource == AddSessionFormSource::button);
        QCOMPARE(payload->initialData->startDate, reference.addSecs(-minutes * 60));
        QCOMPARE(payload->initialData->endDate, reference);
        QCOMPARE(payload->initialData->projectId, activeProject);
        QVERIFY(payload->initialData->type == SessionTaskType::fullFocus);
        QVERIFY(payload->initialData->id.isEmpty() && payload->initialData->name.isEmpty());
    }
    QVERIFY(!app().appState()->showFloatingContext());
}

// Draws the menu at one moment, moves the clock on by 10 * 60 * 1000 ms, which is ten minutes, and
// then clicks. The event must still start at the moment of drawing, not at that of the click.
void TestFloatingAddMenus::theReferenceIsTakenWhenTheMenuIsDrawn()
{
    auto menu = addMenu();
    menu->resize(380, 200);
    const QDateTime drawn = m_fixture->clock->now();
    grabView(*menu, ui::Appearance::light);
    QCOMPARE(menu->referenceDate(), drawn);
    m_fixture->clock->advance(10 * 60 * 1000);
    click(rowsOf(*menu)[0]);
    QCOMPARE(m_calendar.opened.size(), 1);
    QCOMPARE(m_calendar.opened[0]->startDate, drawn);
}

void TestFloatingAddMenus::exportEntriesExportTrackAndClear_data()
{
    using UsageInstrumentation::Source;
    QTest::addColumn<Source>("source");
    QTest::addColumn<bool>("withStart");
    QTest::addColumn<bool>("withEnd");
    QTest::addColumn<int>("entry");
    QTest::addColumn<ExportType>("type");
    QTest::addColumn<QString>("label");
    QTest::newRow("settings, CSV") << Source::SettingGeneralViewButton << false << false << 0
                                   << ExportType::CSV << u"CSV"_qs;
    QTest::newRow("settings, JSON") << Source::SettingGeneralViewButton << false << false << 1
                                    << ExportType::JSON << u"JSON"_qs;
    QTest::newRow("analytics, CSV") << Source::AnalyticsViewButton << true << true << 0 << ExportType::CSV
                                    << u"CSV"_qs;
    QTest::newRow("analytics, JSON") << Source::AnalyticsViewButton << true << true << 1 << ExportType::JSON
                                     << u"JSON"_qs;
    // One date alone is passed on as it is; the exporter reads it as everything.
    QTest::newRow("start only") << Source::AnalyticsViewButton << true << false << 0 << ExportType::CSV
                                << u"CSV"_qs;
    QTest::newRow("end only") << Source::AnalyticsViewButton << false << true << 1 << ExportType::JSON
                              << u"JSON"_qs;
}

void TestFloatingAddMenus::exportEntriesExportTrackAndClear()
{
    QFETCH(UsageInstrumentation::Source, source);
    QFETCH(bool, withStart);
    QFETCH(bool, withEnd);
    QFETCH(int, entry);
    QFETCH(ExportType, type);
    QFETCH(QString, label);
    const QDateTime now = m_fixture->clock->now();
    // Each bound is present only if its column says so: both give the last seven days up to now,
    // neither gives an empty range.
    const ExportDataParameter::DateRange range{withStart ? std::optional(now.addDays(-7)) : std::nullopt,
                                               withEnd ? std::optional(now) : std::nullopt};
    const ExportDataParameter request{source, range};
    AppState& state = *app().appState();
    // The state gets the same request as the menu, so the last check can show that the click
    // removed it.
    state.setExportDataParams(request);
    RecordingExporter exporter;
    ExportDataMenu menu(app().viewContext(), request, {app().instr(), exporter, state});
    const QList<PickerItem*> rows = rowsOf(menu);
    QCOMPARE(rows.size(), 2);
    QVERIFY(!rows[0]->args().description && !rows[1]->args().description);

    // Drops whatever was logged while the app started and the menu was built, so the count of one
    // below covers the click alone.
    m_fixture->usage->events.clear();
    click(rows[entry]);

    QCOMPARE(exporter.calls.size(), 1);
    QCOMPARE(toString(exporter.calls[0].exportType), toString(type));
    QVERIFY(exporter.calls[0].startDate == range.startDate);
    QVERIFY(exporter.calls[0].endDate == range.endDate);
    QCOMPARE(m_fixture->usage->events.size(), 1);
    QCOMPARE(m_fixture->usage->events[0].first, u"ExportData"_qs);
    // Compares the whole map, so an extra or missing key fails as well as a wrong value.
    QCOMPARE(m_fixture->usage->events[0].second,
             (QVariantMap{{u"source"_qs, toString(source)}, {u"type"_qs, label}}));
    QVERIFY(!state.exportDataParams());
}

void TestFloatingAddMenus::builderTableBuildsBothMenus()
{
    const ViewContext& context = app().viewContext();
    // Built without a parent, so the unique_ptr is the sole owner.
    std::unique_ptr<QWidget> add(context.builders().floatingAddContext.build(context, nullptr));
    QVERIFY(qobject_cast<FloatingAddContext*>(add.get()));
    std::unique_ptr<QWidget> exporting(context.builders().exportDataMenu.build(
        context, nullptr, {UsageInstrumentation::Source::SettingGeneralViewButton, {}}));
    QVERIFY(qobject_cast<ExportDataMenu*>(exporting.get()));

    // The built add menu opens the app's own sheet and clears the app's flag.
    app().appState()->setShowFloatingContext(true);
    // The session entry is used because its result shows in the app's own state; this menu is not
    // wired to the recorder.
    click(rowsOf(*add)[1]);
    QVERIFY(app().appState()->sheet());
    QCOMPARE(app().appState()->sheet()->kind(), SheetType::Kind::addSessionManually);
    QVERIFY(!app().appState()->showFloatingContext());
}

void TestFloatingAddMenus::buttonAndMenusLook_data()
{
    addAppearanceRows();
}

void TestFloatingAddMenus::buttonAndMenusLook()
{
    QFETCH(ui::Appearance, appearance);
    const ViewContext& context = app().viewContext();

    int clicks = 0;
    FloatingAddButton button(context.animator(), context.services().appTheme, [&clicks] { ++clicks; });
    QCOMPARE(button.size(), QSize(48, 48));
    const QImage picture = grabView(button, appearance);
    const QColor fill = ui::color(context.services().appTheme.activeColor(), &button);
    // The rim is the active colour, the centre the plus, white at 0.95 over it; the corners lie outside.
    const QColor plus = QColor::fromRgbF(0.95f + 0.05f * fill.redF(), 0.95f + 0.05f * fill.greenF(),
                                         0.95f + 0.05f * fill.blueF());
    // The button is 48 by 48, so (24, 4) lies just inside the top edge and (24, 24) is the centre.
    // For a fill channel of 0.2, the plus is expected at 0.95 + 0.05 * 0.2 = 0.96. An empty string
    // is the result expected when the samples match.
    QCOMPARE(checkPixels(picture, {{u"rim"_qs, QPoint(24, 4), fill}, {u"plus"_qs, QPoint(24, 24), plus}}),
             QString());
    // Pixel (1, 1) is about 32 pixels from the centre, beyond the radius of 24, so a button filled
    // out to its corners would fail here.
    QVERIFY(!colorsMatch(picture.pixelColor(1, 1), fill, 6));
    saveScreenshot(button, u"floating-add-button"_qs);
    click(&button);
    QCOMPARE(clicks, 1);

    auto add = addMenu();
    // release() ends the unique_ptr's ownership, so the menu is not deleted a second time through
    // it once the backdrop holds it.
    Backdrop addBackdrop(add.release(), 0, 380);
    addBackdrop.adjustSize();
    grabView(addBackdrop, appearance);
    saveScreenshot(addBackdrop, u"floating-add-menu"_qs);

    // Declared before the backdrop and therefore destroyed after it, so the exporter outlives the
    // menu that was given it.
    RecordingExporter exporter;
    Backdrop exportBackdrop(new ExportDataMenu(context,
                                               {UsageInstrumentation::Source::SettingGeneralViewButton, {}},
                                               {app().instr(), exporter, *app().appState()}),
                            0, 380);
    exportBackdrop.adjustSize();
    grabView(exportBackdrop, appearance);
    saveScreenshot(exportBackdrop, u"export-menu"_qs);
}

int main(int argc, char** argv)
{
    // Comes before the application is created, because Qt sets up its platform plugin and screens
    // while constructing the application object.
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestFloatingAddMenus test;
    // qExec returns the number of failed tests, so the process exits with zero only when none
    // failed.
    return QTest::qExec(&test, argc, argv);
}

#include "test_floatingaddmenus.moc"
