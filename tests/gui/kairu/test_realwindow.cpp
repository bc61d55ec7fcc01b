// The app in its real window on a window system: xcb on a private X server. Keys and clicks go through the
// server as a person's keyboard and mouse would, so they reach whichever window the server gives them to;
// what the person sees is taken from the server's own image, never from a widget's rendering. Time is
// virtual, and each step of it is painted as the screen would paint it.
#include "AppFixture.h"
#include "FakeSleepSource.h"
#include "SurveyWalk.h"
#include "app/design/types/ToastQueue.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/main/IdleViewModel.h"
#include "app/main/MiniPlayerViewModel.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/model/Localization.h"
#include "app/notify/NotificationManager.h"
#include "app/notify/types/LocalNotificationType.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/MainActorSessionTaskCoreDataRepository.h"
#include "gui/design/FocusAwareTextField.h"
#include "gui/design/MainButton.h"
#include "gui/design/NativeTextField.h"
#include "gui/design/OverlayView.h"
#include "gui/design/SecondaryButton.h"
#include "gui/design/TextArea.h"
#include "gui/design/TutorialBadge.h"
#include "gui/design/TutorialTooltip.h"
#include "gui/design/XButton.h"
#include "gui/growth/OnboardingNotificationView.h"
#include "gui/growth/OnboardingReminderView.h"
#include "gui/growth/ShowiOSDownloadView.h"
#include "gui/input/TaskSuggestionInputView.h"
#include "gui/kairu/AppDelegate.h"
#include "gui/main/ActivityContextButtons.h"
#include "gui/main/ContentView.h"
#include "gui/main/IdleView.h"
#include "gui/main/SheetDialog.h"
#include "gui/main/SheetPresenter.h"
#include "gui/main/TimerViewWithStore.h"
#include "gui/main/WorkingView.h"
#include "gui/main/WorkingViewQuickSetting.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/StatusItemView.h"
#include "gui/todo/ReflectionView.h"
#include "platform/notifications/DBusNotificationCenter.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateBus.h"
#include "viewtest/ViewTest.h"
#include "xdisplay/XDisplay.h"

#include <QPlainTextEdit>
#include <QScreen>
#include <QtTest>
#include <map>
#include <set>
#include <tuple>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

constexpr xcb_keysym_t returnKey = 0xff0d;
constexpr xcb_keysym_t escapeKey = 0xff1b;
constexpr auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr auto frame = 50ms;

template <class View> View* shown(QWidget* area)
{
    if (!area)
        return nullptr;
    if (auto* itself = qobject_cast<View*>(area))
        return itself;
    for (View* view : area->findChildren<View*>())
        if (view->isVisible())
            return view;
    return nullptr;
}

// How many pixels of `picture` differ clearly from its most common colour, the background.
int pixelsOffBackground(const QImage& picture)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (const auto& [color, count] : counts)
        if (count > most)
            std::tie(background, most) = std::pair(color, count);
    int off = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            off += colorsMatch(picture.pixelColor(x, y), QColor(background), 24) ? 0 : 1;
    return off;
}

// How many distinct colours the pixels have, after dropping the lowest bits (text's edges blend).
int distinctColors(const QImage& picture)
{
    std::set<QRgb> colors;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            colors.insert(picture.pixel(x, y) & 0xf0f0f0);
    return int(colors.size());
}

// Pixels as dark as body text: typed notes, not the lighter placeholder nor the grey background.
int textPixels(const QImage& picture)
{
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            dark += picture.pixelColor(x, y).lightness() < 90 ? 1 : 0;
    return dark;
}

// A saturation well away from grey: the dial's accent, not its track or the window's greys.
bool hasColor(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y).hsvSaturation() > 80)
                return true;
    return false;
}

} // namespace

class TestRealWindow : public QObject
{
    Q_OBJECT

public:
    explicit TestRealWindow(QByteArray display) : m_display(std::move(display)) {}

private Q_SLOTS:
    void initTestCase()
    {
        if (m_display.isEmpty())
            QSKIP("Xvfb is not installed (scripts/install-deps.sh installs it); no real window system here");
        QCOMPARE(QGuiApplication::platformName(), u"xcb"_qs);
        // The phone edition's card shows only in a build that names its address.
        qputenv("KAIRU_PHONE_APP_URL", "https://phone.example/kairu");
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
        m_input = std::make_unique<XTestClient>(m_display);
        if (PrivateBus::available())
            QVERIFY2(m_bus.start(), "dbus-daemon did not start");
    }
    void init();
    void cleanup();

    void aFocusSessionFromTheWelcomePage();
    void everyScreenPaintsCleanly();
    void theKeyboardStaysThroughTheFloatingMiniPlayer();

private:
    App& app() { return *m_fixture->app; }
    AppState& appState() { return *app().appState(); }
    SessionState state() { return app().sessionMachine().state(); }
    MainWindow& window() { return *m_delegate->window(); }
    ContentView& root() { return *qobject_cast<ContentView*>(window().rootView()); }
    bool sheetHasTheKeyboard()
    {
        return root().sheets()->sheetWindow() && root().sheets()->sheetWindow()->isActiveWindow();
    }

    void launch();
    void play(std::chrono::milliseconds span);
    bool playUntil(const std::function<bool()>& condition, std::chrono::milliseconds span = 2s);
    void click(QWidget* widget);
    // Walks the survey to its end through its buttons.
    void finishSurvey();
    void chord(Qt::KeyboardModifiers modifiers, xcb_keysym_t key);
    QImage picture(const QWidget* widget);
    void keep(const QString& name);
    void throughOnboarding();
    void togglePauseAndBack();
    // Whether the session's end is scheduled with the desktop; always, when the test has no bus.
    bool sessionEndPending() const
    {
        return !m_notifications ||
               m_notifications->pendingRequestIdentifiers().contains(localNotificationType::session().id());
    }

    QByteArray m_display;
    std::unique_ptr<XTestClient> m_input;
    std::unique_ptr<AppFixture> m_fixture;
    // The notifications go to a stand-in of the desktop's server on a bus of the test's own.
    PrivateBus m_bus;
    std::unique_ptr<FakeNotificationServer> m_server;
    std::shared_ptr<DBusNotificationCenter> m_notifications;
    std::shared_ptr<FakeSleepSource> m_sleep;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<PainterWarnings> m_warnings;
};

void TestRealWindow::init()
{
    m_warnings = std::make_unique<PainterWarnings>();
    m_fixture = std::make_unique<AppFixture>();
    if (PrivateBus::available()) {
        static int launches = 0;
        const QString n = QString::number(++launches);
        m_server = std::make_unique<FakeNotificationServer>(m_bus.connect(u"server"_qs + n));
        QVERIFY(m_server->start());
        m_notifications = std::make_shared<DBusNotificationCenter>(
            m_bus.connect(u"app"_qs + n), *m_fixture->clock, *m_fixture->scheduler,
            DBusNotificationCenter::Options{u"Kairu"_qs, {}, {}, {}, {}});
        m_fixture->desktopNotifications = m_notifications;
    }
    // A first launch: the welcome page comes first.
    DefaultsRepositories::onboardingRepository()->save(false);
}

void TestRealWindow::cleanup()
{
    m_delegate.reset();
    m_fixture.reset();
    m_notifications.reset();
    m_server.reset();
    QCoreApplication::processEvents();
    const QStringList warnings = m_warnings->take();
    m_warnings.reset();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
}

// The app and its delegate as the program makes them, its window on the server; the first click into the
// window gives it the keyboard, as it does on a desktop without a window manager.
void TestRealWindow::launch()
{
    m_fixture->start();
    m_fixture->settle();
    m_sleep = std::make_shared<FakeSleepSource>();
    m_delegate = std::make_unique<AppDelegate>(
        app(),
        AppDelegate::Platform{m_sleep, nullptr, [](int) {},
                              [] { return std::unique_ptr<StatusItemView>(new RecordingStatusItemView); }});
    m_delegate->applicationDidFinishLaunching();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
    m_input->click(window().mapToGlobal(QPoint(window().width() / 2, 4)));
    QTRY_VERIFY(window().isActiveWindow());
    play(1s);
}

// Virtual time goes on by `span` in frames; each frame is painted into every shown window, as a screen
// refresh would, so fades are painted on their way and not only at their ends.
void TestRealWindow::play(std::chrono::milliseconds span)
{
    for (std::chrono::milliseconds done{0}; done < span; done += frame) {
        m_fixture->scheduler->advance(frame);
        QCoreApplication::processEvents();
        for (QWidget* shownWindow : QApplication::topLevelWidgets())
            if (shownWindow->isVisible())
                shownWindow->repaint();
    }
}

void TestRealWindow::finishSurvey()
{
    const QList<SurveyModel::Slide> seen =
        walkSurvey(root().layer(RootLayer::onboardingSurvey), *m_fixture->scheduler,
                   [this](QWidget* widget) {
                       click(widget);
                       play(100ms);
                   },
                   {.expectation = u"default"_qs});
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.last(), SurveyModel::Slide::profileSummary);
}

// Plays frames until `condition` holds, for at most `span` of virtual time, while the server's events come
// in; whether it came to hold.
bool TestRealWindow::playUntil(const std::function<bool()>& condition, std::chrono::milliseconds span)
{
    std::chrono::milliseconds played{0};
    return QTest::qWaitFor(
        [&] {
            if (condition())
                return true;
            if (played < span) {
                play(frame);
                played += frame;
            }
            return condition();
        },
        10'000);
}

void TestRealWindow::click(QWidget* widget)
{
    QVERIFY(widget && widget->isVisible());
    m_input->click(widget->mapToGlobal(widget->rect().center()));
    QCoreApplication::processEvents();
}

void TestRealWindow::chord(Qt::KeyboardModifiers modifiers, xcb_keysym_t key)
{
    m_input->chord(modifiers, key);
    QCoreApplication::processEvents();
}

// What the server shows over the widget's place on the screen, the windows above it included.
QImage TestRealWindow::picture(const QWidget* widget)
{
    for (QWidget* shownWindow : QApplication::topLevelWidgets())
        if (shownWindow->isVisible())
            shownWindow->repaint();
    const QPoint at = widget->mapToGlobal(QPoint());
    return widget->screen()
        ->grabWindow(0, at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The whole screen, kept under KAIRU_SCREENSHOT_DIR.
void TestRealWindow::keep(const QString& name)
{
    for (QWidget* shownWindow : QApplication::topLevelWidgets())
        if (shownWindow->isVisible())
            shownWindow->repaint();
    saveScreenshot(window().screen()->grabWindow(0).toImage(), name);
}

// The welcome page, then the notification page, to the idle screen; the phone edition's card that comes
// after them is closed.
void TestRealWindow::throughOnboarding()
{
    QVERIFY(state() == SessionState::onboarding);
    keep(u"welcome"_qs);
    finishSurvey();
    QVERIFY(playUntil([this] { return state() == SessionState::onboarding_notification; }));
    play(1s);
    keep(u"notification-page"_qs);
    auto* notification = shown<OnboardingNotificationView>(root().layer(RootLayer::onboardingPages));
    QVERIFY(notification);
    click(notification->nextButton());
    // The desktop is asked; where it allows notifications, the reminder page comes, and is skipped.
    QVERIFY(playUntil(
        [this] { return state() == SessionState::idle || state() == SessionState::onboarding_reminder; }));
    if (state() == SessionState::onboarding_reminder) {
        play(1s);
        keep(u"reminder-page"_qs);
        auto* reminder = shown<OnboardingReminderView>(root().layer(RootLayer::onboardingPages));
        QVERIFY(reminder);
        click(reminder->skipButton());
        QVERIFY(playUntil([this] { return state() == SessionState::idle; }));
    }
    play(1500ms);
    auto* card = window().findChild<ShowiOSDownloadView*>();
    QVERIFY(card);
    click(card->closeButton());
    QVERIFY(playUntil([this] { return !appState().showiOSDownloadPopup(); }));
    play(1s);
    QVERIFY(playUntil([this] { return !appState().anyOverlayViewisShown(); }));
}

// Ctrl+Shift+P pauses and resumes: the window's shortcuts answer.
void TestRealWindow::togglePauseAndBack()
{
    chord(ctrlShift, 'p');
    QVERIFY(playUntil([this] { return state() == SessionState::session_paused; }));
    chord(ctrlShift, 'p');
    QVERIFY(playUntil([this] { return state() == SessionState::session; }));
}

// Welcome, an intention typed, the start, the breathing skipped, a pause and the resume, five more minutes,
// the quick settings closed both ways, the finish, notes typed and submitted, and back to idle: what a person
// sees at each step, one stored session with the notes, and not one complaint of a painter.
void TestRealWindow::aFocusSessionFromTheWelcomePage()
{
    launch();
    throughOnboarding();

    auto* idle = shown<IdleView>(root().mainPage());
    QVERIFY(idle);
    keep(u"idle"_qs);
    // The controls whose tips are pending carry the black "?" disc on the screen, over the root view's
    // layers, which it restacks on the way from the welcome page.
    const QList<TutorialTooltip*> tips = idle->findChildren<TutorialTooltip*>();
    QVERIFY(!tips.isEmpty());
    for (const TutorialTooltip* tip : tips) {
        QVERIFY(tip->badge() && tip->badge()->isVisible());
        const QImage mark = picture(tip->badge());
        QVERIFY2(textPixels(mark) > mark.width() * mark.height() / 3,
                 qPrintable(enumToString(tip->key()) + u" has no badge on the screen"_qs));
    }
    // A first click shows the field's tip instead; after its "OK" the click is the field's own.
    click(idle->intentionInput());
    QVERIFY(playUntil([this] { return appState().shownTutorialItem() == TutorialItemKey::setIntention; }));
    play(1s);
    keep(u"intention-tip"_qs);
    auto* tip = window().findChild<OverlayView*>();
    QVERIFY(tip);
    click(tip->findChild<MainButton*>());
    QVERIFY(playUntil([this] { return !appState().anyOverlayViewisShown(); }));
    QVERIFY(appState().tutorialItem().value(TutorialItemKey::setIntention));
    click(idle->intentionInput());
    auto* input = qobject_cast<TaskSuggestionInputView*>(idle->intentionInput());
    QVERIFY(input);
    QTRY_VERIFY(input->field()->textField()->hasFocus());
    m_input->type(u"Write the report"_qs);
    QTRY_COMPARE(app().idleViewModel().taskName(), u"Write the report"_qs);
    play(500ms);
    keep(u"intention"_qs);

    // Return in the field starts, through the breathing screen; Return there skips it.
    m_input->tap(returnKey);
    QVERIFY(playUntil([this] { return state() == SessionState::breathe; }));
    play(2s);
    keep(u"breathing"_qs);
    m_input->tap(returnKey);
    QVERIFY(playUntil([this] { return state() == SessionState::session; }));
    play(1s);
    keep(u"working"_qs);
    auto* working = shown<WorkingView>(root().mainPage());
    QVERIFY(working);
    QVERIFY(sessionEndPending());
    const QImage runningDial = picture(working->dial());
    QVERIFY(hasColor(runningDial));

    // Paused, the dial stays on screen in grey: its face and hand, not the bare background.
    chord(ctrlShift, 'p');
    QVERIFY(playUntil([this] { return state() == SessionState::session_paused; }));
    play(1500ms);
    keep(u"paused"_qs);
    QVERIFY(!sessionEndPending());
    const QImage pausedDial = picture(working->dial());
    QVERIFY2(pixelsOffBackground(pausedDial) > pausedDial.width() * pausedDial.height() / 20,
             qPrintable(QString::number(pixelsOffBackground(pausedDial))));
    QVERIFY(pausedDial != runningDial);

    chord(ctrlShift, 'p');
    QVERIFY(playUntil([this] { return state() == SessionState::session; }));
    QVERIFY(sessionEndPending());
    const double total = app().sessionMachine().countdownTimer().totalSecond();
    chord(ctrlShift, '.');
    QVERIFY(playUntil([&] { return app().sessionMachine().countdownTimer().totalSecond() == total + 300; }));
    play(1s);
    // Long enough to be kept: the store leaves out focus shorter than half a minute.
    m_fixture->scheduler->advance(40s);
    play(1s);

    // The quick settings: Escape closes them, and the window's shortcuts answer right away.
    auto* buttons = working->findChild<ActivityContextButtons*>();
    QVERIFY(buttons);
    click(buttons->rightButton());
    QVERIFY(playUntil([this] { return sheetHasTheKeyboard(); }));
    play(500ms);
    keep(u"quick-settings"_qs);
    m_input->tap(escapeKey);
    QVERIFY(playUntil([this] { return !appState().sheet(); }));
    togglePauseAndBack();
    // And after their save button.
    click(buttons->rightButton());
    QVERIFY(playUntil([this] { return sheetHasTheKeyboard(); }));
    play(500ms);
    auto* settings = root().sheets()->sheetWindow()->findChild<WorkingViewQuickSetting*>();
    QVERIFY(settings);
    click(settings->findChild<MainButton*>());
    QVERIFY(playUntil([this] { return !appState().sheet(); }));
    togglePauseAndBack();

    // Finished: the reflection form with its field, then the typed notes in it.
    chord(ctrlShift, 'f');
    QVERIFY(playUntil([this] { return state() == SessionState::session_reflect; }));
    play(1s);
    keep(u"reflection"_qs);
    // Finished early: its end is not announced while the form is open.
    QVERIFY(!sessionEndPending());
    auto* reflection = shown<ReflectionView>(root().layer(RootLayer::reflection));
    QVERIFY(reflection);
    TextArea* notes = reflection->notes();
    const QImage emptyField = picture(notes);
    QVERIFY2(distinctColors(emptyField) > 2, "the notes field does not show");
    click(notes);
    auto* editor = notes->findChild<QPlainTextEdit*>();
    QVERIFY(editor);
    QTRY_VERIFY(editor->hasFocus());
    m_input->type(u"Learned a lot"_qs);
    QTRY_COMPARE(app().sessionMachine().formReflectNotes(), u"Learned a lot"_qs);
    play(500ms);
    keep(u"reflection-notes"_qs);
    const QImage typedField = picture(notes);
    QCOMPARE(textPixels(emptyField), 0);
    QVERIFY2(textPixels(typedField) > 50, "the notes do not show");

    click(reflection->findChild<MainButton*>());
    QVERIFY2(playUntil([this] { return state() == SessionState::idle; }), qPrintable(enumToString(state())));
    play(1s);
    keep(u"idle-after"_qs);
    // The store writes the finished session on its worker.
    QList<SessionTaskStruct> stored;
    QVERIFY(playUntil([&] {
        stored = app().mainActorSessionTaskRepository().getAll(std::nullopt);
        return !stored.isEmpty();
    }));
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().name, u"Write the report"_qs);
    QCOMPARE(stored.first().notes, u"Learned a lot"_qs);
}

// Every screen of the window while it comes, fades and goes: the onboarding pages, idle with the phone
// edition's card, a toast, a sheet, breathing, working, paused, the quick settings, the mini player's strip
// and floating window, the reflection, the break and back to idle. No painter complains (see cleanup()).
void TestRealWindow::everyScreenPaintsCleanly()
{
    launch();
    // The reminder page too: notifications are allowed on the notification page.
    finishSurvey();
    QVERIFY(playUntil([this] { return state() == SessionState::onboarding_notification; }));
    play(1s);
    m_fixture->center->status = NotificationAuthorizationStatus::authorized;
    app().notificationManager().reinvalidate();
    QTRY_COMPARE(app().notificationManager().authorizationStatus(),
                 NotificationAuthorizationStatus::authorized);
    click(shown<OnboardingNotificationView>(root().layer(RootLayer::onboardingPages))->nextButton());
    QVERIFY(playUntil([this] { return state() == SessionState::onboarding_reminder; }));
    play(1s);
    keep(u"reminder-page"_qs);
    click(shown<XButton>(root().layer(RootLayer::onboardingPages)));
    QVERIFY(playUntil([this] { return state() == SessionState::idle; }));
    play(1500ms);
    appState().setShowiOSDownloadPopup(false);
    play(1s);

    app().mainToastQueue().add(ToastMessage{std::nullopt, DisplayText(u"Saved"_qs), {}});
    play(1s);
    keep(u"toast"_qs);
    play(5s);

    appState().navigateToSheet(SheetType::projectList([](const Project&) {}, {}, {}));
    QVERIFY(playUntil([this] { return root().sheets()->sheetWindow() != nullptr; }));
    play(1s);
    keep(u"sheet"_qs);
    appState().setSheet(std::nullopt);
    play(1s);

    app().idleViewModel().setTaskName(u"Write"_qs);
    click(shown<IdleView>(root().mainPage())->startButton());
    QVERIFY(playUntil([this] { return state() == SessionState::breathe; }));
    play(3s);
    m_input->tap(returnKey);
    QVERIFY(playUntil([this] { return state() == SessionState::session; }));
    play(1500ms);
    chord(ctrlShift, 'p');
    QVERIFY(playUntil([this] { return state() == SessionState::session_paused; }));
    play(1500ms);
    chord(ctrlShift, 'p');
    QVERIFY(playUntil([this] { return state() == SessionState::session; }));
    play(1500ms);

    appState().setMainPopUp(MainModalType::ShowWorkingViewQuickSetting());
    QVERIFY(playUntil([this] { return root().sheets()->sheetWindow() != nullptr; }));
    play(1s);
    m_input->tap(escapeKey);
    QVERIFY(playUntil([this] { return !appState().sheet(); }));
    play(1s);

    appState().navigateToActiveMenu(MainMenuSelector::Analytics());
    play(1s);
    QVERIFY(root().miniPlayerStrip());
    keep(u"strip"_qs);
    appState().navigateToActiveMenu(MainMenuSelector::Main());
    play(1s);

    // A break after the reflection, then its end.
    appState().setShowReflectionOnTaskEnd(true);
    chord(ctrlShift, 'b');
    QVERIFY2(playUntil([this] { return state() == SessionState::session_reflect; }),
             qPrintable(enumToString(state())));
    play(1500ms);
    click(shown<ReflectionView>(root().layer(RootLayer::reflection))->findChild<MainButton*>());
    QVERIFY2(playUntil([this] { return state() == SessionState::rest; }), qPrintable(enumToString(state())));
    play(1500ms);
    keep(u"break"_qs);
    // The mini player floating over the break, and back.
    app().miniPlayerViewModel().toggleMiniPlayerWindow();
    play(1s);
    QVERIFY(playUntil([this] { return root().miniPlayer() != nullptr; }));
    keep(u"floating"_qs);
    QVERIFY(window().isActiveWindow());
    app().miniPlayerViewModel().toggleMiniPlayerWindow();
    play(1s);
    QVERIFY(playUntil([this] { return !root().miniPlayer(); }));

    chord(ctrlShift, 'x');
    QVERIFY2(playUntil([this] { return state() == SessionState::idle; }), qPrintable(enumToString(state())));
    play(1500ms);
}

// The mini player floating during a focus and back to the full window: the window keeps the keyboard in both
// forms, so its shortcuts answer without a click, and a click into it changes nothing.
void TestRealWindow::theKeyboardStaysThroughTheFloatingMiniPlayer()
{
    DefaultsRepositories::onboardingRepository()->save(true);
    launch();
    QVERIFY(playUntil([this] { return state() == SessionState::idle; }));
    appState().setShowiOSDownloadPopup(false);
    play(1s);
    app().idleViewModel().setTaskName(u"Write"_qs);
    click(shown<IdleView>(root().mainPage())->startButton());
    QVERIFY(playUntil([this] { return state() == SessionState::breathe; }));
    m_input->tap(returnKey);
    QVERIFY(playUntil([this] { return state() == SessionState::session; }));
    play(1s);
    const QSize standard = window().size();

    app().miniPlayerViewModel().toggleMiniPlayerWindow();
    QVERIFY(playUntil([this] { return root().miniPlayer() != nullptr; }));
    play(1s);
    keep(u"floating-focus"_qs);
    QVERIFY(window().isVisible());
    QVERIFY(window().isActiveWindow());
    // The floating form's own keys: Ctrl+I opens the intention's pop-over.
    const auto popover = [this] { return app().miniPlayerViewModel().activePopover(); };
    chord(Qt::ControlModifier, 'i');
    QVERIFY(playUntil([&] { return popover() == MiniPlayerViewModel::PopoverToggle::intention; }));
    play(500ms);
    keep(u"floating-intention"_qs);
    m_input->tap(escapeKey);
    QVERIFY(playUntil([&] { return !popover(); }));
    play(500ms);
    m_input->click(window().mapToGlobal(QPoint(window().width() / 2, 4)));
    play(500ms);
    QVERIFY(window().isActiveWindow());

    app().miniPlayerViewModel().toggleMiniPlayerWindow();
    QVERIFY(playUntil([this] { return !root().miniPlayer(); }));
    play(1s);
    QVERIFY(window().isActiveWindow());
    QCOMPARE(window().size(), standard);
    togglePauseAndBack();
}

int main(int argc, char** argv)
{
    Xvfb server;
    const bool onX = runOnXvfb(server, QSize(1440, 900));
    keptGuiApplication(argc, argv);
    TestRealWindow test(onX ? server.display() : QByteArray());
    return QTest::qExec(&test, argc, argv);
}

#include "test_realwindow.moc"
