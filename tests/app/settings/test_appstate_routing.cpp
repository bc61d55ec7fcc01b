/*
 * Exercises how AppState moves between menus, settings pages, sheets and context menus, and how it
 * stores its tutorial record. A case builds an AppState through AppStateFixture and drives it by
 * its public calls. It then reads the state back, counts signals with QSignalSpy, or inspects the
 * calls the fixture logged. Calling make() a second time on one fixture plays the part of a
 * relaunch: stored defaults carry over, while open menus do not. Navigation passes through an
 * optional guard that receives the pending step as a function, so several cases check when that
 * step runs.
 */
#include "AppStateFixture.h"

#include "app/analytics/types/AnalyticsDateSelectable.h"
#include "app/settings/appstate/TutorialItemsCoding.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// Keeps the period kind it is given and counts the assignments.
class RangeSelector final : public AnalyticsDateSelectable
{
public:
    AnalyticsDateRange selectedAnalyticsDateRange() const override { return range; }
    void setAnalyticsDateRange(const AnalyticsDateRange& value) override
    {
        range = value;
        ++assignments;
    }
    // Left empty, so a call to it would show up in neither range nor assignments.
    void mutateDateSelector(AnalyticsPresetDate) override {}

    // Public so that a case can preset it directly without the write being counted.
    AnalyticsDateRange range = AnalyticsDateRange::daily();
    // Counts every write through the setter, even one with an equal value, so a redundant
    // assignment is visible.
    int assignments = 0;
};

} // namespace

class TestAppStateRouting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so a tutorial record stored
    // by one case is not loaded by another.
    void init() { AppStateFixture::clearDefaults(); }

    // The first sheet takes the main slot and later ones take the nested slot. There is no third
    // level.
    void sheetsStackTwoDeep()
    {
        AppStateFixture f;
        AppState& state = f.make();
        state.navigateToSheet(SheetType::whatsNew());
        state.navigateToSheet(SheetType::analyticsDatePicker());
        // Replaces the date picker in the nested slot, which is why one dismissal is enough to get
        // back to whatsNew.
        state.navigateToSheet(SheetType::temporaryPopUp(MainModalType::AnalyticsFilter()));
        QVERIFY(state.sheet() == SheetType::whatsNew());
        QVERIFY(state.nestedSheet() == SheetType::temporaryPopUp(MainModalType::AnalyticsFilter()));
        // Dismissing takes the innermost sheet first; the main sheet goes only once the nested
        // slot is empty.
        state.dismissSheet();
        QVERIFY(state.sheet() == SheetType::whatsNew());
        QVERIFY(!state.nestedSheet());
        state.dismissSheet();
        QVERIFY(!state.sheet());
    }

    // A context menu is open while its model is set; every launch starts with none open.
    void contextMenusArePerLaunch()
    {
        AppStateFixture f;
        AppState& state = f.make();
        // Connected before the model is set, since a spy records only what is emitted after its
        // creation.
        QSignalSpy sessionSpy(&state, &AppState::sessionContextModelChanged);
        SessionTaskStruct task;
        task.id = QStringLiteral("S1");
        state.setSessionContextModel(SessionContextMenuModel{ComponentPosition::AnalyticsPage, task,
                                                             UsageInstrumentation::Source::TimelineItem});
        EventCalendarDomain event;
        event.id = QStringLiteral("E1");
        state.setCalendarContextModel(CalendarContextMenuModel{event});
        // Still one emission after the calendar model was set too: the two menus report through
        // separate signals.
        QCOMPARE(sessionSpy.count(), 1);
        // The signal carries the new model as an optional, so a listener can read the item without
        // asking the state again.
        QCOMPARE(sessionSpy.first().first().value<std::optional<SessionContextMenuModel>>()->id(),
                 QString("S1"));
        QCOMPARE(state.calendarContextModel()->id(), QString("E1"));

        // Stands for the next launch. Neither model may come from the defaults or from the earlier
        // state.
        AppState& next = f.make();
        QVERIFY(!next.sessionContextModel());
        QVERIFY(!next.calendarContextModel());
    }

    // The models carry the page of the clicked item; another item's model replaces the open one, each menu
    // slot on its own.
    void anotherItemReplacesTheMenu()
    {
        AppStateFixture f;
        AppState& state = f.make();
        QSignalSpy calendarSpy(&state, &AppState::calendarContextModelChanged);
        EventCalendarDomain first;
        first.id = QStringLiteral("E1");
        EventCalendarDomain second = first;
        second.id = QStringLiteral("E2");
        state.setCalendarContextModel(CalendarContextMenuModel{first, ComponentPosition::GlobalPage});
        SessionTaskStruct task;
        task.id = QStringLiteral("S1");
        state.setSessionContextModel(SessionContextMenuModel{ComponentPosition::ProjectPage, task,
                                                             UsageInstrumentation::Source::SessionCalendar});
        // The open menu is replaced directly. Passing through an empty model on the way would emit
        // a third signal and break the count of 2 below.
        state.setCalendarContextModel(CalendarContextMenuModel{second, ComponentPosition::AnalyticsPage});
        QCOMPARE(calendarSpy.count(), 2);
        QCOMPARE(state.calendarContextModel()->id(), QString("E2"));
        QVERIFY(state.calendarContextModel()->componentPosition == ComponentPosition::AnalyticsPage);
        QCOMPARE(state.sessionContextModel()->id(), QString("S1"));
        QVERIFY(state.sessionContextModel()->componentPosition == ComponentPosition::ProjectPage);
        // A model built from the event alone gets GlobalPage as its page.
        QVERIFY(CalendarContextMenuModel{first}.componentPosition == ComponentPosition::GlobalPage);
        // Clearing one slot must leave the other menu open, hence the check of S1 afterwards.
        state.setCalendarContextModel(std::nullopt);
        QVERIFY(!state.calendarContextModel());
        QCOMPARE(state.sessionContextModel()->id(), QString("S1"));
    }

    // The number picks the closing call in the test: 0 is dismissSheet, 1 writes an empty main
    // sheet, and any other value writes an empty nested sheet.
    void closingASheetGivesShortcutsBack_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("dismiss with nothing open") << 0;
        QTest::newRow("none written over none") << 1;
        QTest::newRow("nested sheet cleared") << 2;
    }

    // No sheet is open in these rows, so no sheet value changes. The flag must still return to
    // false, which means that the reset cannot depend on a sheet having been there.
    void closingASheetGivesShortcutsBack()
    {
        QFETCH(int, how);
        AppStateFixture f;
        AppState& state = f.make();
        state.setTemporarilyDisableKeyboardShortcut(true);
        if (how == 0)
            state.dismissSheet();
        else if (how == 1)
            state.setSheet(std::nullopt);
        else
            state.setNestedSheet(std::nullopt);
        QVERIFY(!state.sheet() && !state.nestedSheet());
        QCOMPARE(state.temporarilyDisableKeyboardShortcut(), false);
    }

    // The counterpart of the closing case: only an empty sheet gives shortcuts back, so a flag set
    // before a sheet opens survives the opening.
    void writingASheetLeavesShortcutsOff()
    {
        AppStateFixture f;
        AppState& state = f.make();
        state.setTemporarilyDisableKeyboardShortcut(true);
        state.setSheet(SheetType::whatsNew());
        QCOMPARE(state.temporarilyDisableKeyboardShortcut(), true);
    }

    // With a sheet already open, the pop-up is wrapped as a temporaryPopUp sheet and put in the
    // nested slot. Clearing the pop-up empties that slot and leaves the sheet below in place.
    void mainPopUpOverAnOpenSheetIsNested()
    {
        AppStateFixture f;
        AppState& state = f.make();
        state.navigateToSheet(SheetType::whatsNew());
        state.setMainPopUp(MainModalType::ShowWorkingViewQuickSetting());
        QVERIFY(state.nestedSheet() ==
                SheetType::temporaryPopUp(MainModalType::ShowWorkingViewQuickSetting()));
        state.clearMainPopUp();
        QVERIFY(!state.nestedSheet());
        QVERIFY(state.sheet() == SheetType::whatsNew());
    }

    // A new state starts on Main, so this asks for the menu already shown. The comparison has to
    // come before the guard; otherwise the user could be asked about leaving a screen that is not
    // being left.
    void sameMenuDoesNothing()
    {
        AppStateFixture f;
        AppState& state = f.make();
        int guardCalls = 0;
        // Lets the step through at once, so if the guard were consulted the navigation would go on
        // and the later checks would fail too.
        state.setDismissSheetGuard([&](std::function<void()> step) {
            ++guardCalls;
            step();
        });
        QSignalSpy spy(&state, &AppState::activeMenuChanged);
        state.navigateToActiveMenu(MainMenuSelector::Main());
        QCOMPARE(guardCalls, 0);
        QCOMPARE(spy.count(), 0);
        QVERIFY(f.log.calls.isEmpty());
    }

    void menuChangeRunsItsReactionInOrder()
    {
        AppStateFixture f;
        AppState& state = f.make();
        // This flag and the timer pop-up are preset so that the menu change has something to
        // clear.
        state.setTemporarilyDisableKeyboardShortcut(true);
        state.setRunningTimerPopupType(RunningTimerPopupType{});
        state.navigateToActiveMenu(MainMenuSelector::Scratchpad());
        QCOMPARE(state.activeMenu(), MainMenuSelector::Scratchpad());
        // Compares the whole log, so an extra call, a missing one or a swapped order fails. The
        // undo reset comes before the pagination call.
        QCOMPARE(f.log.calls, (QStringList{"undoReset", "pagination:Scratchpad"}));
        QCOMPARE(state.temporarilyDisableKeyboardShortcut(), false);
        QVERIFY(!state.runningTimerPopupType());
    }

    void settingsMenuFollowsTheSelectedPage()
    {
        AppStateFixture f;
        AppState& state = f.make();
        state.navigateToActiveMenu(MainMenuSelector::Settings(PreferenceMenu::General));
        // Entering the settings screen saves the window frame once.
        QCOMPARE(f.log.count("saveStandardWindowFrame"), 1);
        QVERIFY(state.settingMenu() == PreferenceMenu::General);
        // Settings without a page is a different destination from Settings with General, so this
        // is not skipped as the same menu, and it empties settingMenu.
        state.navigateToActiveMenu(MainMenuSelector::Settings());
        QVERIFY(state.settingMenu() == std::nullopt);
        QCOMPARE(state.activeMenu(), MainMenuSelector::Settings());
        // Moving away keeps the last page.
        state.navigateToSettingMenu(PreferenceMenu::Window);
        // Only a settings destination writes settingMenu, so Window remains after the move to
        // Main.
        state.navigateToActiveMenu(MainMenuSelector::Main());
        QVERIFY(state.settingMenu() == PreferenceMenu::Window);
    }

    // The page and the active menu drive each other: writing a page moves the menu, and a settings
    // menu sets the page. The counts of 1 show that this settles after a single round.
    void writingAPageOpensTheSettingsScreenOnce()
    {
        AppStateFixture f;
        AppState& state = f.make();
        QSignalSpy menus(&state, &AppState::activeMenuChanged);
        state.setSettingMenu(PreferenceMenu::Calendar);
        QCOMPARE(state.activeMenu(), MainMenuSelector::Settings(PreferenceMenu::Calendar));
        QCOMPARE(menus.count(), 1);
        QCOMPARE(f.log.count("undoReset"), 1);
        QCOMPARE(f.log.count("pagination:Settings:Calendar"), 1);
        QCOMPARE(f.log.count("saveStandardWindowFrame"), 1);
        // The same page again while it is shown changes nothing further.
        state.setSettingMenu(PreferenceMenu::Calendar);
        // The spy has counted since the start of the case, so 1 here means the second write
        // emitted nothing.
        QCOMPARE(menus.count(), 1);
    }

    void analyticsPeriodIsSetOnlyWhenItDiffers_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("requested");
        QTest::addColumn<bool>("set");
        QTest::newRow("same weekly") << "Week"
                                     << "Week" << false;
        // Both periods are custom and differ only in length, so comparing the kind alone would
        // wrongly treat them as the same.
        QTest::newRow("custom 7 vs 14") << "Custom:14"
                                        << "Custom:7" << true;
        QTest::newRow("day vs month") << "Day"
                                      << "Month" << true;
        // A destination that names no period leaves the selector as it was.
        QTest::newRow("no period") << "Day"
                                   << "" << false;
    }

    void analyticsPeriodIsSetOnlyWhenItDiffers()
    {
        QFETCH(QString, current);
        QFETCH(QString, requested);
        QFETCH(bool, set);
        AppStateFixture f;
        AppState& state = f.make();
        const auto selector = std::make_shared<RangeSelector>();
        // Written to the field and not through the setter, so assignments is still 0 when
        // navigation begins.
        selector->range = AnalyticsDateRange::fromRawValue(current);
        state.setAnalyticsDateSelector(selector);
        state.navigateToActiveMenu(MainMenuSelector::Analytics(AnalyticsDateRange::fromRawValue(requested)));
        QCOMPARE(selector->assignments, set ? 1 : 0);
        if (set)
            QCOMPARE(selector->range.rawValue(), requested);
    }

    // Before the menu exists a destination still opens; its period has nowhere to go.
    void analyticsDestinationWithoutSelector()
    {
        AppStateFixture f;
        AppState& state = f.make();
        state.navigateToActiveMenu(MainMenuSelector::Analytics(AnalyticsDateRange::weekly()));
        // Compares only the kind: the menu opens, and nothing is claimed about the period.
        QCOMPARE(state.activeMenu().kind(), MainMenuSelector::Kind::Analytics);
    }

    // While the guard holds the step, no part of the navigation may have happened: menu, page and
    // logged reactions are all unchanged.
    void aGuardHoldsNavigationBack()
    {
        AppStateFixture f;
        AppState& state = f.make();
        std::function<void()> held;
        state.setDismissSheetGuard([&](std::function<void()> step) { held = std::move(step); });
        state.navigateToActiveMenu(MainMenuSelector::Calendar());
        // The guard stores this step over the one for Calendar, so only the latest request is left
        // to run.
        state.navigateToSettingMenu(PreferenceMenu::Profile);
        QCOMPARE(state.activeMenu(), MainMenuSelector::Main());
        QVERIFY(state.settingMenu() == std::nullopt);
        QVERIFY(f.log.calls.isEmpty());
        // The held step runs when the guard decides.
        held();
        // The held step opened the settings screen as well as selecting the page, although the
        // request named only a page.
        QCOMPARE(state.activeMenu(), MainMenuSelector::Settings(PreferenceMenu::Profile));
        // Without this the next navigation would land in held again and the menu would stay on
        // Settings.
        state.resetDismissSheetGuard();
        state.navigateToActiveMenu(MainMenuSelector::Calendar());
        QCOMPARE(state.activeMenu(), MainMenuSelector::Calendar());
    }

    // A guard may keep a step for as long as it likes, so the step has to cope with its AppState
    // being gone. The log belongs to the fixture and can still be read after the reset.
    void aHeldStepOutlivingTheStateDoesNothing()
    {
        AppStateFixture f;
        std::function<void()> held;
        f.make().setDismissSheetGuard([&](std::function<void()> step) { held = std::move(step); });
        f.appState->navigateToActiveMenu(MainMenuSelector::Calendar());
        f.appState.reset();
        held();
        QVERIFY(f.log.calls.isEmpty());
    }

    // hasList tells a list that was never set apart from one set to empty; both give false.
    void moreTabBar_data()
    {
        QTest::addColumn<bool>("hasList");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("expected");
        QTest::newRow("no list") << false << QStringList{} << false;
        QTest::newRow("empty list") << true << QStringList{} << false;
        QTest::newRow("scratchpad listed") << true << QStringList{"Account", "Scratchpad"} << true;
        QTest::newRow("not listed") << true << QStringList{"Account", "Calendar"} << false;
        // The list holds Settings with General while the active menu is Settings with Window. The
        // entry still counts as selected, so the page takes no part in the comparison.
        QTest::newRow("settings page ignored") << true << QStringList{"Settings"} << true;
    }

    void moreTabBar()
    {
        QFETCH(bool, hasList);
        QFETCH(QStringList, entries);
        QFETCH(bool, expected);
        // Data rows name entries as text; this turns them into selectors. A name not found here
        // becomes Main, which is not the active menu in any row.
        const QMap<QString, MainMenuSelector> byName{
            {"Account", MainMenuSelector::Account()},
            {"Calendar", MainMenuSelector::Calendar()},
            {"Scratchpad", MainMenuSelector::Scratchpad()},
            {"Settings", MainMenuSelector::Settings(PreferenceMenu::General)}};
        AppStateFixture f;
        AppState& state = f.make();
        const bool settings = entries.contains("Settings");
        state.navigateToActiveMenu(settings ? MainMenuSelector::Settings(PreferenceMenu::Window)
                                            : MainMenuSelector::Scratchpad());
        if (hasList) {
            QList<MainMenuSelector> list;
            for (const QString& name : entries)
                list.append(byName.value(name, MainMenuSelector::Main()));
            state.setTabBarItemSelectors(list);
        }
        QCOMPARE(state.isMoreTabBarSelected(), expected);
    }

    // The record is a flat JSON array alternating key and flag. setIntention comes first in the
    // bytes although miniPlayer was given first, so the order of the initializer does not matter.
    void tutorialRecordSurvivesARestart()
    {
        AppStateFixture f;
        f.make().setTutorialItem(
            {{TutorialItemKey::miniPlayer, true}, {TutorialItemKey::setIntention, false}});
        const auto stored = Defaults::standard()->dataForKey("workingViewTutorial");
        QVERIFY(stored);
        QCOMPARE(*stored, QByteArray(R"(["setIntention",false,"miniPlayer",true])"));
        // A second state has to load the record from the defaults, which proves reading as well as
        // writing.
        QCOMPARE(f.make().tutorialItem(), (TutorialItems{{TutorialItemKey::miniPlayer, true},
                                                         {TutorialItemKey::setIntention, false}}));
    }

    // Each row breaks one demand of the format: an outer array, complete pairs, known keys,
    // boolean flags, valid JSON.
    void unreadableTutorialRecordLoadsEmpty_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("object") << QByteArray(R"({"setIntention":true})");
        QTest::newRow("odd length") << QByteArray(R"(["setIntention",true,"miniPlayer"])");
        QTest::newRow("unknown tip") << QByteArray(R"(["setIntention",true,"flyAway",true])");
        QTest::newRow("not a flag") << QByteArray(R"(["setIntention","yes"])");
        QTest::newRow("not json") << QByteArray("[");
    }

    // Reading is all or nothing. In the "unknown tip" row the valid setIntention pair is dropped
    // together with the bad one.
    void unreadableTutorialRecordLoadsEmpty()
    {
        QFETCH(QByteArray, data);
        QVERIFY(tutorialItemsFromData(data).isEmpty());
    }
};

// Needs no GUI application, as the cases open no window. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAppStateRouting)
#include "test_appstate_routing.moc"
