/*
 * Exercises the notes pad in its two forms, the pane of a timer screen and the popover of the mini
 * player, against the engine's notes for the running session. init() builds an application with
 * the reflection switched off, plus the flags and the menu that the pane takes, and registers a
 * recording substitute for the calendar. Tests place one form in m_window through showPane() or
 * showMini(), and advance() moves virtual time and then delivers pending updates and events. Typed
 * text travels from the editor through a model to the engine after a second of quiet, or at once
 * when the view goes away; changes in the engine travel back to the editor. Many checks therefore
 * look just before and just after that second, or wait two more to see that nothing is sent twice.
 */
#include "AppFixture.h"
#include "app/design/Palette.h"
#include "app/engine/SessionEventParams.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/growth/DebugFlagManager.h"
#include "app/growth/FeatureFlagManager.h"
#include "app/main/ActivityMenu.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/model/Localization.h"
#include "app/settings/Defaults.h"
#include "app/settings/appstate/AppState.h"
#include "app/todo/ScratchpadViewModel.h"
#include "gui/design/CircularButton.h"
#include "gui/design/TextArea.h"
#include "gui/design/ViewFixtures.h"
#include "gui/main/iOSMenuSelector.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "gui/todo/RecentNotes.h"
#include "gui/todo/ScratchpadMiniView.h"
#include "gui/todo/ScratchpadMiniViewContainer.h"
#include "gui/todo/ScratchpadPanel.h"
#include "gui/todo/ScratchpadView.h"
#include "gui/todo/ScratchpadViewBody.h"
#include "platform/ui/PopoverWindow.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;
using Variant = iOSMenuSelectorModel::Variant;

// Qt's test tables keep their values in QVariant, so the types used as columns have to be known to
// the meta-type system for addColumn() and QFETCH.
Q_DECLARE_METATYPE(kairu::MainMenuSelector)
Q_DECLARE_METATYPE(kairu::SessionState)
Q_DECLARE_METATYPE(kairu::ui::Appearance)

namespace {

// The day calendar stands in as a labelled empty widget; each build is recorded with its pane flag.
struct RecordedCalendar
{
    // One entry per build, in order, so the list tells both how often the calendar was built and
    // for which kind of pane.
    QList<bool> builds;
};

} // namespace

// Holds one application per test and at most one window with the view under test. m_popoverOpen
// and m_clicks play the part of the mini player, which owns the popover's flag and receives the
// clicks.
class TestScratchpadView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void flagOffShowsAndSubscribesToNothing();
    void contentByTodoFlagAndPane_data();
    void contentByTodoFlagAndPane();
    void paneFollowsTheWorkingPanesChoice();
    void panelLayout();
    void typingReachesTheEngineASecondLaterAndLeavingSendsAtOnce();
    void endingTheSessionLeaksNoTextIntoTheBreak();
    void enginesChangeRebuildsThePanelsEditorOnly();
    void aHiddenPaneNeverTakesTheKeyboard();
    void iconColourByState_data();
    void iconColourByState();
    void popoverOpensFocusedAndClosingSends();
    void popoverHangsUnderTheButtonWithItsArrow();
    void screenshots_data();
    void screenshots();

private:
    // Valid only between init() and cleanup(), like the two accessors below that go through it.
    App& app() { return *m_fixture->app; }
    const ViewContext& context() { return app().viewContext(); }
    SessionMachineService& engine() { return app().sessionMachine(); }
    void advance(std::chrono::milliseconds by);
    void startFocus();
    void setEngineNotes(const QString& notes);
    // A pane as a timer screen builds it, shown in a window of `width`.
    ScratchpadView& showPane(bool isDoublePaneMode, int width = 560, int height = 640);
    // The mini player's notes button in a window, its popover flag in `m_popoverOpen`.
    ScratchpadMiniViewContainer& showMini();
    void setPopoverOpen(bool open);

    // Declared before the flags, the menu and the window, so that it outlives them on destruction;
    // cleanup() follows the same order.
    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<DebugFlagManager> m_flags;
    std::unique_ptr<ActivityMenu> m_menu;
    std::unique_ptr<QWidget> m_window;
    RecordedCalendar m_calendar;
    // The mini view is bound to this variable: tests write it to open the popover, and the view
    // writes it back when the popover closes itself.
    bool m_popoverOpen = false;
    int m_clicks = 0;
};

void TestScratchpadView::initTestCase()
{
    initViewTests();
    // The heading is compared with a translated text, so the translations are installed once
    // before any view is built.
    QVERIFY(installTranslations(*QCoreApplication::instance()));
}

void TestScratchpadView::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->start();
    m_fixture->settle();
    // With the reflection off, a break takes the engine directly to rest, which the test about
    // ending the session depends on.
    app().appState()->setShowReflectionOnTaskEnd(false);
    m_flags = std::make_unique<DebugFlagManager>();
    m_menu = std::make_unique<ActivityMenu>();
    // The test object lives through all tests, so what one of them recorded has to be cleared
    // before the next.
    m_calendar = {};
    m_popoverOpen = false;
    m_clicks = 0;
    // Registered again for each test because the builders belong to the application, which is new
    // each time. It has to happen before a pane is built.
    app().viewBuilders().tempCalDay.registerBuilder(
        [this](const ViewContext&, QWidget* parent, bool isDoublePaneMode) {
            m_calendar.builds << isDoublePaneMode;
            auto* calendar = new QWidget(parent);
            calendar->setObjectName(u"TempCalDay"_qs);
            return calendar;
        });
}

void TestScratchpadView::cleanup()
{
    // The window holds views that refer to the menu, the flags and the application, so it goes
    // first and the fixture last.
    m_window.reset();
    m_menu.reset();
    m_flags.reset();
    m_fixture.reset();
}

// The order matters: the scheduler fires what is due, the flush applies the view updates this
// caused, and processEvents() delivers the Qt events that follow. Called with 0 ms it leaves the
// clock alone and only lets pending work through.
void TestScratchpadView::advance(std::chrono::milliseconds by)
{
    m_fixture->scheduler->advance(by);
    ui::flush();
    QCoreApplication::processEvents();
}

void TestScratchpadView::startFocus()
{
    StartSessionParams params;
    params.title = QStringLiteral("Write the report");
    // Goes straight into the session, without the breathing state first, as the state check below
    // expects.
    params.skipBreathe = true;
    QVERIFY(app().sessionTimerService().startSession(params));
    advance(200ms);
    QVERIFY(engine().state() == SessionState::session);
}

// Changes the notes the way another part of the application would, without passing through the
// pad. It needs an active session, so its callers run startFocus() first.
void TestScratchpadView::setEngineNotes(const QString& notes)
{
    UpdateActiveSessionParams payload;
    payload.notes = notes;
    QVERIFY(app().sessionTimerService().updateActiveSession(payload));
}

ScratchpadView& TestScratchpadView::showPane(bool isDoublePaneMode, int width, int height)
{
    // Replaces the previous window together with the view in it. The margins are zero, so the pane
    // gets the full width and height asked for.
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pane = new ScratchpadView(context(), *m_menu, isDoublePaneMode, *m_flags, m_window.get());
    layout->addWidget(pane);
    m_window->resize(width, height);
    // QVERIFY returns without a value when it fails, which a function returning a reference does
    // not allow. The lambda gives it something to return from, and the pane is handed back either
    // way.
    [&] { QVERIFY(showActive(*m_window)); }();
    ui::flush();
    QCoreApplication::processEvents();
    return *pane;
}

ScratchpadMiniViewContainer& TestScratchpadView::showMini()
{
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(8, 8, 8, 8);
    // Built through the registered builder, like the application does it, with a binding to the
    // popover flag and a callback that does nothing but count clicks.
    QWidget* built = context().builders().scratchpadMini.build(
        context(), m_window.get(), {ui::Binding<bool>::to(m_popoverOpen), [this] { ++m_clicks; }});
    auto* mini = qobject_cast<ScratchpadMiniViewContainer*>(built);
    // The builder returns a plain widget; the cast yields null if it is not the expected
    // container. The lambda is there for the same reason as in showPane().
    [&] { QVERIFY(mini); }();
    layout->addWidget(built, 0, Qt::AlignCenter);
    m_window->move(400, 200);
    m_window->resize(200, 80);
    [&] { QVERIFY(showActive(*m_window)); }();
    return *mini;
}

// Needs a window from showMini().
void TestScratchpadView::setPopoverOpen(bool open)
{
    // Writing a plain bool notifies nobody. The container has to be scheduled for an update so
    // that it reads the flag again, and the flush runs that update now.
    m_popoverOpen = open;
    ui::scheduleSync(m_window->findChild<ScratchpadMiniViewContainer*>());
    ui::flush();
    QCoreApplication::processEvents();
}

// With the notes flag off the pane is empty and no model exists to follow the engine; turned on, the panel
// comes; off again, it goes with its model.
void TestScratchpadView::flagOffShowsAndSubscribesToNothing()
{
    // An active session gives the engine notes that a model could follow, so the absence of one
    // means something.
    startFocus();
    // Set before the pane exists, so it starts out empty instead of being emptied.
    m_flags->setState({{DebugFlagVariant::showNotes, false}});
    ScratchpadView& pane = showPane(false);
    QVERIFY(!pane.body());
    QVERIFY(pane.findChildren<ScratchpadViewModel*>().isEmpty());
    QVERIFY(pane.findChildren<QWidget*>().isEmpty());
    setEngineNotes(u"elsewhere"_qs);
    QVERIFY(pane.findChildren<QWidget*>().isEmpty());

    m_flags->setState({{DebugFlagVariant::showNotes, true}});
    advance(0ms);
    QVERIFY(pane.body());
    QTRY_VERIFY(pane.body()->isVisible());
    // The model is created after the notes were changed, so it has to fetch the engine's current
    // text and can't rely on a notification.
    QCOMPARE(pane.body()->model().notes(), u"elsewhere"_qs);
    m_flags->setState({{DebugFlagVariant::showNotes, false}});
    // The body is dropped as soon as the flag changes. Its model is deleted a little later by the
    // event loop, which is why the next check retries.
    QVERIFY(!pane.body());
    QTRY_VERIFY(pane.findChildren<ScratchpadViewModel*>().isEmpty());
}

void TestScratchpadView::contentByTodoFlagAndPane_data()
{
    QTest::addColumn<bool>("todo");
    QTest::addColumn<bool>("doublePane");
    QTest::addColumn<MainMenuSelector>("working");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<bool>("calendar");
    QTest::addColumn<int>("selector"); // -1: none
    QTest::addColumn<bool>("selectorDoublePane");
    const MainMenuSelector pad = MainMenuSelector::Scratchpad();
    const MainMenuSelector cal = MainMenuSelector::Calendar();
    QTest::newRow("todo, two panes: the panel alone, whatever the pane holds")
        << true << true << cal << true << false << -1 << false;
    QTest::newRow("todo, one pane, the scratchpad chosen")
        << true << false << pad << true << false << int(Variant::Working) << false;
    QTest::newRow("todo, one pane, the calendar chosen")
        << true << false << cal << false << true << int(Variant::Working) << false;
    QTest::newRow("no todo, one pane: the panel whatever the pane holds")
        << false << false << cal << true << false << int(Variant::Working) << false;
    QTest::newRow("no todo, two panes, the scratchpad chosen")
        << false << true << pad << true << false << int(Variant::DoublepaneScratchpad) << true;
    QTest::newRow("no todo, two panes, the calendar chosen")
        << false << true << cal << false << true << int(Variant::DoublepaneScratchpad) << true;
    QTest::newRow("no todo, two panes, neither chosen")
        << false << true << MainMenuSelector::Main() << false << false << int(Variant::DoublepaneScratchpad)
        << true;
}

void TestScratchpadView::contentByTodoFlagAndPane()
{
    QFETCH(bool, todo);
    QFETCH(bool, doublePane);
    QFETCH(MainMenuSelector, working);
    QFETCH(bool, panel);
    QFETCH(bool, calendar);
    QFETCH(int, selector);
    QFETCH(bool, selectorDoublePane);
    // The feature flag is stored before the pane is built, so the body finds it on creation.
    if (todo)
        FeatureFlagManager::featureFlagRepository(Defaults::standard())
            ->save({{FeatureFlagManager::SHOW_INTENTION_LIST, u"true"_qs}});
    app().appState()->setDoublePaneWorking(working);
    ScratchpadView& pane = showPane(doublePane);
    ScratchpadViewBody* body = pane.body();
    QVERIFY(body);
    QCOMPARE(body->isTodoEnabled(), todo);
    QCOMPARE(bool(body->panel()), panel);
    QCOMPARE(bool(body->findChild<TextArea*>()), panel);
    // Comparing the whole list checks three things: that the calendar was built at all, that it
    // was built just once, and that it was given the right pane flag.
    QCOMPARE(m_calendar.builds, calendar ? QList<bool>{doublePane} : QList<bool>{});
    const QList<iOSMenuSelector*> selectors = body->findChildren<iOSMenuSelector*>();
    QCOMPARE(selectors.size(), selector < 0 ? 0 : 1);
    if (selector >= 0) {
        // The menu and its properties can only be read in the rows that expect one.
        QCOMPARE(int(selectors.first()->model().variant()), selector);
        QCOMPARE(selectors.first()->model().isDoublePaneMode(), selectorDoublePane);
        // The menu sits at the bottom of the pane.
        QCOMPARE(selectors.first()->mapTo(body, QPoint(0, selectors.first()->height())).y(), body->height());
    }
}

// The working pane's choice switches the pane's content while it shows; the notes keep mirroring.
void TestScratchpadView::paneFollowsTheWorkingPanesChoice()
{
    startFocus();
    ScratchpadView& pane = showPane(true);
    ScratchpadViewBody* body = pane.body();
    QVERIFY(body->panel());
    app().appState()->setDoublePaneWorking(MainMenuSelector::Calendar());
    advance(0ms);
    QVERIFY(!body->panel());
    QCOMPARE(m_calendar.builds, QList<bool>{true});
    // The model belongs to the body and not to the panel, so it keeps following the engine while
    // the calendar is shown.
    QVERIFY(body->model().isMirroring());
    app().appState()->setDoublePaneWorking(MainMenuSelector::Scratchpad());
    advance(0ms);
    QVERIFY(body->panel());
    QTRY_VERIFY(body->panel()->isVisible());
}

// The heading, the rounded editor at least 120 high with 16 at the sides, the recent notes in half the
// panel's height.
void TestScratchpadView::panelLayout()
{
    ScratchpadView& pane = showPane(false, 560, 640);
    ScratchpadPanel* panel = pane.body()->panel();
    QVERIFY(panel);
    QCOMPARE(panel->heading()->text(), qtTrId("$notes"));
    QCOMPARE(panel->heading()->textStyle().size, 21.0);
    QCOMPARE(panel->heading()->mapTo(panel, QPoint()).x(), ScratchpadPanel::headingHorizontalPadding);
    QCOMPARE(panel->heading()->mapTo(panel, QPoint()).y(), 0);
    QWidget* field = panel->editorField();
    QCOMPARE(field->mapTo(panel, QPoint()).x(), ScratchpadPanel::editorHorizontalPadding);
    // The padding applies on both sides, so the field is narrower than the panel by twice its
    // value.
    QCOMPARE(field->width(), panel->width() - 2 * ScratchpadPanel::editorHorizontalPadding);
    QVERIFY(field->height() >= ScratchpadPanel::editorMinimumHeight);
    QCOMPARE(panel->recentNotes()->height(), panel->height() / 2);
    // Top plus height equals the panel's height, so the recent notes end flush with the bottom
    // edge.
    QCOMPARE(panel->recentNotes()->mapTo(panel, QPoint()).y() + panel->recentNotes()->height(),
             panel->height());
    // A short window still leaves the editor its 120 points.
    m_window->resize(560, 200);
    QCoreApplication::processEvents();
    QVERIFY(field->height() >= ScratchpadPanel::editorMinimumHeight);
}

// Keys typed in the panel reach the engine one second after the last; leaving the pane 300 ms after more
// typing sends at once.
void TestScratchpadView::typingReachesTheEngineASecondLaterAndLeavingSendsAtOnce()
{
    startFocus();
    setEngineNotes(u"Plan"_qs);
    ScratchpadView& pane = showPane(false);
    TextArea* editor = pane.body()->panel()->editor();
    // The editor takes the keyboard shortly after it appears, not at once; keys sent earlier would
    // rest on luck.
    advance(100ms);
    QTRY_VERIFY(editor->textView()->hasFocus());
    // The caret stands after the fourth and last character of "Plan", so typing continues the
    // text.
    QCOMPARE(editor->textView()->textCursor().position(), 4);
    QTest::keyClicks(editor->textView(), u": a"_qs);
    // One millisecond short of the delay, the engine still has the old text. The next one
    // completes the second and the text arrives.
    advance(999ms);
    QCOMPARE(engine().formReflectNotes(), u"Plan"_qs);
    advance(1ms);
    QCOMPARE(engine().formReflectNotes(), u"Plan: a"_qs);
    QTest::keyClicks(editor->textView(), u"b"_qs);
    advance(300ms);
    // Only 300 ms after the last key, so the new letter can have reached the engine only through
    // the hiding itself.
    pane.hide();
    QCOMPARE(engine().formReflectNotes(), u"Plan: ab"_qs);
    // Starts listening after the send caused by hiding. The two seconds go past the moment when
    // the delayed send would have run, so no signal means it was cancelled and not repeated.
    QSignalSpy sent(&engine(), &SessionMachineService::formReflectNotesChanged);
    advance(2s);
    QCOMPARE(sent.size(), 0);
}

// The working screen's pane goes when the focus ends in a break: the text typed in its last second stays
// out of the break's notes.
void TestScratchpadView::endingTheSessionLeaksNoTextIntoTheBreak()
{
    startFocus();
    ScratchpadView& pane = showPane(false);
    TextArea* editor = pane.body()->panel()->editor();
    advance(100ms);
    QTest::keyClicks(editor->textView(), u"half a thought"_qs);
    // Leaves the text unsent, with its delayed send still pending when the break begins.
    advance(300ms);
    QVERIFY(app().sessionTimerService().startBreak());
    QVERIFY(engine().state() == SessionState::rest);
    // The screen changes as the state does.
    pane.hide();
    advance(2s);
    QCOMPARE(engine().formReflectNotes(), QString());
}

// Notes changed elsewhere: the panel's editor is built anew with them; the popover's stays and shows them.
void TestScratchpadView::enginesChangeRebuildsThePanelsEditorOnly()
{
    startFocus();
    ScratchpadView& pane = showPane(false);
    // QPointer turns null when the editor is deleted, which proves that a new one was built and
    // not just given other text. The deletion comes through the event loop, hence the retry.
    QPointer<TextArea> before = pane.body()->panel()->editor();
    setEngineNotes(u"from the reflection"_qs);
    QTRY_VERIFY(!before);
    TextArea* after = pane.body()->panel()->editor();
    QCOMPARE(after->textView()->toPlainText(), u"from the reflection"_qs);

    // Takes the pane away first, so that the popover's editor is the only one following the
    // engine.
    m_window.reset();
    ScratchpadMiniViewContainer& mini = showMini();
    setPopoverOpen(true);
    QPointer<TextArea> popoverEditor = mini.view()->editor();
    QVERIFY(popoverEditor);
    QCOMPARE(popoverEditor->textView()->toPlainText(), u"from the reflection"_qs);
    setEngineNotes(u"and again"_qs);
    ui::flush();
    // The same object has to remain, because replacing it would take the caret and the focus from
    // someone typing in the popover.
    QCOMPARE(mini.view()->editor(), popoverEditor.data());
    QCOMPARE(popoverEditor->textView()->toPlainText(), u"and again"_qs);
}

// A one-pane timer screen keeps its pane hidden until the menu picks it: its editor must not take the keys
// meanwhile, and takes them once the pane shows.
void TestScratchpadView::aHiddenPaneNeverTakesTheKeyboard()
{
    startFocus();
    // Assembled here because showPane() shows its pane at once, while this test needs one that
    // starts hidden next to another field.
    m_window = std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(m_window.get());
    auto* field = new QLineEdit(m_window.get());
    layout->addWidget(field);
    auto* pane = new ScratchpadView(context(), *m_menu, false, *m_flags, m_window.get());
    layout->addWidget(pane);
    pane->setVisible(false);
    m_window->resize(800, 600);
    QVERIFY(showActive(*m_window));
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    // Ten times the 100 ms after which a visible editor is expected to have the focus, so a hidden
    // one that asked for it would have got it by now.
    advance(1s);
    QVERIFY(field->hasFocus());
    QTest::keyClicks(field, u"x"_qs);
    QCOMPARE(field->text(), u"x"_qs);
    pane->setVisible(true);
    // The first call lets the pane react to being shown, and the second gives the focus request
    // that follows its time.
    advance(0ms);
    advance(100ms);
    QTRY_VERIFY(pane->body()->panel()->editor()->textView()->hasFocus());
}

// White belongs to the breathing, session end, break and break end states; idle, focus, paused and
// reflection keep the grey.
void TestScratchpadView::iconColourByState_data()
{
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<bool>("white");
    QTest::newRow("idle") << SessionState::idle << false;
    QTest::newRow("focus") << SessionState::session << false;
    QTest::newRow("paused") << SessionState::session_paused << false;
    QTest::newRow("reflection") << SessionState::session_reflect << false;
    QTest::newRow("breathing") << SessionState::breathe << true;
    QTest::newRow("session end") << SessionState::session_end << true;
    QTest::newRow("break") << SessionState::rest << true;
    QTest::newRow("break end") << SessionState::rest_end << true;
}

// White at 70 % on the coloured strips, grey elsewhere; the button follows the engine's state.
void TestScratchpadView::iconColourByState()
{
    QFETCH(SessionState, state);
    QFETCH(bool, white);
    const ui::NamedColor expected = white ? ui::NamedColor::fixed(QColor::fromRgbF(1, 1, 1, 0.7f)) : DSGray();
    const ui::NamedColor color = ScratchpadMiniView::iconColor(state);
    QCOMPARE(color.light.rgba(), expected.light.rgba());
    QCOMPARE(color.dark.rgba(), expected.dark.rgba());
    ScratchpadMiniViewContainer& mini = showMini();
    // The button is shown first and the state changes afterwards. Nothing is advanced before the
    // check, so the button has to follow the engine by itself.
    engine().transition(state);
    // Yields null if the button shows something other than a named image.
    const auto* image = std::get_if<CircularButton::ImageName>(&mini.view()->button()->payload().variant);
    QVERIFY(image);
    QCOMPARE(image->name, u"edit"_qs);
    QCOMPARE(image->tint.light.rgba(), expected.light.rgba());
    QCOMPARE(mini.view()->button()->payload().radius, 28.0);
    // Without a focus policy, a click on the button leaves the keyboard with the widget that has
    // it.
    QCOMPARE(mini.view()->button()->focusPolicy(), Qt::NoFocus);
}

// A click only tells the owner; the owner's flag opens the popover with the caret after the last character,
// and closing it sends what was typed at once.
void TestScratchpadView::popoverOpensFocusedAndClosingSends()
{
    startFocus();
    setEngineNotes(u"Existing notes"_qs);
    ScratchpadMiniViewContainer& mini = showMini();
    QTest::mouseClick(mini.view()->button(), Qt::LeftButton, {}, mini.view()->button()->rect().center());
    // The click reached the callback, and since the flag was left alone no popover may exist yet.
    QCOMPARE(m_clicks, 1);
    QVERIFY(!mini.view()->popover());
    setPopoverOpen(true);
    ui::PopoverWindow* popover = mini.view()->popover();
    QVERIFY(popover);
    QTRY_VERIFY(popover->isVisible());
    QVERIFY(popover->width() >= 320 && popover->height() >= 120);
    TextArea* editor = mini.view()->editor();
    advance(100ms);
    QTRY_VERIFY(editor->textView()->hasFocus());
    // "Existing notes" has 14 characters, so the caret stands at position 14 and the exclamation
    // mark lands at the end.
    QCOMPARE(editor->textView()->textCursor().position(), int(u"Existing notes"_qs.size()));
    QTest::keyClicks(editor->textView(), u"!"_qs);
    advance(300ms);
    // 300 ms is less than the delay of a second, so the engine can't have the new character yet.
    // That makes the send after Escape the work of closing.
    QCOMPARE(engine().formReflectNotes(), u"Existing notes"_qs);
    // Escape closes it, and the owner's flag follows.
    QTest::keyClick(editor->textView(), Qt::Key_Escape);
    QTRY_VERIFY(!mini.view()->popover());
    // The popover closed itself, and the binding carried this back to the variable that opened it.
    QVERIFY(!m_popoverOpen);
    QCOMPARE(engine().formReflectNotes(), u"Existing notes!"_qs);
    QSignalSpy sent(&engine(), &SessionMachineService::formReflectNotesChanged);
    advance(2s);
    QCOMPARE(sent.size(), 0);
}

// Under the button, centred on it, its arrow on the top edge pointing at the button's middle.
void TestScratchpadView::popoverHangsUnderTheButtonWithItsArrow()
{
    ScratchpadMiniViewContainer& mini = showMini();
    setPopoverOpen(true);
    ui::PopoverWindow* popover = mini.view()->popover();
    QVERIFY(popover);
    CircularButton* button = mini.view()->button();
    const QRect anchor(button->mapToGlobal(QPoint()), button->size());
    // QRect::bottom() is the last row inside the rectangle, so the first row below it is one
    // further: a button at 200 with a height of 28 has its bottom at 227, and the gap is counted
    // from 228.
    QCOMPARE(popover->geometry().top(), anchor.bottom() + 1 + ui::PopoverWindow::gap);
    const auto arrow = popover->arrow();
    QVERIFY(arrow);
    QCOMPARE(arrow->second, Qt::TopEdge);
    // QRect::center() rounds down for an even width: from 400 with a width of 28 it gives 413,
    // while the true middle is 414, hence the added one.
    QCOMPARE(qRound(popover->mapToGlobal(arrow->first).x()), anchor.center().x() + 1);
    // The editor starts under the arrow.
    QVERIFY(mini.view()->editor()->mapTo(popover, QPoint()).y() >= ui::PopoverWindow::arrowHeight);
}

void TestScratchpadView::screenshots_data()
{
    QTest::addColumn<ui::Appearance>("appearance");
    QTest::addColumn<QString>("shot");
    // Two appearances with three shots each make six rows, named after both.
    for (const auto& [appearance, name] :
         {std::pair{ui::Appearance::light, "light"}, std::pair{ui::Appearance::dark, "dark"}}) {
        QTest::addRow("one pane, %s", name) << appearance << u"one-pane"_qs;
        QTest::addRow("two panes, %s", name) << appearance << u"two-panes"_qs;
        QTest::addRow("popover, %s", name) << appearance << u"popover"_qs;
    }
}

void TestScratchpadView::screenshots()
{
    QFETCH(ui::Appearance, appearance);
    QFETCH(QString, shot);
    // Collects painter warnings from here on; the last check wants none from building, grabbing or
    // saving.
    PainterWarnings warnings;
    startFocus();
    setEngineNotes(u"Outline the report: intro, numbers, next steps.\nAsk Dana about the Q3 figures."_qs);
    if (shot == u"popover") {
        ScratchpadMiniViewContainer& mini = showMini();
        setPopoverOpen(true);
        ui::PopoverWindow* popover = mini.view()->popover();
        QVERIFY(popover);
        QTRY_VERIFY(popover->isVisible());
        // The appearance is passed to the grab itself, so one window can be rendered either way
        // without changing the application's theme.
        const QImage image = grabView(*popover, appearance);
        saveScreenshot(*popover, shot);
        QVERIFY(coveredPixels(image) > 0);
        // The corners stay clear; the body is the popover colour.
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    } else {
        ScratchpadView& pane = showPane(shot == u"two-panes", shot == u"two-panes" ? 480 : 640, 640);
        const QImage image = grabView(pane, appearance);
        saveScreenshot(pane, shot);
        QVERIFY(coveredPixels(image) > 0);
        // The two-line text has to arrive in the editor unchanged, including its line break.
        QCOMPARE(pane.body()->panel()->editor()->textView()->toPlainText(), engine().formReflectNotes());
    }
    QCOMPARE(warnings.take(), QStringList());
}

int main(int argc, char** argv)
{
    // The screen layout comes before the application, and the application before any widget. The
    // popover's placement is computed on this 1440 by 900 screen.
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestScratchpadView test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_scratchpadview.moc"
