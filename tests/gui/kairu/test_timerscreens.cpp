/*
 * Drives the focus, break and breathing screens on a started app and checks what their keys,
 * buttons, dials and fades do. Before every test a session is brought to its running state; the
 * test then moves the state machine on if it needs to, shows a screen in a window of its own and
 * sends input. Time moves when the test advances the fixture's scheduler, so countdowns and
 * animations can be examined at chosen moments. Results are read from the machine's state, the app
 * state, the widgets and the usage events traced since a remembered position.
 */
#include "AppFixture.h"
#include "app/design/AppTheme.h"
#include "app/design/types/ToastQueue.h"
#include "app/engine/CountdownTimer.h"
#include "app/engine/SessionEventParams.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/growth/FeatureFlagManager.h"
#include "app/main/BreatheManager.h"
#include "app/main/types/MainModalType.h"
#include "app/model/Localization.h"
#include "app/model/date/DurationText.h"
#include "app/notify/AppStateBackgroundNoiseProvider.h"
#include "app/settings/Defaults.h"
#include "app/settings/appstate/AppState.h"
#include "gui/calendar/PickerItem.h"
#include "gui/design/AnalyticsIconButton.h"
#include "gui/design/DSToggle.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/ViewFixtures.h"
#include "gui/design/WorkingOrRestButton.h"
#include "gui/main/ActivityContextButtons.h"
#include "gui/main/BreatheView.h"
#include "gui/main/MinimizeMacOSButton.h"
#include "gui/main/RemainingTimeView.h"
#include "gui/main/RestView.h"
#include "gui/main/SessionEndTimerView.h"
#include "gui/main/TimerView.h"
#include "gui/main/TimerViewWithStore.h"
#include "gui/main/WorkingView.h"
#include "gui/main/WorkingViewQuickSetting.h"
#include "gui/notify/AudioList.h"
#include "gui/notify/BackgroundAudioControl.h"
#include "gui/notify/SettingBackgroundAudioView.h"
#include "gui/preferences/SettingToggle.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

// Both enums travel through QTest data columns, written with addColumn() and read with QFETCH,
// which go by meta type.
Q_DECLARE_METATYPE(kairu::SessionState)
Q_DECLARE_METATYPE(kairu::TutorialItemKey)

// The focus and break screens over the real app on virtual time: their keys reach the real timer service and
// machine.
class TestTimerScreens : public QObject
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

    void pauseKeyGreysTheDial();
    void periodKeyMovesTheDeadline();
    void keysRestWhileTyping();
    void finishKeyLeadsToTheReflection();
    void abandonKeyEndsTheSession();
    void endPopupGoesToTheAppState();
    void breakClockCountsDown();
    void breakKeys_data();
    void breakKeys();
    void breathingKeys_data();
    void breathingKeys();
    void pulseGrowsFromADot();
    void sessionEndShowsTheElapsedDial();
    // Supplies the "appearance" column that sessionEndCaption() fetches.
    void sessionEndCaption_data() { addAppearanceRows(); }
    void sessionEndCaption();
    void endedButtonsPassTheirTips_data();
    void endedButtonsPassTheirTips();
    void screensFadeTheirColour_data();
    void screensFadeTheirColour();
    void breathingRowsSlideAndFade_data();
    void breathingRowsSlideAndFade();
    void contextButtons_data();
    void contextButtons();
    void quickSettingSwitchRecordsThenWrites();
    void quickSettingSoundRowFollowsTheState();
    void countingPaintsOnlyTheDialAndClock();
    void screenshots();

private:
    App& app() { return *m_fixture->app; }
    SessionState state() { return app().sessionMachine().state(); }
    void build();
    void reachBreathe();
    // Pixels of the dial, every other one each way, whose colour is clearly not grey.
    int colourfulDialPixels() const;
    void buildRest();
    void show(QWidget* view);
    QStringList usage() const;
    // Defaults to Ctrl+Shift, which most shortcuts here use; the breathing screen's keys are sent
    // with no modifier.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier | Qt::ShiftModifier);
    // Advances virtual time in small steps until the machine is in `target`.
    bool advanceUntil(SessionState target);
    static void enableTodos();

    // Declared before the window so that, in member destruction as in cleanup(), the widgets go
    // before the app they were built on.
    std::unique_ptr<AppFixture> m_fixture;
    // Owns the screen under test through its layout.
    std::unique_ptr<QWidget> m_window;
    // Not owned: it belongs to m_window and must not be used once that window has been reset or
    // replaced. The same goes for m_restView.
    WorkingView* m_view = nullptr;
    RestView* m_restView = nullptr;
    // Position in the fixture's trace from which usage() reads. show() moves it, and tests move it
    // again when they want to count just what follows.
    int m_tracedBefore = 0;
};

// Leaves a session titled "Write" running for every test. skipBreathe takes the machine past the
// breathing state, which reachBreathe() gets by leaving the flag out.
void TestTimerScreens::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->start();
    m_fixture->settle();
    StartSessionParams params;
    params.title = QStringLiteral("Write");
    params.skipBreathe = true;
    QVERIFY(app().sessionTimerService().startSession(params));
    // The machine gets there on scheduled work, so virtual time has to pass before its state is
    // checked.
    m_fixture->scheduler->advance(200ms);
    QVERIFY(state() == SessionState::session);
}

// The window goes first: its widgets were built on the context of the app that the fixture owns.
void TestTimerScreens::cleanup()
{
    m_window.reset();
    m_fixture.reset();
}

void TestTimerScreens::build()
{
    m_view = new WorkingView(app().viewContext(), app().activityMenu());
    show(m_view);
}

// Swaps the current session for a break. The abandon has to succeed, so a session must be there to
// give up: the one from init(), or one that has already ended. Its events are traced before show()
// moves the start of usage(), so they don't appear in the tests' lists.
void TestTimerScreens::buildRest()
{
    QVERIFY(app().sessionTimerService().abandonSession());
    QVERIFY(app().sessionTimerService().startBreak());
    m_fixture->scheduler->advance(200ms);
    QVERIFY(state() == SessionState::rest);
    m_restView = new RestView(app().viewContext(), app().activityMenu());
    show(m_restView);
}

// Puts the view in a fresh active window. Assigning m_window destroys the previous window together
// with its screen.
void TestTimerScreens::show(QWidget* view)
{
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    m_window->resize(480, 760);
    // Taken before the window appears, so events recorded while it is being shown count too.
    m_tracedBefore = int(m_fixture->trace.calls.size());
    // Shortcuts and keyboard focus depend on the window being active.
    QVERIFY(showActive(*m_window));
    ui::flush();
}

// Names of the usage events traced since m_tracedBefore, in order. The six characters of "usage:"
// are cut off, so "usage:PauseSession" becomes "PauseSession"; the initialize call is not an event
// and is skipped.
QStringList TestTimerScreens::usage() const
{
    QStringList events;
    for (const QString& call : m_fixture->trace.calls.mid(m_tracedBefore)) {
        if (call.startsWith(u"usage:") && !call.startsWith(u"usage:initialize"))
            events << call.mid(6);
    }
    return events;
}

// Sends the key to the window, not to a particular child, then flushes so that the screen has
// caught up with the new state when the test looks at it.
void TestTimerScreens::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_window.get(), key, modifiers);
    ui::flush();
}

int TestTimerScreens::colourfulDialPixels() const
{
    QWidget* dial = m_view->dial();
    // Grabs the dial's rectangle from the window, so the image shows what the user sees there,
    // effects and background included.
    const QImage image = m_window->grab(QRect(dial->mapTo(m_window.get(), QPoint()), dial->size())).toImage();
    int count = 0;
    // Steps of two in both directions look at a quarter of the pixels: 10,000 of a 200 by 200
    // image.
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            if (image.pixelColor(x, y).hsvSaturationF() > 0.25f)
                ++count;
        }
    }
    return count;
}

// Checks the greying twice, as the layer's saturation and as real pixels. The first count, taken
// while running, shows that the dial has colour to lose; without it a count of zero after the
// pause would prove nothing.
void TestTimerScreens::pauseKeyGreysTheDial()
{
    build();
    QCOMPARE(ui::layer(m_view->dial())->state().saturation, 1.0);
    QVERIFY(colourfulDialPixels() > 0);
    key(Qt::Key_P);
    QVERIFY(state() == SessionState::session_paused);
    QCOMPARE(usage(), QStringList{u"PauseSession"_qs});
    QCOMPARE(m_fixture->usage->lastProperties, (QVariantMap{{u"enabled"_qs, true}}));
    QCOMPARE(ui::layer(m_view->dial())->state().saturation, 0.0);
    QCOMPARE(colourfulDialPixels(), 0);
    // The second button of the row has turned from pausing to resuming.
    QCOMPARE(m_view->face().buttons[1].icon, u"play"_qs);
}

void TestTimerScreens::periodKeyMovesTheDeadline()
{
    build();
    const double before = app().sessionMachine().countdownTimer().totalSecond();
    key(Qt::Key_Period);
    // One press adds five minutes to the session's length: 1500 seconds would become 1800.
    QCOMPARE(app().sessionMachine().countdownTimer().totalSecond(), before + 300);
    QCOMPARE(usage(), QStringList{u"IncrementSessionBy"_qs});
    QCOMPARE(m_fixture->usage->lastProperties.value(u"source"_qs).toString(),
             u"WorkingViewKeyboardShortcut"_qs);
}

void TestTimerScreens::keysRestWhileTyping()
{
    build();
    auto* field = new QLineEdit(m_view);
    // Ties the shortcuts to the field's focus through the app state.
    disableShortcutsWhileFocused(field, *app().appState());
    field->show();
    field->setFocus();
    // Focus may arrive with a later event, and the keys must not be sent before it does.
    QTRY_VERIFY(field->hasFocus());
    // The keys go to the window and not to the field, so the field cannot be what swallows them.
    // Pausing, abandoning, adding time and switching the sound must all stay without effect.
    for (const Qt::Key k : {Qt::Key_P, Qt::Key_X, Qt::Key_Period, Qt::Key_M})
        key(k);
    QVERIFY(state() == SessionState::session);
    QCOMPARE(usage(), QStringList());
}

void TestTimerScreens::finishKeyLeadsToTheReflection()
{
    // With this setting on, finishing leads to session_reflect, the state checked at the end.
    app().appState()->setShowReflectionOnTaskEnd(true);
    build();
    m_fixture->scheduler->advance(60s);
    key(Qt::Key_F);
    // The machine records the finished session itself.
    QVERIFY(usage().contains(u"StopWorking"_qs));
    QVERIFY(state() == SessionState::session_reflect);
}

void TestTimerScreens::abandonKeyEndsTheSession()
{
    build();
    key(Qt::Key_X);
    QCOMPARE(usage(), QStringList{u"AbandonSession"_qs});
    QVERIFY(state() == SessionState::idle);
    // The machine offers to take the abandon back.
    const QList<ToastMessage>& toasts = app().mainToastQueue().messages();
    QCOMPARE(toasts.size(), 1);
    // The message has no first part and carries the localization key, not the translated words.
    QVERIFY(toasts[0].isSameMessage({std::nullopt, QStringLiteral("$session_abandoned"), {}}));
    QVERIFY(toasts[0].action);
    // Runs the toast's action directly, without a toast on screen. Any state but idle shows that
    // the session was brought back.
    toasts[0].action();
    QVERIFY(state() != SessionState::idle);
}

// The screen doesn't open the popup itself: it puts a description in the app state, and view()
// turns that into a widget. The host is there to own the widget for the length of the test.
void TestTimerScreens::endPopupGoesToTheAppState()
{
    build();
    AppState& appState = *app().appState();
    QVERIFY(!appState.runningTimerPopupType());
    m_view->openEndSessionPopup();
    QVERIFY(appState.runningTimerPopupType());
    QWidget host;
    QWidget* popup = appState.runningTimerPopupType()->view(&host);
    QVERIFY(popup);
    // Within the first 30 seconds only abandoning is offered, except in the debug build.
    QCOMPARE(popup->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(),
             DEBUG_MODE() ? 3 : 1);
}

// Three seconds are enough to change the clock's text; the hour after that runs past the break's
// end, where the title changes and the deadline pill must exist.
void TestTimerScreens::breakClockCountsDown()
{
    buildRest();
    QCOMPARE(m_restView->title()->text(), localizedString(u"$taking_a_break"_qs));
    const QString before = m_restView->clock()->text();
    m_fixture->scheduler->advance(3s);
    QVERIFY(m_restView->clock()->text() != before);
    m_fixture->scheduler->advance(60min);
    QVERIFY(state() == SessionState::rest_end);
    QCOMPARE(m_restView->title()->text(), localizedString(u"$break_ended"_qs));
    QVERIFY(m_restView->deadlinePill() != nullptr);
}

void TestTimerScreens::breakKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("event");

    // Starting a session is the one break shortcut that takes Ctrl alone. The event names may be
    // plain literals, as QTest converts them for a QString column.
    const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Ctrl+Return starts") << int(Qt::Key_Return) << int(Qt::ControlModifier) << "StartSession";
    QTest::newRow("Ctrl+Shift+F finishes") << int(Qt::Key_F) << ctrlShift << "StopWorking";
    QTest::newRow("Ctrl+Shift+X abandons") << int(Qt::Key_X) << ctrlShift << "AbandonBreak";
    QTest::newRow("Ctrl+Shift+M switches the sound") << int(Qt::Key_M) << ctrlShift << "SetBackgroundSound";
    QTest::newRow("Ctrl+Shift+comma") << int(Qt::Key_Comma) << ctrlShift << "DecrementBreakBy";
    QTest::newRow("Ctrl+Shift+period") << int(Qt::Key_Period) << ctrlShift << "IncrementBreakBy";
}

void TestTimerScreens::breakKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, event);
    buildRest();
    // The fetched variable hides the member function of the same name, hence this->. The same
    // holds in breathingKeys().
    this->key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Exactly one event: a key that also set off a second action would fail here.
    QCOMPARE(usage(), QStringList{event});
    QCOMPARE(m_fixture->usage->lastProperties.value(u"source"_qs).toString(),
             u"BreakViewKeyboardShortcut"_qs);
}

void TestTimerScreens::breathingKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<SessionState>("after");
    QTest::newRow("Return skips") << int(Qt::Key_Return) << SessionState::session;
    QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << SessionState::idle;
}

// Like init() but without skipBreathe, so the new session stops in the breathing state. Something
// must be there to abandon first: the running session, or in screenshots() the ended break.
void TestTimerScreens::reachBreathe()
{
    QVERIFY(app().sessionTimerService().abandonSession());
    StartSessionParams params;
    params.title = QStringLiteral("Read");
    QVERIFY(app().sessionTimerService().startSession(params));
    m_fixture->scheduler->advance(200ms);
    QVERIFY(state() == SessionState::breathe);
}

void TestTimerScreens::breathingKeys()
{
    QFETCH(int, key);
    QFETCH(SessionState, after);
    reachBreathe();
    show(new BreatheView(app().viewContext()));
    // No time is advanced after the key, so the machine has to change state at once.
    this->key(Qt::Key(key), Qt::NoModifier);
    QVERIFY(state() == after);
}

void TestTimerScreens::pulseGrowsFromADot()
{
    reachBreathe();
    auto* screen = new BreatheView(app().viewContext());
    show(screen);
    // Draws the pulse without its window background onto a transparent image, so alpha above zero
    // means that the circle covers that point. (110, 110) is the centre of the 220-point square
    // and dx the distance to its right.
    const auto alphaAt = [screen](int dx) {
        QImage image(screen->pulse()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        screen->pulse()->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image.pixelColor(110 + dx, 110).alpha();
    };
    // A 20-point dot at the start of the breath, the whole 220-point circle four seconds later.
    QVERIFY(alphaAt(0) > 0);
    // 30 points from the centre is outside the dot's radius of 10, while 100, tested after the
    // growth, is inside the full radius of 110.
    QCOMPARE(alphaAt(30), 0);
    m_fixture->scheduler->advance(4s);
    QVERIFY(alphaAt(100) > 0);
}

// Returns at once if the state is already reached, and gives up after 200,000 steps, about five
// and a half hours of virtual time. It stops at most one 100 ms step after the change, which the
// fade checks rely on to catch a fade near its start.
bool TestTimerScreens::advanceUntil(SessionState target)
{
    for (int step = 0; step < 200'000 && state() != target; ++step)
        m_fixture->scheduler->advance(100ms);
    ui::flush();
    return state() == target;
}

// Stores the flag in the standard defaults as the text "TRUE". Callers do this before building a
// screen, so that it is built with the flag on.
void TestTimerScreens::enableTodos()
{
    FeatureFlagManager::featureFlagRepository(Defaults::standard())
        ->save({{FeatureFlagManager::SHOW_INTENTION_LIST, u"TRUE"_qs}});
}

void TestTimerScreens::sessionEndShowsTheElapsedDial()
{
    build();
    // The screen holds both dials and shows one at a time: the running dial before the end, the
    // elapsed dial after it.
    QVERIFY(m_view->dial()->isVisible());
    QVERIFY(!m_view->sessionEndDial()->isVisible());
    QVERIFY(advanceUntil(SessionState::session_end));
    QVERIFY(!m_view->dial()->isVisible());
    QVERIFY(m_view->sessionEndDial()->isVisible());
    QVERIFY(m_view->sessionEndDial()->timerView()->props().isWhite);

    // Half an hour past the session's length the hand stands at half a turn further than the length.
    const CountdownTimer& countdown = app().sessionMachine().countdownTimer();
    // For a 1500-second session this is 3300 seconds, so the hand stands at 3300 / 3600, or 11/12
    // of a turn.
    const qint64 elapsed = qint64(countdown.totalSecond()) + 1800;
    // The moment at which that much has elapsed: time spent paused doesn't count as elapsed, so it
    // is added to the start as well.
    const QDateTime at = countdown.startDate().addSecs(elapsed + qint64(countdown.pauseBuffer()));
    // Advances by the exact difference to that moment. A plain half hour would be off by whatever
    // the last step of advanceUntil() ran past the end, and the comparisons below are exact.
    m_fixture->scheduler->advance(std::chrono::milliseconds(m_fixture->clock->now().msecsTo(at)));
    ui::flush();
    QCOMPARE(m_view->sessionEndDial()->timerView()->props().face.progress, double(elapsed) / 3600);
    QCOMPARE(m_view->sessionEndDial()->remainingTimeView()->text()->text(), clockString(elapsed));
    QCOMPARE(m_view->sessionEndDial()->remainingTimeView()->props().description, u"$has_elapsed"_qs);
    // The words under the time say what it is.
    const ui::Text* caption = m_view->sessionEndDial()->caption();
    QVERIFY(caption->isVisible());
    QCOMPARE(caption->text(), localizedString(u"$has_elapsed"_qs));
    QVERIFY(caption->geometry().top() >= m_view->sessionEndDial()->remainingTimeView()->geometry().bottom());
}

// The ended dial with its caption drawn in white on the category colour, in both appearances.
void TestTimerScreens::sessionEndCaption()
{
    QFETCH(ui::Appearance, appearance);
    enableTodos();
    build();
    QVERIFY(advanceUntil(SessionState::session_end));
    // Lets the category colour finish fading in, as screensFadeTheirColour() shows it does 1100 ms
    // after the end; before that the caption's background is still changing.
    m_fixture->scheduler->advance(1100ms);
    ui::flush();
    const QImage image = grabView(*m_window, appearance);
    const ui::Text* caption = m_view->sessionEndDial()->caption();
    // Text that still begins with a dollar sign would be a key without a translation.
    QVERIFY(!caption->text().startsWith(u'$'));
    const QRect box(caption->mapTo(m_window.get(), QPoint()), caption->size());
    // Counts near-white pixels inside the caption's box. More than 20 of them show that letters
    // are drawn in white; on failure the count is printed.
    int light = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            light += qGray(image.pixel(x, y)) > 200 ? 1 : 0;
    QVERIFY2(light > 20, qPrintable(QString::number(light)));
    saveScreenshot(*m_window, u"focus-ended-caption"_qs);
}

void TestTimerScreens::endedButtonsPassTheirTips_data()
{
    QTest::addColumn<bool>("breakScreen");
    // A button of the bottom row, or -1 for the deadline pill.
    QTest::addColumn<int>("control");
    QTest::addColumn<TutorialItemKey>("tip");
    QTest::addColumn<bool>("finished");
    // Button 0 of the focus screen repeats the session and button 1 takes a break; on the break
    // screen button 1 starts a session. The deadline pill has just a pending row: with a finished
    // tip, control -1 would fall into the TakeABreak check at the end of the test.
    QTest::newRow("repeat, tip pending") << false << 0 << TutorialItemKey::repeatSession << false;
    QTest::newRow("repeat, tip finished") << false << 0 << TutorialItemKey::repeatSession << true;
    QTest::newRow("break, tip pending") << false << 1 << TutorialItemKey::stopWorking << false;
    QTest::newRow("break, tip finished") << false << 1 << TutorialItemKey::stopWorking << true;
    QTest::newRow("focus times, tip pending") << false << -1 << TutorialItemKey::changeStartDate << false;
    QTest::newRow("start from the break, tip pending")
        << true << 1 << TutorialItemKey::continueSessionFromBreak << false;
    QTest::newRow("start from the break, tip finished")
        << true << 1 << TutorialItemKey::continueSessionFromBreak << true;
}

void TestTimerScreens::endedButtonsPassTheirTips()
{
    QFETCH(bool, breakScreen);
    QFETCH(int, control);
    QFETCH(TutorialItemKey, tip);
    QFETCH(bool, finished);
    AppState& appState = *app().appState();
    // The break button's own badge is read already: these rows are about the guards behind the controls.
    TutorialItems read{{TutorialItemKey::takeABreak, true}};
    // Marks the row's tip as read, so the click should go through to the action behind it.
    if (finished)
        read[tip] = true;
    appState.setTutorialItem(read);
    // The focus screen is tested after the session has ended, the break screen while the break is
    // still running.
    const SessionState before = breakScreen ? SessionState::rest : SessionState::session_end;
    if (breakScreen) {
        buildRest();
    } else {
        build();
        QVERIFY(advanceUntil(before));
    }
    // Moved up to here so that events traced while the session ran to its end are not taken for
    // results of the click.
    m_tracedBefore = int(m_fixture->trace.calls.size());
    // The cast gives the branches one common type. The deadline pill is taken from the focus
    // screen, so -1 must not be combined with breakScreen.
    QWidget* target = control >= 0 ? static_cast<QWidget*>(breakScreen ? m_restView->buttons()[control]
                                                                       : m_view->buttons()[control])
                                   : m_view->deadlinePill();
    QTest::mouseClick(target, Qt::LeftButton);
    ui::flush();
    m_fixture->scheduler->advance(300ms);
    if (!finished) {
        // The tip shows instead; the click does nothing else.
        QCOMPARE(appState.shownTutorialItem(), std::optional(tip));
        QCOMPARE(usage(), QStringList{u"InAppOnboarding"_qs});
        QVERIFY(!appState.runningTimerPopupType());
        QVERIFY(state() == before);
        return;
    }
    QVERIFY(!appState.shownTutorialItem());
    // What the click does once nothing holds it back: the break screen starts a session, repeat
    // opens a popup, and the break button starts a break.
    if (breakScreen)
        QVERIFY(usage().contains(u"StartSession"_qs));
    else if (control == 0)
        QVERIFY(appState.runningTimerPopupType());
    else
        QVERIFY(usage().contains(u"TakeABreak"_qs));
}

void TestTimerScreens::screensFadeTheirColour_data()
{
    QTest::addColumn<bool>("breakScreen");
    QTest::addColumn<bool>("animations");
    QTest::newRow("focus ends, animated") << false << true;
    QTest::newRow("focus ends, animations off") << false << false;
    QTest::newRow("break ends, animated") << true << true;
    QTest::newRow("break ends, animations off") << true << false;
}

void TestTimerScreens::screensFadeTheirColour()
{
    QFETCH(bool, breakScreen);
    QFETCH(bool, animations);
    enableTodos();
    // Set before the screen is built, so the whole test runs under one setting.
    app().appState()->setDisableAnimation(!animations);
    if (breakScreen)
        buildRest();
    else
        build();
    // The category colour comes over the ended focus screen; the break's veil darkens from 0.2 to 0.6.
    const double from = breakScreen ? 0.2 : 0;
    const double to = breakScreen ? 0.6 : 1;
    const auto level = [this, breakScreen] {
        return breakScreen ? m_restView->veilOpacity() : m_view->backgroundOpacity();
    };
    QCOMPARE(level(), from);
    QVERIFY(advanceUntil(breakScreen ? SessionState::rest_end : SessionState::session_end));
    // With animations off the end value must be there as soon as the state has changed, with no
    // further time passing.
    if (!animations) {
        QCOMPARE(level(), to);
        return;
    }
    // Bounds at 20% and 80% of the way: 0.28 and 0.52 for the veil's 0.2 to 0.6. The level has to
    // be below the first right after the change, between them 500 ms later and at the end value
    // after 1100 ms.
    QVERIFY(level() < from + (to - from) * 0.2);
    m_fixture->scheduler->advance(500ms);
    QVERIFY(level() > from + (to - from) * 0.2);
    QVERIFY(level() < from + (to - from) * 0.8);
    m_fixture->scheduler->advance(600ms);
    QCOMPARE(level(), to);
}

void TestTimerScreens::breathingRowsSlideAndFade_data()
{
    QTest::addColumn<bool>("animations");
    QTest::newRow("animated") << true;
    QTest::newRow("animations off") << false;
}

void TestTimerScreens::breathingRowsSlideAndFade()
{
    QFETCH(bool, animations);
    app().appState()->setDisableAnimation(!animations);
    reachBreathe();
    auto* screen = new BreatheView(app().viewContext());
    show(screen);
    BreatheTextView* text = screen->text();
    // One breath: its breathe-in and breathe-out rows, and those of the counter's last value.
    QCOMPARE(text->rowLevels(), (QList<double>{1, 0, 0, 0}));
    const auto offset = [text](int row) { return ui::layer(text->rows()[row])->state().offset.y(); };
    QCOMPARE(offset(0), 0.0);
    // The breathe-out row waits one slide distance above its place, invisible.
    QCOMPARE(offset(1), -BreatheTextView::slideDistance);

    // Breathing out from the fourth second: the in row slides down as it fades, the out row comes from above.
    m_fixture->scheduler->advance(4s);
    QVERIFY(!app().breatheManager().isBreatheIn());
    if (animations) {
        // Half of the 1.5 s slide. The wide limits of 0.1 and 0.9 ask that both rows be under way
        // without fixing the shape of the curve.
        m_fixture->scheduler->advance(750ms);
        const QList<double> levels = text->rowLevels();
        QVERIFY(levels[0] > 0.1 && levels[0] < 0.9);
        QVERIFY(levels[1] > 0.1 && levels[1] < 0.9);
        QVERIFY(offset(0) > 0 && offset(0) < BreatheTextView::slideDistance);
        QVERIFY(offset(1) < 0 && offset(1) > -BreatheTextView::slideDistance);
        // The last frame lands at or after the 1.5 s.
        m_fixture->scheduler->advance(800ms);
    }
    QCOMPARE(text->rowLevels(), (QList<double>{0, 1, 0, 0}));
    QCOMPARE(offset(0), BreatheTextView::slideDistance);
    QCOMPARE(offset(1), 0.0);
    QCOMPARE(text->instruction()->text(), localizedString(u"$breathe_out"_qs));
}

void TestTimerScreens::contextButtons_data()
{
    // "white" is what the buttons are told through their own property; "dark" is the appearance
    // they resolve to while the app's preference is light.
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<bool>("todos");
    QTest::addColumn<bool>("white");
    QTest::addColumn<bool>("dark");
    QTest::newRow("focus") << SessionState::session << false << false << false;
    QTest::newRow("focus with todos") << SessionState::session << true << false << false;
    QTest::newRow("ended focus") << SessionState::session_end << false << true << true;
    QTest::newRow("break") << SessionState::rest << true << false << true;
}

void TestTimerScreens::contextButtons()
{
    // Inside this function the name means the row's state and hides the member function;
    // advanceUntil() still asks the machine.
    QFETCH(SessionState, state);
    QFETCH(bool, todos);
    QFETCH(bool, white);
    QFETCH(bool, dark);
    if (todos)
        enableTodos();
    if (state == SessionState::rest)
        buildRest();
    else
        build();
    // For the running focus and break rows the state is already reached, so no time passes; the
    // ended row runs the session to its end.
    QVERIFY(advanceUntil(state));
    // Fixes the app's preference, so a dark result must come from the screen itself and not from
    // the system's setting.
    ui::Theme::current()->setPreference(ui::AppearancePreference::light);
    QWidget* screen = state == SessionState::rest ? static_cast<QWidget*>(m_restView) : m_view;
    auto* buttons = screen->findChild<ActivityContextButtons*>();
    QVERIFY(buttons);
    QCOMPARE(ui::Theme::appearanceOf(buttons->rightButton()),
             dark ? ui::Appearance::dark : ui::Appearance::light);
    auto* right = qobject_cast<AnalyticsIconButton*>(buttons->rightButton());
    QVERIFY(right);
    QCOMPARE(right->props().isWhite, white);
    if (todos) {
        auto* left = qobject_cast<AnalyticsIconButton*>(buttons->leftButton());
        QVERIFY(left);
        QVERIFY(left->props().variant ==
                AnalyticsIconButton::Variant(AnalyticsIconButton::Variant::ChevronDown));
    } else {
        auto* left = qobject_cast<MinimizeMacOSButton*>(buttons->leftButton());
        QVERIFY(left);
        QCOMPARE(left->isWhite(), white);
    }
    // The same quick settings in every state.
    QTest::mouseClick(right, Qt::LeftButton);
    ui::flush();
    QVERIFY(app().appState()->sheet() ==
            SheetType::temporaryPopUp(MainModalType::ShowWorkingViewQuickSetting()));
}

void TestTimerScreens::quickSettingSwitchRecordsThenWrites()
{
    buildRest();
    AppState& appState = *app().appState();
    // Starts from on, so that the single click below must turn the sound off.
    appState.setPlayBackgroundNoiseOnSession(true);
    int submitted = 0;
    // Built without a parent, so the test owns the panel. The callback counts submissions, and
    // flipping the switch must not cause one.
    std::unique_ptr<QWidget> panel(app().viewContext().builders().workingViewQuickSetting.build(
        app().viewContext(), nullptr, [&submitted] { ++submitted; }));
    auto* toggle = panel->findChild<SettingToggle*>();
    QVERIFY(toggle);
    panel->resize(panel->sizeHint().expandedTo(QSize(360, 200)));
    QVERIFY(showActive(*panel));
    // Events from building and showing the panel stay out of the list.
    m_tracedBefore = int(m_fixture->trace.calls.size());
    QTest::mouseClick(toggle->toggle(), Qt::LeftButton);
    ui::flush();
    QCOMPARE(appState.playBackgroundNoiseOnSession(), false);
    QCOMPARE(usage(), QStringList{u"SetBackgroundSound"_qs});
    QCOMPARE(m_fixture->usage->lastProperties,
             (QVariantMap{{u"source"_qs, u"RestViewQuickSettingBackgroundSoundToggleButton"_qs},
                          {u"enabled"_qs, false}}));
    // A change made elsewhere shows on the switch.
    appState.setPlayBackgroundNoiseOnSession(true);
    QVERIFY(toggle->toggle()->isOn());
    QCOMPARE(submitted, 0);
}

// The panel's sound row is the control of the state's slot, and only of it; it follows the state while the
// panel is shown, and opens that slot's chooser.
void TestTimerScreens::quickSettingSoundRowFollowsTheState()
{
    AppState& appState = *app().appState();
    std::unique_ptr<QWidget> built(
        app().viewContext().builders().workingViewQuickSetting.build(app().viewContext(), nullptr, [] {}));
    auto* panel = qobject_cast<WorkingViewQuickSetting*>(built.get());
    QVERIFY(panel);
    panel->resize(360, 420);
    QVERIFY(showActive(*panel));
    // Slot of the sound row now on the panel, or nothing if there is no row, it is another kind of
    // widget, or it is hidden. The row is asked for anew on every call, after a flush, because it
    // changes with the state.
    const auto shown = [panel]() -> std::optional<BackgroundNoise> {
        ui::flush();
        if (!panel->soundRow())
            return std::nullopt;
        auto* control = qobject_cast<BackgroundAudioControl*>(panel->soundRow());
        if (!control || !control->isVisible())
            return std::nullopt;
        return control->backgroundNoiseProvider().type();
    };
    QCOMPARE(shown(), std::optional(BackgroundNoise::session));
    // Pausing takes the row away and resuming brings it back for the same slot.
    QVERIFY(app().sessionTimerService().togglePause());
    QVERIFY(state() == SessionState::session_paused);
    QCOMPARE(shown(), std::nullopt);
    QVERIFY(app().sessionTimerService().togglePause());
    QCOMPARE(shown(), std::optional(BackgroundNoise::session));
    QVERIFY(advanceUntil(SessionState::session_end));
    QCOMPARE(shown(), std::optional(BackgroundNoise::session_end));
    // Fetched once session_end is reached, and used just until the next state change further down,
    // since the row belongs to the current state.
    auto* control = qobject_cast<BackgroundAudioControl*>(panel->soundRow());
    QCOMPARE(control->soundName(), u"Kitchen Timer"_qs);
    QTest::mouseClick(control->soundRow(), Qt::LeftButton, {}, control->soundRow()->rect().center());
    QVERIFY(appState.sheet() == SheetType::temporaryPopUp(MainModalType::ChangeBackgroundSoundSource(
                                    BackgroundNoise::session_end)));
    // The app builds the real chooser of that slot for the modal, and the settings page beside it.
    const ViewBuilders& builders = app().viewContext().builders();
    std::unique_ptr<QWidget> chooser(
        builders.backgroundSoundList.build(app().viewContext(), nullptr, BackgroundNoise::session_end));
    auto* list = qobject_cast<AudioList*>(chooser.get());
    QVERIFY(list);
    // The chooser must tick the sound that the panel's control has for this slot, so the two agree
    // on the selection.
    QVERIFY(list->model().isTicked(control->backgroundNoiseProvider().url()));
    std::unique_ptr<QWidget> page(builders.settingBackgroundAudio.build(app().viewContext(), nullptr));
    QVERIFY(qobject_cast<SettingBackgroundAudioView*>(page.get()));
    QVERIFY(app().sessionTimerService().abandonSession());
    QVERIFY(app().sessionTimerService().startBreak({}));
    m_fixture->scheduler->advance(200ms);
    QVERIFY(state() == SessionState::rest);
    QCOMPARE(shown(), std::optional(BackgroundNoise::rest));
    QVERIFY(advanceUntil(SessionState::rest_end));
    QCOMPARE(shown(), std::optional(BackgroundNoise::rest_end));
    // Fits the height to the content for the picture; the 420 set at the start need not suit this
    // state's row.
    panel->resize(360, panel->sizeHint().height());
    ui::flush();
    saveScreenshot(*panel, u"quick-setting-break-end"_qs);
}

// Counts the paint events of every widget it watches.
class PaintCounter : public QObject
{
public:
    // Returning false lets the event go on to its widget, so counting doesn't change what is
    // painted.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++counts[watched];
        return false;
    }
    // Keyed by widget. One that was never painted has no entry, and value() then reads as 0.
    QHash<QObject*, int> counts;
};

void TestTimerScreens::countingPaintsOnlyTheDialAndClock()
{
    // Five extra minutes keep the session from ending within the ten minutes counted; the state
    // check after the loop confirms it.
    QVERIFY(app().sessionTimerService().incrementBy5());
    build();
    QWidget* dial = m_view->dial()->timerView();
    QWidget* clock = m_view->dial()->remainingTimeView()->text();
    PaintCounter counter;
    // Collected after the window has been shown and flushed, so the first full paint is not
    // counted.
    const QList<QWidget*> widgets = m_window->findChildren<QWidget*>();
    for (QWidget* widget : widgets)
        widget->installEventFilter(&counter);
    constexpr int seconds = 10 * 60;
    for (int second = 0; second < seconds; ++second) {
        m_fixture->scheduler->advance(1s);
        // Handling events once per virtual second lets update requests made within that second
        // merge into one paint. Hence at most 600 paints plus one to spare for the dial and for
        // the clock, and at least 300 for the dial.
        QCoreApplication::processEvents();
    }
    QVERIFY(state() == SessionState::session);
    QVERIFY(counter.counts.value(dial) >= seconds / 2);
    QVERIFY(counter.counts.value(dial) <= seconds + 1);
    QVERIFY(counter.counts.value(clock) <= seconds + 1);
    // Nothing else repaints but what lies under the two (their ancestors paint the area beneath them).
    QStringList others;
    for (QWidget* widget : widgets) {
        const bool under = widget->isAncestorOf(dial) || widget->isAncestorOf(clock);
        if (widget != dial && widget != clock && !under && counter.counts.value(widget) > 0)
            others << QString::fromLatin1(widget->metaObject()->className()) + u' ' +
                          QString::number(counter.counts.value(widget));
    }
    // Comparing with an empty list, and not just testing for emptiness, puts the class name and
    // paint count of any other widget in the failure message.
    QCOMPARE(others, QStringList());
}

// Walks one app through focus, pause, end, break and breathing, so the order of the steps matters:
// each picture starts from the state the previous steps left.
void TestTimerScreens::screenshots()
{
    // The screens' own colours: without todos the root view paints them behind the screen.
    enableTodos();
    build();
    saveScreenshot(*m_window, u"focus"_qs);
    key(Qt::Key_P);
    saveScreenshot(*m_window, u"paused"_qs);
    m_view->openEndSessionPopup();
    // Built without a parent, so it has to be deleted here; the same applies to the other popups
    // below.
    QWidget* popup = app().appState()->runningTimerPopupType()->view(nullptr);
    popup->adjustSize();
    saveScreenshot(*popup, u"end-session-popup"_qs);
    delete popup;
    // A second press resumes the session, so that the countdown can run to its end.
    key(Qt::Key_P);
    QVERIFY(advanceUntil(SessionState::session_end));
    // The fade to the ended look takes about a second; waiting 1100 ms pictures its final colour.
    // The ended break is treated the same way.
    m_fixture->scheduler->advance(1100ms);
    saveScreenshot(*m_window, u"focus-ended"_qs);
    m_view->openRepeatSessionPopup();
    popup = app().appState()->runningTimerPopupType()->view(nullptr);
    popup->adjustSize();
    saveScreenshot(*popup, u"repeat-session-popup"_qs);
    delete popup;
    std::unique_ptr<QWidget> panel(
        app().viewContext().builders().workingViewQuickSetting.build(app().viewContext(), nullptr, [] {}));
    panel->resize(panel->sizeHint().expandedTo(QSize(364, 0)));
    saveScreenshot(*panel, u"quick-settings"_qs);
    panel.reset();
    // The focus screen is destroyed before its session is abandoned, so it doesn't have to follow
    // the machine into the break.
    m_window.reset();
    buildRest();
    saveScreenshot(*m_window, u"break"_qs);
    m_restView->openEndBreakPopup();
    popup = app().appState()->runningTimerPopupType()->view(nullptr);
    popup->adjustSize();
    saveScreenshot(*popup, u"end-break-popup"_qs);
    delete popup;
    QVERIFY(advanceUntil(SessionState::rest_end));
    m_fixture->scheduler->advance(1100ms);
    saveScreenshot(*m_window, u"break-ended"_qs);
    m_window.reset();
    // The ended break is what gets abandoned here before the new session starts breathing.
    reachBreathe();
    show(new BreatheView(app().viewContext()));
    // The root view lays the category colour behind the breathing screen.
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, ui::color(app().appTheme().activeColor()));
    m_window->setPalette(palette);
    m_window->setAutoFillBackground(true);
    saveScreenshot(*m_window, u"breathing"_qs);
    // Halfway from breathing in to breathing out.
    m_fixture->scheduler->advance(4750ms);
    saveScreenshot(*m_window, u"breathing-turning"_qs);
}

// The screens are described before the application object is created, and the 1440 by 900 screen
// has room for the 480 by 760 test window. The number of failed tests becomes the exit code.
int main(int argc, char** argv)
{
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestTimerScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_timerscreens.moc"
