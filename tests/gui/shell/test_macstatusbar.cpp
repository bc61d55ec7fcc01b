/*
 * Drives a real MacStatusBar, MainMenu and CountdownTimer over fakes and compares what they show
 * and send with fixed expectations. Each test builds its own StatusBarFixture, apart from one that
 * drives FocusMenuItem on a bare menu, so no menu state leaks between tests. A test pushes a
 * SessionState in through updateMenubarItems or updateMenuBarButton, then reads the result as
 * rows(), by item tag, or from the recording tray view. Triggered items end up as strings in
 * RecordingResponder::calls. Time stands still unless a test advances the manual clock, which
 * makes countdown titles exact.
 */
#include "ShellTest.h"
#include "TrayBus.h"
#include "support/MenubarFakes.h"

#include "app/engine/CountdownTimer.h"
#include "app/engine/SessionState.h"
#include "app/model/Localization.h"
#include "app/preferences/SupportStruct.h"
#include "app/shell/types/MenuCommandResponder.h"
#include "gui/shell/DBusMenuExporter.h"
#include "gui/shell/FocusMenuItem.h"
#include "gui/shell/MacStatusBar.h"
#include "gui/shell/MainMenu.h"
#include "gui/shell/StatusItemView.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QMainWindow>
#include <QMenu>

using namespace kairu;
using namespace kairu::test;
using Tag = MacStatusBar::Tag;

// The macro specialises a Qt template, so it has to stand outside the namespaces and name the type
// in full. It lets menuPerState's data column carry a SessionState.
Q_DECLARE_METATYPE(kairu::SessionState)

namespace {

// Appends one string per command in the order received. Comparing the whole list therefore catches
// a wrong, extra or repeated command as well as an absent one.
class RecordingResponder final : public MenuCommandResponder
{
public:
    void startSession() override { calls << u"startSession"_qs; }
    void stopWorking() override { calls << u"stopWorking"_qs; }
    void repeatSession() override { calls << u"repeatSession"_qs; }
    void startBreak() override { calls << u"startBreak"_qs; }
    void abandonSession() override { calls << u"abandonSession"_qs; }
    void togglePauseTimer() override { calls << u"togglePauseTimer"_qs; }
    void incrementBy5() override { calls << u"incrementBy5"_qs; }
    void decrementBy5() override { calls << u"decrementBy5"_qs; }
    void magnifyDailyCalendar(Trigger trigger) override
    {
        // Any trigger other than Trigger::key is written down as the pointer, here and in the
        // demagnify twin.
        calls << (trigger == Trigger::key ? u"magnify by key"_qs : u"magnify by pointer"_qs);
    }
    void demagnifyDailyCalendar(Trigger trigger) override
    {
        calls << (trigger == Trigger::key ? u"demagnify by key"_qs : u"demagnify by pointer"_qs);
    }
    void openPreferences() override { calls << u"openPreferences"_qs; }
    void openAnalytics() override { calls << u"openAnalytics"_qs; }
    void showFocusTimer() override { calls << u"showFocusTimer"_qs; }
    void quitFocusTimer() override { calls << u"quitFocusTimer"_qs; }
    // The argument is the item's title, not its address: choosing the chat link records
    // "macOpenURL $support_chat".
    void macOpenURL(const QString& title) override { calls << u"macOpenURL "_qs + title; }
    // Grows for the life of the fixture. A test that checks in several stages either clears it or
    // lists everything so far.
    QStringList calls;
};

// Members are destroyed in reverse order, so statusBar goes first, while the responder, settings,
// timer and window it was built with still exist. Keep it declared last.
struct StatusBarFixture
{
    StatusBarFixture()
    {
        // 7500 = 2 × 3600 + 5 × 60, which menuPerState expects to read as "2h 5min Focus".
        total.seconds = 7500; // 2h 5min
        auto view = std::make_unique<RecordingStatusItemView>();
        // Taken before the move below, which leaves `view` empty.
        tray = view.get();
        // QMainWindow takes ownership of its menu bar, so nothing else may delete mainMenu.
        window.setMenuBar(mainMenu);
        statusBar = std::make_unique<MacStatusBar>(responder, settings, project, total, timer,
                                                   std::move(view), *mainMenu, support);
        // A shortcut works only through a widget that holds its action. keysAndPointer presses its
        // keys on this window.
        window.addActions(statusBar->shortcutActions());
    }

    // The menu's rows as text: "---" for a separator, "(off)" after a disabled item.
    QStringList rows() const
    {
        // Covers the top level only: the confirmation under the abandon item does not appear here.
        // A disabled pause item reads "Pause session (off)".
        QStringList lines;
        for (QAction* action : statusBar->statusMenu().actions())
            lines << (action->isSeparator() ? u"---"_qs
                                            : action->text() + (action->isEnabled() ? u""_qs : u" (off)"_qs));
        return lines;
    }

    ManualClock clock;
    // Built from the clock above it, as the timer is from both, so these three must keep their
    // order.
    ManualScheduler scheduler{clock};
    CountdownTimer timer{clock, scheduler};
    MenubarSettings settings;
    FixedActiveProject project;
    FixedTodayTotal total;
    RecordingResponder responder;
    // The outer list holds groups, the inner ones their links. One group of one and one of two let
    // mainMenuAdditions see where the separators fall.
    QList<QList<SupportStruct>> support{
        {{u"$support_docs"_qs, {}, {}, std::nullopt, u"https://example.org/docs"_qs}},
        {{u"$support_mail"_qs, {}, {}, std::nullopt, u"mailto:help@example.org"_qs},
         {u"$support_chat"_qs, {}, {}, std::nullopt, u"https://example.org/chat"_qs}}};
    QMainWindow window;
    MainMenu* mainMenu = new MainMenu;
    // Borrowed: the view belongs to statusBar and is valid only as long as that is.
    RecordingStatusItemView* tray = nullptr;
    std::unique_ptr<MacStatusBar> statusBar;
};

// Looks a title up by its key, so tests that use it survive a change of wording. The literal rows
// in afterConstruction are what pin the wording itself.
QString text(const char* key)
{
    return localizedString(QString::fromLatin1(key));
}

} // namespace

// Qt Test runs the slots in the order declared and calls a test once for each row of its _data
// slot.
class TestMacStatusBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs ahead of the _data slots, which matters because statusItemCommands_data already calls
    // text() while it builds its rows.
    void initTestCase()
    {
        initViewTests();
        installTranslations(*QCoreApplication::instance());
    }

    // Idle after construction: the menu in its order, start, break and repeat on; no total-focus item; the
    // pie alone in the tray.
    void afterConstruction()
    {
        StatusBarFixture f;
        // Nothing has called updateMenubarItems yet, so the constructor alone must produce this.
        // The flags match the idle row of menuPerState: start and break on, repeat and the others
        // in that row off.
        QCOMPARE(f.rows(), (QStringList{u"Show Kairu"_qs,
                                        u"---"_qs,
                                        u"Start session"_qs,
                                        u"---"_qs,
                                        u"Pause session (off)"_qs,
                                        u"---"_qs,
                                        text("-5") + u" (off)"_qs,
                                        text("+5") + u" (off)"_qs,
                                        u"---"_qs,
                                        u"Take a break"_qs,
                                        u"Finish session (off)"_qs,
                                        u"---"_qs,
                                        u"Repeat the session (off)"_qs,
                                        u"---"_qs,
                                        u"Abandon session (off)"_qs,
                                        u"---"_qs,
                                        u"Daily report"_qs,
                                        u"---"_qs,
                                        u"Preferences"_qs,
                                        u"Quit"_qs}));
        // Compares addresses: the tray must hold this very menu, so that later updates show in it.
        QCOMPARE(f.tray->menu, &f.statusBar->statusMenu());
        // Without a title the length is fixed at 22. trayButton shows it turn to nullopt once a
        // title stands beside the pie.
        QCOMPARE(f.tray->length, std::optional<int>(22));
        QCOMPARE(f.tray->title, QString());
        QVERIFY(!f.tray->image.isNull());
        QVERIFY(std::holds_alternative<FocusMenuItemDismounted>(f.statusBar->focusMenuItem().state()));
        // Abandoning takes two steps: the item only opens a submenu, whose single entry sends the
        // command.
        QMenu* confirmation = f.statusBar->item(Tag::abandonTag)->menu();
        QVERIFY(confirmation);
        QCOMPARE(confirmation->actions(), QList<QAction*>{f.statusBar->confirmEndSessionStatusItem()});
        QCOMPARE(f.statusBar->confirmEndSessionStatusItem()->text(), text("$yes_abandon_session"));
    }

    // Enabled flags, titles and the pause slot's item after idle and then `state`.
    void menuPerState_data()
    {
        QTest::addColumn<SessionState>("state");
        QTest::addColumn<QString>("enabled"); // start, pause, finish, abandon, break, -5, +5, repeat
        QTest::addColumn<bool>("breakTitles");
        QTest::addColumn<bool>("unpause");
        using S = SessionState;
        QTest::newRow("idle") << S::idle << u"TFFFTFFF"_qs << false << false;
        // Only start and abandon change; the rest stays as idle left it.
        QTest::newRow("breathe") << S::breathe << u"FFFTTFFF"_qs << false << false;
        QTest::newRow("session") << S::session << u"FTTTTTTF"_qs << false << false;
        // The flags are the same as in a session; only the pause slot's title tells the two apart.
        QTest::newRow("session_paused") << S::session_paused << u"FTTTTTTF"_qs << false << true;
        // Differs from a session in the last letter alone: repeat comes on.
        QTest::newRow("session_end") << S::session_end << u"FTTTTTTT"_qs << false << false;
        // Read against the column's order, TFTTFTTF means start on, pause off, finish and abandon
        // on, break off, both five-minute steps on, repeat off.
        QTest::newRow("rest") << S::rest << u"TFTTFTTF"_qs << true << false;
        QTest::newRow("rest_end") << S::rest_end << u"TFTTFTTF"_qs << true << false;
        QTest::newRow("session_reflect") << S::session_reflect << u"FFFFFFFF"_qs << false << false;
        QTest::newRow("onboarding") << S::onboarding << u"FFFFFFFF"_qs << false << false;
        QTest::newRow("onboarding_notification")
            << S::onboarding_notification << u"FFFFFFFF"_qs << false << false;
        QTest::newRow("onboarding_reminder") << S::onboarding_reminder << u"FFFFFFFF"_qs << false << false;
    }
    void menuPerState()
    {
        QFETCH(SessionState, state);
        QFETCH(QString, enabled);
        QFETCH(bool, breakTitles);
        QFETCH(bool, unpause);
        StatusBarFixture f;
        // The fixture has just come up idle, and the breathe row depends on that: its T for the
        // break item is left over from idle.
        f.statusBar->updateMenubarItems(state);
        QString actual;
        // The tags must stay in the order of the letters in the data column. Joining them into one
        // string shows the whole pattern when a row fails.
        for (int tag : {Tag::startTag, Tag::pauseTag, Tag::finishTag, Tag::abandonTag, Tag::breakTag,
                        Tag::fiveLessTag, Tag::fiveMoreTag, Tag::repeatTag})
            actual += f.statusBar->item(tag)->isEnabled() ? u'T' : u'F';
        QCOMPARE(actual, enabled);
        QCOMPARE(f.statusBar->item(Tag::finishTag)->text(),
                 text(breakTitles ? "$finish_break" : "$finish_session"));
        QCOMPARE(f.statusBar->item(Tag::abandonTag)->text(),
                 text(breakTitles ? "$abandon_break" : "$abandon_session"));
        QCOMPARE(f.statusBar->confirmEndSessionStatusItem()->text(),
                 text(breakTitles ? "$yes_abandon_rest" : "$yes_abandon_session"));
        QCOMPARE(f.statusBar->item(Tag::pauseTag)->text(),
                 text(unpause ? "$unpause_session" : "$pause_session"));
        // Every state but idle starts the menu with today's total and a separator.
        const QStringList rows = f.rows();
        if (state == SessionState::idle) {
            QCOMPARE(rows.first(), u"Show Kairu"_qs);
        } else {
            // The total is there to be read, not chosen, hence "(off)".
            QCOMPARE(rows.mid(0, 3), (QStringList{u"2h 5min Focus (off)"_qs, u"---"_qs, u"Show Kairu"_qs}));
            QCOMPARE(f.statusBar->item(Tag::totalFocusTag)->text(), u"2h 5min Focus"_qs);
        }
        // The row's name keeps the pictures apart, for example "status-menu-session_paused".
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        // popup() returns at once, where exec() would block the test, so the next line waits for
        // the menu to appear.
        f.statusBar->statusMenu().popup(QPoint(0, 0));
        QTRY_VERIFY(f.statusBar->statusMenu().isVisible());
        saveScreenshot(f.statusBar->statusMenu(), u"status-menu-"_qs + name);
        f.statusBar->statusMenu().close();
    }

    // A tray host reading the exported menu over the bus sees the status menu as it is in each state, and
    // hears of the change.
    void exportedMenuPerState()
    {
        // Without the daemon the test is skipped rather than failed, before any bus is started.
        if (!PrivateBus::available())
            QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
        PrivateBus bus;
        QVERIFY(bus.start());
        using S = SessionState;
        // onboarding_notification and onboarding_reminder are left out; in menuPerState their rows
        // expect the same as onboarding.
        for (SessionState state : {S::idle, S::breathe, S::session, S::session_paused, S::session_end,
                                   S::rest, S::rest_end, S::session_reflect, S::onboarding}) {
            // Declared before the exporter so that the menu outlives it.
            StatusBarFixture f;
            QDBusConnection exported = bus.connect(u"menu"_qs);
            DBusMenuExporter exporter(exported, u"/MenuBar"_qs, &f.statusBar->statusMenu());
            // The host has a connection of its own, so calls and signals really cross the bus. It
            // finds the exporter by its unique bus name, and no well-known name has to be claimed.
            FakeHost host(bus.connect(u"host"_qs), exported.baseService(), u"/MenuBar"_qs,
                          u"com.canonical.dbusmenu"_qs);
            const auto hostRows = [&] {
                // Asks for the root item 0, to any depth (-1), with every property (an empty name
                // list). The layout is the reply's second value, after the revision.
                const QDBusMessage reply = host.call(u"GetLayout"_qs, {0, -1, QStringList()});
                const auto root =
                    qdbus_cast<DBusMenuLayoutItem>(reply.arguments().value(1).value<QDBusArgument>());
                QStringList rows;
                for (const DBusMenuLayoutItem& item : root.children) {
                    const QVariantMap& p = item.properties;
                    // Writes rows in the same form as StatusBarFixture::rows(). An item sent
                    // without "enabled" counts as enabled, the protocol's default, hence the
                    // `true`.
                    rows << (p.value(u"type"_qs) == u"separator"_qs
                                 ? u"---"_qs
                                 : p.value(u"label"_qs).toString() +
                                       (p.value(u"enabled"_qs, true).toBool() ? u""_qs : u" (off)"_qs));
                }
                return rows;
            };
            const auto menuRows = [&] {
                QStringList rows = f.rows();
                // The exporter converts its labels for the bus, so the expected rows must go
                // through the same conversion before they can match.
                for (QString& row : rows)
                    row = DBusMenuExporter::dbusLabel(row);
                return rows;
            };
            // A reading before the update makes the one after it prove that the host is not handed
            // the old layout again.
            QCOMPARE(hostRows(), menuRows());
            f.statusBar->updateMenubarItems(state);
            // Either signal will do, whether rows were added or only changed. It arrives through
            // the event loop, hence the wait. Idle is skipped because the menu is already idle and
            // need not announce anything.
            if (state != SessionState::idle)
                QTRY_VERIFY(host.heard(u"LayoutUpdated"_qs) + host.heard(u"ItemsPropertiesUpdated"_qs) > 0);
            QCOMPARE(hostRows(), menuRows());
        }
    }

    // The pause slot's item changes in its place; a break after a pause brings the session titles back
    // afterwards.
    void pauseSwapsInPlace()
    {
        StatusBarFixture f;
        f.statusBar->updateMenubarItems(SessionState::session);
        // Looks the item up by tag on every call, so it follows whichever action holds the slot at
        // the time.
        const auto indexOfSlot = [&f] {
            return f.statusBar->statusMenu().actions().indexOf(f.statusBar->item(Tag::pauseTag));
        };
        // With the total and its separator in front of the order in afterConstruction, this is
        // index 6, counting from 0.
        const qsizetype at = indexOfSlot();
        QAction* pause = f.statusBar->item(Tag::pauseTag);
        f.statusBar->updateMenubarItems(SessionState::session_paused);
        QAction* unpause = f.statusBar->item(Tag::pauseTag);
        // The slot is filled by two separate actions that share one tag, not by one action that is
        // retitled.
        QVERIFY(unpause != pause);
        QCOMPARE(indexOfSlot(), at);
        QVERIFY(!f.statusBar->statusMenu().actions().contains(pause));
        // A repeated paused update must not swap again or make another action.
        f.statusBar->updateMenubarItems(SessionState::session_paused);
        QCOMPARE(f.statusBar->item(Tag::pauseTag), unpause);
        // Leaving a pause by way of a break must bring back the same pause action, not a new one.
        f.statusBar->updateMenubarItems(SessionState::rest);
        QCOMPARE(f.statusBar->item(Tag::pauseTag), pause);
        QCOMPARE(indexOfSlot(), at);
        QCOMPARE(f.statusBar->item(Tag::finishTag)->text(), text("$finish_break"));
        f.statusBar->updateMenubarItems(SessionState::session);
        QCOMPARE(f.statusBar->item(Tag::finishTag)->text(), text("$finish_session"));
        // A swap or a repeated total that left a separator behind would raise this count.
        QCOMPARE(f.rows().count(u"---"_qs), 9); // eight between the groups and the total's
        // Both of the slot's items answer with the one command.
        pause->trigger();
        // The state is a session again, so this action is out of the menu, yet it must still exist
        // and be connected.
        unpause->trigger();
        QCOMPARE(f.responder.calls, (QStringList{u"togglePauseTimer"_qs, u"togglePauseTimer"_qs}));
    }

    // Two updates put the item in once, then retitle it; a dismount takes it and its separator out; a
    // second dismount does nothing.
    void focusMenuItemSequences()
    {
        QMenu menu;
        menu.addAction(u"first"_qs);
        menu.addAction(u"second"_qs);
        // Hides the text() function for the rest of this test. The item reads it by reference, so
        // it has to be declared first and outlive the item.
        QString text = u"1h Focus"_qs;
        FocusMenuItem item(menu, [&text] { return text; });
        const auto titles = [&menu] {
            QStringList lines;
            for (QAction* action : menu.actions())
                lines << (action->isSeparator() ? u"---"_qs : action->text());
            return lines;
        };
        // Nothing is mounted yet, so this must leave the menu alone.
        item.event(FocusMenuItem::Action::DismountItem);
        QCOMPARE(titles(), (QStringList{u"first"_qs, u"second"_qs}));
        item.event(FocusMenuItem::Action::UpdateItem);
        QCOMPARE(titles(), (QStringList{u"1h Focus"_qs, u"---"_qs, u"first"_qs, u"second"_qs}));
        // Points into the item's own state, so it must not be used after the dismount further
        // down.
        const auto* mounted = std::get_if<FocusMenuItem::Mounted>(&item.state());
        QVERIFY(mounted && !mounted->item->isEnabled() &&
                mounted->item->data().toInt() == FocusMenuItem::tag);
        // Changes only the source. The title follows when the next UpdateItem calls the lambda
        // again.
        text = u"2h Focus"_qs;
        item.event(FocusMenuItem::Action::UpdateItem);
        QCOMPARE(titles(), (QStringList{u"2h Focus"_qs, u"---"_qs, u"first"_qs, u"second"_qs}));
        item.event(FocusMenuItem::Action::DismountItem);
        QCOMPARE(titles(), (QStringList{u"first"_qs, u"second"_qs}));
        QVERIFY(std::holds_alternative<FocusMenuItem::Dismounted>(item.state()));
        item.event(FocusMenuItem::Action::DismountItem);
        QCOMPARE(titles(), (QStringList{u"first"_qs, u"second"_qs}));
    }

    // The tray hears of a new pie or title only when it changed; an empty title leaves the pie alone at 22.
    void trayButton()
    {
        StatusBarFixture f;
        // 1500 seconds is 25 minutes, which gives the "25:00" in the title.
        f.timer.overrideTimer(f.clock.now(), std::nullopt, 1500.0, 0.0);
        // Construction may already have sent images, so the test counts from here instead of from
        // zero.
        const int images = f.tray->imageCount;
        f.statusBar->updateMenuBarButton(0.25, u"Write"_qs, SessionState::session);
        QCOMPARE(f.tray->title, u"Work: Write - 25:00"_qs);
        QCOMPARE(f.tray->length, std::nullopt);
        QCOMPARE(f.tray->imageCount, images + 1);
        const int titles = f.tray->titleCount;
        // Same progress, title and state with the clock standing still: neither counter may move.
        f.statusBar->updateMenuBarButton(0.25, u"Write"_qs, SessionState::session);
        QCOMPARE(f.tray->imageCount, images + 1);
        QCOMPARE(f.tray->titleCount, titles);
        // 1000 ms takes 25:00 to 24:59. The title changes while the pie, given the same 0.25, is
        // not sent again.
        f.clock.advance(1000);
        f.statusBar->updateMenuBarButton(0.25, u"Write"_qs, SessionState::session);
        QCOMPARE(f.tray->imageCount, images + 1);
        QCOMPARE(f.tray->title, u"Work: Write - 24:59"_qs);
        // A break's pie is the dimmed disc: a different image at the same progress.
        f.statusBar->updateMenuBarButton(0.25, u"Write"_qs, SessionState::rest);
        QCOMPARE(f.tray->imageCount, images + 2);
        // Asked for at a pixel ratio of 2, to match the scale of 2 passed to
        // MacProgressPie::image.
        const QImage shown = f.tray->image.pixmap(QSize(22, 22), 2.0).toImage();
        QCOMPARE(shown, MacProgressPie::image(0.25, true, 2));
        f.settings.total = false;
        // The reset has to undo everything at once: the title goes, the length returns to 22, and
        // the dimmed quarter becomes an undimmed pie at 0.
        f.statusBar->resetMenubar();
        QCOMPARE(f.tray->title, QString());
        QCOMPARE(f.tray->length, std::optional<int>(22));
        QCOMPARE(f.tray->image.pixmap(QSize(22, 22), 2.0).toImage(), MacProgressPie::image(0, false, 2));
    }

    // Activation opens the menu at the pointer and closes it again; where the app cannot place a menu it
    // shows the window; without a tray nothing happens.
    void toggleMenu()
    {
        StatusBarFixture f;
        QMenu& menu = f.statusBar->statusMenu();
        // Emits the view's own signal, so the connection made by MacStatusBar is tested along with
        // toggleMenu().
        Q_EMIT f.tray->activated();
        QTRY_VERIFY(menu.isVisible());
        Q_EMIT f.tray->activated();
        QTRY_VERIFY(!menu.isVisible());
        // No position stands for a window system that does not let the app place a menu.
        f.tray->position.reset();
        Q_EMIT f.tray->activated();
        QVERIFY(!menu.isVisible());
        QCOMPARE(f.responder.calls, QStringList{u"showFocusTimer"_qs});
        f.tray->available = false;
        // The position is given back so that only the lack of a tray can keep the menu shut. The
        // single call counted below is the one from the step before.
        f.tray->position = QPoint(5, 5);
        f.statusBar->toggleMenu();
        QVERIFY(!menu.isVisible());
        QCOMPARE(f.responder.calls.size(), 1);
    }

    // Each status item sends its command.
    void statusItemCommands_data()
    {
        // The pause slot has no row because pauseSwapsInPlace triggers both its items. The abandon
        // item has none because only its confirmation sends the command.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("command");
        QTest::newRow("show") << text("$show_kairu_app") << u"showFocusTimer"_qs;
        QTest::newRow("start") << text("$start_session") << u"startSession"_qs;
        QTest::newRow("five less") << text("-5") << u"decrementBy5"_qs;
        QTest::newRow("five more") << text("+5") << u"incrementBy5"_qs;
        QTest::newRow("break") << text("$take_a_break") << u"startBreak"_qs;
        QTest::newRow("finish") << text("$finish_session") << u"stopWorking"_qs;
        QTest::newRow("repeat") << text("$repeat_session") << u"repeatSession"_qs;
        QTest::newRow("confirm abandon") << text("$yes_abandon_session") << u"abandonSession"_qs;
        QTest::newRow("report") << text("$daily_report") << u"openAnalytics"_qs;
        QTest::newRow("settings") << text("$preferences") << u"openPreferences"_qs;
        QTest::newRow("quit") << u"Quit"_qs << u"quitFocusTimer"_qs;
    }
    void statusItemCommands()
    {
        QFETCH(QString, title);
        QFETCH(QString, command);
        StatusBarFixture f;
        QList<QAction*> actions = f.statusBar->statusMenu().actions();
        // actions() returned a copy of the list, so adding the submenu's entry does not alter the
        // menu.
        actions << f.statusBar->confirmEndSessionStatusItem();
        QAction* chosen = nullptr;
        for (QAction* action : actions)
            if (action->text() == title)
                chosen = action;
        QVERIFY(chosen);
        // trigger() does nothing on a disabled action, and a fresh fixture is idle, where finish,
        // repeat and both five-minute items are off.
        chosen->setEnabled(true); // the state decides that elsewhere
        chosen->trigger();
        QCOMPARE(f.responder.calls, QStringList{command});
    }

    // The main menu's additions: the settings item, the calendar's zoom in View, show and report in Window,
    // the support links in their groups in Help.
    void mainMenuAdditions()
    {
        StatusBarFixture f;
        f.mainMenu->settingsAction()->trigger();
        QCOMPARE(f.responder.calls, QStringList{u"openPreferences"_qs});

        const QList<QAction*> window = f.mainMenu->windowMenu()->actions();
        // One separator and the two added items; anything more would fail here.
        QCOMPARE(window.size(), 3);
        QVERIFY(window[0]->isSeparator());
        QCOMPARE(window[1]->text(), text("$show_kairu_app"));
        QCOMPARE(window[2]->text(), text("$daily_report"));
        QCOMPARE(window[2]->shortcut(), QKeySequence(u"Ctrl+Shift+A"_qs));

        const QList<QAction*> view = f.mainMenu->viewMenu()->actions();
        QCOMPARE(view.size(), 1);
        QCOMPARE(view[0]->text(), text("$calendar"));
        QVERIFY(view[0]->menu());
        const QList<QAction*> zoom = view[0]->menu()->actions();
        QCOMPARE(zoom.size(), 2);
        QCOMPARE(zoom[0]->text(), u"Bigger"_qs);
        QCOMPARE(zoom[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus));
        QCOMPARE(zoom[1]->text(), u"Smaller"_qs);
        QCOMPARE(zoom[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Minus));

        QStringList help;
        for (QAction* action : f.mainMenu->helpMenu()->actions())
            help << (action->isSeparator() ? u"---"_qs : action->text());
        // A separator follows each group, the last one included. The titles appear as bare keys.
        QCOMPARE(help, (QStringList{u"$support_docs"_qs, u"---"_qs, u"$support_mail"_qs, u"$support_chat"_qs,
                                    u"---"_qs}));
        // Drops the openPreferences recorded at the top, so the last comparison covers just the
        // two triggers below.
        f.responder.calls.clear();
        // Index 3 is the chat link: docs 0, separator 1, mail 2, chat 3.
        f.mainMenu->helpMenu()->actions()[3]->trigger();
        window[1]->trigger();
        QCOMPARE(f.responder.calls, (QStringList{u"macOpenURL $support_chat"_qs, u"showFocusTimer"_qs}));
    }

    // The zoom says whether its keys or the pointer chose it; the report's keys reach the main menu's item
    // only, once.
    void keysAndPointer()
    {
        StatusBarFixture f;
        f.window.show();
        QApplication::setActiveWindow(&f.window);
        // Shortcuts fire only in the active window, so the key clicks have to wait for it.
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QTest::keyClick(&f.window, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(&f.window, Qt::Key_Minus, Qt::ControlModifier | Qt::ShiftModifier);
        // If two active actions shared these keys, Qt would call them ambiguous and trigger
        // neither. One openAnalytics in the list shows that a single item holds them.
        QTest::keyClick(&f.window, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        const QList<QAction*> zoom = f.mainMenu->viewMenu()->actions()[0]->menu()->actions();
        // trigger() comes without a key press and must be reported as the pointer, though the same
        // command was just reached by keys.
        zoom[0]->trigger();
        zoom[1]->trigger();
        QCOMPARE(f.responder.calls,
                 (QStringList{u"magnify by key"_qs, u"demagnify by key"_qs, u"openAnalytics"_qs,
                              u"magnify by pointer"_qs, u"demagnify by pointer"_qs}));
    }
};

KAIRU_SHELL_TEST_MAIN(TestMacStatusBar)
#include "test_macstatusbar.moc"
