/*
 * Drives the onboarding survey inside a real main window with simulated clicks, and checks which
 * slides appear, what is built ahead of time and which session state the survey ends in. Each test
 * first calls start(), which brings the app to the onboarding state with a chosen account and
 * notification status and shows the root view; survey() then finds the live survey in that window.
 * Widgets are looked up by object name or caption, and results are read back from the survey's
 * model, the session machine and the stored onboarding flag. Time on the fixture's scheduler is
 * virtual, so tests advance it and call ui::flush() before looking at anything timed. Fixture and
 * window are rebuilt for each test function and data row.
 */
#include "AppFixture.h"
#include "RootViewWindow.h"
#include "SurveyWalk.h"
#include "app/account/AuthMachineService.h"
#include "app/design/AppTheme.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/growth/OnboardingViewModel.h"
#include "app/model/Localization.h"
#include "app/notify/NotificationManager.h"
#include "app/settings/DefaultsRepositories.h"
#include "app/settings/appstate/AppState.h"
#include "gui/account/LoginViewContainer.h"
#include "gui/design/AnalyticsIconButton.h"
#include "gui/design/DSButton.h"
#include "gui/design/FocusAwareTextField.h"
#include "gui/design/NativeTextField.h"
#include "gui/design/ViewFixtures.h"
#include "gui/growth/OnboardingView.h"
#include "gui/growth/OnboardingViewContainer.h"
#include "gui/growth/SurveyItemView.h"
#include "gui/growth/SurveyQuestionSlide.h"
#include "gui/growth/SurveySlideRenderers.h"
#include "gui/growth/SurveyView.h"
#include "gui/main/ContentView.h"
#include "gui/timeline/ProgressBar.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "platform/ui/TransitionSlot.h"
#include "viewtest/ViewTest.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;
using Slide = SurveyModel::Slide;

// QtTest stores data columns as QVariant, so the enums used with addColumn and QFETCH need a
// metatype.
Q_DECLARE_METATYPE(kairu::AuthState)
Q_DECLARE_METATYPE(kairu::NotificationAuthorizationStatus)
Q_DECLARE_METATYPE(kairu::SessionState)

namespace {

// Clicks the middle of the widget and flushes the UI, so a caller can check the result on its next
// line. No virtual time passes here, which is what separates it from press().
void click(QWidget* widget)
{
    // A failed lookup arrives here as null and is reported as a test failure. QVERIFY returns from
    // this helper only; the calling test carries on to its next line.
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    ui::flush();
}

// Finds the first button under `area` with exactly this caption that is visible on screen. The
// visibility test matters because slides made ahead of time already sit in the widget tree,
// hidden, with buttons of their own.
DSButton* buttonCaptioned(QWidget* area, const QString& caption)
{
    for (DSButton* button : area->findChildren<DSButton*>())
        if (button->caption() == caption && button->isVisible())
            return button;
    return nullptr;
}

// Builds the picture name from the slide's enum number, so reordering the enum renames the
// screenshots.
QString slideName(Slide slide)
{
    return u"survey-"_qs + QString::number(int(slide));
}

} // namespace

// The onboarding survey in the main window's onboarding layer on a fresh install, over the real engine, store
// and account service on virtual time: walked with clicks, its pages entered and left.
class TestOnboardingSurvey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Translations are installed on the application instance, so main() must have created it
        // by now. Buttons are later found by their English captions, which is why a failed install
        // stops the run here.
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    // QtTest calls this before every test function and again before every data row, so no row sees
    // the settings or clock of another.
    void init() { m_fixture = std::make_unique<AppFixture>(); }
    void cleanup()
    {
        // The window goes before the fixture: its views came from the app that the fixture holds,
        // and must not outlive it.
        m_window.reset();
        m_fixture.reset();
    }

    void walkedToTheEnd_data();
    void walkedToTheEnd();
    void headerFollowsTheSlide();
    void promptAfterTheWelcome_data();
    void promptAfterTheWelcome();
    void firstQuestionMadeWhileTheWelcomeShows_data();
    void firstQuestionMadeWhileTheWelcomeShows();
    void customProfessionPage();
    void accountPageBackKeepsSlideAndAnswers();
    void endActionDoesNothingOnceTheModelIsGone();
    void redrawKeepsTheModel();

private:
    App& app() { return *m_fixture->app; }
    SessionState state() { return app().sessionMachine().state(); }
    void start(AuthState account, NotificationAuthorizationStatus status);
    // Null before start() has shown a window and again once the survey has left its layer, so it
    // also serves to check that the survey is gone.
    SurveyView* survey() const;
    // Presses `widget` 0.6 s after the last press.
    void press(QWidget* widget);

    // Declared before the window so that, on destruction too, the window is destroyed first.
    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<QWidget> m_window;
    ContentView* m_root = nullptr;
};

// Brings up the app as a fresh install with the given account and notification status, then shows
// its root view. The order matters: what the app reads at startup is set before it starts, and the
// account is set once startup has settled. A failed check leaves only this function, so tests look
// for survey() themselves afterwards.
void TestOnboardingSurvey::start(AuthState account, NotificationAuthorizationStatus status)
{
    // Marks onboarding as not done, which the onboarding state checked below depends on. Set after
    // the start, it would come too late for the app's first state.
    DefaultsRepositories::onboardingRepository()->save(false);
    m_fixture->center->status = status;
    m_fixture->start();
    m_fixture->settle();
    app().authMachineService().setState(accountIn(account));
    // Asks the manager to read the status again. The answer may need turns of the event loop, so
    // the next line polls for it instead of comparing once.
    app().notificationManager().reinvalidate();
    QTRY_COMPARE(app().notificationManager().authorizationStatus(), status);
    QVERIFY(state() == SessionState::onboarding);
    // release() hands over a raw pointer; the test keeps it for lookups and never deletes it
    // itself.
    m_root = app().getContentView().release();
    QVERIFY(showInWindow(m_window, m_root, QSize(800, 700)));
}

// Looks only inside the onboarding layer, and copes with a missing root or layer by returning
// null.
SurveyView* TestOnboardingSurvey::survey() const
{
    QWidget* layer = m_root ? m_root->layer(RootLayer::onboardingSurvey) : nullptr;
    return layer ? layer->findChild<SurveyView*>() : nullptr;
}

void TestOnboardingSurvey::press(QWidget* widget)
{
    // The survey ignores a second press within half a second, so 600 ms of virtual time makes sure
    // this one counts. The same wait also gives the welcome its idle time, so tests that must
    // press at once use click() instead.
    m_fixture->scheduler->advance(600ms);
    ui::flush();
    click(widget);
}

void TestOnboardingSurvey::walkedToTheEnd_data()
{
    QTest::addColumn<AuthState>("account");
    QTest::addColumn<NotificationAuthorizationStatus>("status");
    QTest::addColumn<QList<Slide>>("path");
    QTest::addColumn<SessionState>("after");
    // Shared by all rows. The rows differ in the notification steps between the profession
    // question and the familiarity question, and in how much of the profile part follows.
    const QList<Slide> questions{Slide::intro,         Slide::questionPrompt,    Slide::issueSelection,
                                 Slide::goalSelection, Slide::ageGroupSelection, Slide::professionSelection};
    const QList<Slide> profile{Slide::profileIntroduction, Slide::personalizationFinished,
                               Slide::creatingProfile, Slide::profileSummary};
    const QList<Slide> later{Slide::familiaritySelection, Slide::appExpectationSelection};
    // 6 questions, 1 notification slide, 2 later ones and 4 profile slides make 13. Permission is
    // still undecided at the end, so the session goes on to its own notification state instead of
    // idle.
    QTest::newRow("signed out, never asked: the notification page follows")
        << AuthState::loggedOut << NotificationAuthorizationStatus::notDetermined
        << questions + QList<Slide>{Slide::promptNotification} + later + profile
        << SessionState::onboarding_notification;
    // Signed out, the notification slide appears even though permission is granted, and the
    // reminder slide follows it: 6 + 2 + 2 + 4 = 14 slides.
    QTest::newRow("signed out, allowed: the reminder too")
        << AuthState::loggedOut << NotificationAuthorizationStatus::authorized
        << questions + QList<Slide>{Slide::promptNotification, Slide::reminderPrompt} + later + profile
        << SessionState::idle;
    // Signed in with permission granted, the reminder slide stands alone and only the summary is
    // left of the profile part: 6 + 1 + 2 + 1 = 10 slides.
    QTest::newRow("signed in, allowed: no notification step, no profile steps")
        << AuthState::loggedIn << NotificationAuthorizationStatus::authorized
        << questions + QList<Slide>{Slide::reminderPrompt} + later + QList<Slide>{Slide::profileSummary}
        << SessionState::idle;
    // Also 10 slides, but with the notification slide in place of the reminder, since a refusal
    // leaves nothing to remind with. The walk gets past it by cancelling the alert.
    QTest::newRow("signed in, refused: asked again in the step")
        << AuthState::loggedIn << NotificationAuthorizationStatus::denied
        << questions + QList<Slide>{Slide::promptNotification} + later + QList<Slide>{Slide::profileSummary}
        << SessionState::idle;
}

void TestOnboardingSurvey::walkedToTheEnd()
{
    QFETCH(AuthState, account);
    QFETCH(NotificationAuthorizationStatus, status);
    QFETCH(QList<Slide>, path);
    QFETCH(SessionState, after);
    start(account, status);
    QVERIFY(survey());

    const QString variant = account == AuthState::loggedIn ? u"-signed-in"_qs : u"-signed-out"_qs;
    // Walks the survey by clicking and returns the slides in the order they were met. The first
    // hook takes pictures of each slide; the second answers the alert that may open after "Next"
    // on the notification slide, as otherwise the refused case would stay there.
    const QList<Slide> seen =
        walkSurvey(m_root->layer(RootLayer::onboardingSurvey), *m_fixture->scheduler,
                   [](QWidget* widget) { click(widget); },
                   {.onSlide =
                        [&](SurveyView& view) {
                            m_fixture->scheduler->advance(1s); // the slide settles before it is pictured
                            ui::flush();
                            // The account variant is part of the name because both kinds of walk
                            // share slides and would otherwise overwrite each other's pictures. A
                            // name reads "survey-", the slide number, "-signed-in" or
                            // "-signed-out", then "-light" or "-dark".
                            const QString name = slideName(view.model().currentSlide()) + variant;
                            saveScreenshot(grabView(*m_window, ui::Appearance::light), name + u"-light"_qs);
                            saveScreenshot(grabView(*m_window, ui::Appearance::dark), name + u"-dark"_qs);
                        },
                    .afterNotificationNext =
                        [this] {
                            // Refused before: the step offers the settings; "No thanks" moves on.
                            if (app().appState()->alert())
                                app().appState()->alert()->cancelAction()();
                        }});
    // Compares order as well as content, so a skipped, repeated or swapped slide fails.
    QCOMPARE(seen, path);
    m_fixture->scheduler->advance(1s);
    ui::flush();
    QVERIFY2(state() == after, qPrintable(enumToString(state())));
    // The stored flag is checked only for walks that end in idle; the undecided case still has a
    // notification state ahead of it.
    if (after == SessionState::idle)
        QCOMPARE(DefaultsRepositories::onboardingRepository()->get(), true);
    // The survey has left the window.
    QTRY_VERIFY(!survey());
}

void TestOnboardingSurvey::headerFollowsTheSlide()
{
    start(AuthState::loggedOut, NotificationAuthorizationStatus::notDetermined);
    SurveyView* view = survey();
    QVERIFY(view);
    QVERIFY(!view->header()->isVisible());
    press(view->slideWidget()->findChild<QWidget*>(u"startJourney"_qs));
    QCOMPARE(view->model().currentSlide(), Slide::questionPrompt);
    QVERIFY(view->header()->isVisible());
    // The prompt is the second slide of the walk, hence the 2: a ratio of about 0.143.
    QCOMPARE(view->progressBar()->ratio(), 2.0 / 14);
    QCOMPARE(view->progressBar()->height(), SurveyView::headerBarHeight);
    // Back returns to the welcome, where the header hides again.
    press(view->backButton());
    QCOMPARE(view->model().currentSlide(), Slide::intro);
    QVERIFY(!view->header()->isVisible());
    // Two presses within half a second advance once.
    press(view->slideWidget()->findChild<QWidget*>(u"startJourney"_qs));
    // Uses click(), not press(), so no virtual time separates it from the press before. The prompt
    // is already the current slide and its "Next" is really hit, yet the survey must stay where it
    // is.
    click(view->slideWidget()->findChild<QWidget*>(u"next"_qs));
    QCOMPARE(view->model().currentSlide(), Slide::questionPrompt);
}

void TestOnboardingSurvey::promptAfterTheWelcome_data()
{
    QTest::addColumn<bool>("idleFirst");
    QTest::addColumn<int>("promptsAhead");
    // While the welcome simply shows, the prompt is made ahead, out of sight.
    QTest::newRow("pressed once the welcome has been idle") << true << 1;
    // Pressed before that: nothing is made ahead, then or later.
    QTest::newRow("pressed at once") << false << 0;
}

void TestOnboardingSurvey::promptAfterTheWelcome()
{
    QFETCH(bool, idleFirst);
    QFETCH(int, promptsAhead);
    start(AuthState::loggedOut, NotificationAuthorizationStatus::notDetermined);
    SurveyView* view = survey();
    QVERIFY(view);
    // Counts the prompt widgets, hidden ones included. Objects given to deleteLater() stay in the
    // tree until their deferred delete is handled, so those events are sent first; otherwise a
    // slide already discarded would still be counted.
    const auto prompts = [view] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return view->findChildren<QWidget*>(u"textSlide"_qs);
    };
    // 600 ms of idle time is enough for the prompt to be made ahead. The other row skips this and
    // goes straight to the click.
    if (idleFirst) {
        m_fixture->scheduler->advance(600ms);
        ui::flush();
    }
    QCOMPARE(prompts().size(), promptsAhead);
    for (QWidget* prompt : prompts())
        QVERIFY(!prompt->isVisible());
    QCOMPARE(view->model().currentSlide(), Slide::intro);
    QVERIFY(buttonCaptioned(view, u"Start your focus journey"_qs));
    // With the prompt made ahead, a "Next" button may already exist, but it must not be visible
    // while the welcome shows.
    QVERIFY(!buttonCaptioned(view, u"Next"_qs));

    // A plain click, because press() would first let 600 ms pass and turn the "pressed at once"
    // row into the idle one.
    click(view->slideWidget()->findChild<QWidget*>(u"startJourney"_qs));
    m_fixture->scheduler->advance(1s);
    ui::flush();
    QCOMPARE(view->model().currentSlide(), Slide::questionPrompt);
    // One prompt, the one shown, whole, under the header.
    QCOMPARE(prompts(), QList<QWidget*>{view->slideWidget()});
    QVERIFY(view->slideWidget()->isVisible());
    auto* heading = view->slideWidget()->findChild<ui::Text*>();
    QVERIFY(heading);
    QCOMPARE(heading->text(), localizedString(surveyslides::textSlideKey(Slide::questionPrompt)));
    auto* next = view->slideWidget()->findChild<DSButton*>(u"next"_qs);
    QVERIFY(next);
    // Pointer equality shows that the visible "Next" belongs to the current slide and not to
    // another copy.
    QCOMPARE(buttonCaptioned(view, u"Next"_qs), next);
    QVERIFY(view->header()->isVisible());
}

void TestOnboardingSurvey::firstQuestionMadeWhileTheWelcomeShows_data()
{
    QTest::addColumn<bool>("idleFirst");
    QTest::addColumn<bool>("madeAhead");
    // The welcome's idle turns make the first question too, out of sight until the prompt's "Next".
    QTest::newRow("pressed once the welcome has been idle") << true << true;
    QTest::newRow("pressed at once") << false << false;
}

void TestOnboardingSurvey::firstQuestionMadeWhileTheWelcomeShows()
{
    QFETCH(bool, idleFirst);
    QFETCH(bool, madeAhead);
    start(AuthState::loggedOut, NotificationAuthorizationStatus::notDetermined);
    SurveyView* view = survey();
    QVERIFY(view);
    // Same approach as for the prompts: pending deletions are carried out first, so the list holds
    // living question slides only.
    const auto questions = [view] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return view->findChildren<SurveyQuestionSlide*>();
    };
    if (idleFirst) {
        m_fixture->scheduler->advance(600ms);
        ui::flush();
    }
    // The pointers are kept, not just the count, so that later checks can tell a reused slide from
    // one made anew.
    const QList<SurveyQuestionSlide*> ahead = questions();
    QCOMPARE(ahead.size(), madeAhead ? 1 : 0);

    click(view->slideWidget()->findChild<QWidget*>(u"startJourney"_qs));
    m_fixture->scheduler->advance(1s);
    ui::flush();
    QCOMPARE(view->model().currentSlide(), Slide::questionPrompt);
    // Kept, hidden, through the prompt's change.
    QCOMPARE(questions(), ahead);
    for (SurveyQuestionSlide* question : ahead)
        QVERIFY(!question->isVisible());

    // press() lets the half second since the last click run out, so "Next" is accepted.
    press(view->slideWidget()->findChild<DSButton*>(u"next"_qs));
    m_fixture->scheduler->advance(1s);
    ui::flush();
    QCOMPARE(view->model().currentSlide(), Slide::issueSelection);
    const QList<SurveyQuestionSlide*> shown = questions();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(view->slideWidget(), shown.first());
    // The slide made ahead must be the very one shown. In the other row `ahead` is empty and
    // first() would not be valid, hence the condition.
    if (madeAhead)
        QCOMPARE(shown.first(), ahead.first());
    QVERIFY(shown.first()->isVisible());
    QVERIFY(!shown.first()->findChildren<SurveyItemView*>().isEmpty());

    // Back at the prompt nothing is left ahead: going on again makes the question afresh.
    press(view->backButton());
    m_fixture->scheduler->advance(1s);
    ui::flush();
    QCOMPARE(view->model().currentSlide(), Slide::questionPrompt);
    QVERIFY(questions().isEmpty());
}

void TestOnboardingSurvey::customProfessionPage()
{
    start(AuthState::loggedOut, NotificationAuthorizationStatus::notDetermined);
    SurveyView* view = survey();
    QVERIFY(view);
    // The callback drops clicks on the profession slide, so the walk answers everything before it
    // and leaves the survey standing there, unanswered.
    const QList<Slide> seen = walkSurvey(
        m_root->layer(RootLayer::onboardingSurvey), *m_fixture->scheduler, [this](QWidget* widget) {
            if (survey()->model().currentSlide() != Slide::professionSelection)
                click(widget);
        });
    QCOMPARE(view->model().currentSlide(), Slide::professionSelection);
    auto* question = qobject_cast<SurveyQuestionSlide*>(view->slideWidget());
    QVERIFY(question);
    // No profession is chosen yet, so "Next" must be disabled; it is checked again after saving to
    // show that the custom answer enabled it.
    QVERIFY(question->nextButton()->isDisabled());
    SurveyItemView* other = nullptr;
    for (SurveyItemView* tile : question->tiles())
        if (tile->item().id() == SurveyModel::OTHER_PROFESSION_ID)
            other = tile;
    QVERIFY(other);
    // Choosing this tile opens a separate page for typing the profession, while the survey keeps
    // its place on the slide.
    press(other);
    QCOMPARE(view->model().page().kind, SurveyModel::Page::Kind::setCustomProfession);
    m_fixture->scheduler->advance(1s);
    ui::flush();
    auto* field = view->findChild<NativeTextField*>(u"customProfessionField"_qs);
    QVERIFY(field);
    // The field takes the focus when it shows.
    QTRY_VERIFY(field->textField()->hasFocus());
    saveScreenshot(grabView(*m_window, ui::Appearance::light), u"custom-profession-light"_qs);
    saveScreenshot(grabView(*m_window, ui::Appearance::dark), u"custom-profession-dark"_qs);
    // Typed into the inner text field, the widget that holds the focus, not into its wrapper.
    QTest::keyClicks(field->textField(), u"Potter"_qs);
    press(view->findChild<QWidget*>(u"saveCustomProfession"_qs));
    QCOMPARE(view->model().page().kind, SurveyModel::Page::Kind::onboarding);
    QCOMPARE(view->model().currentSlide(), Slide::professionSelection);
    QCOMPARE(view->model().answers().selectedProfession, SurveyModel::OTHER_PROFESSION_ID);
    // Looked up again because changing pages may have replaced the slide widget, which would leave
    // the earlier pointer stale.
    question = qobject_cast<SurveyQuestionSlide*>(view->slideWidget());
    QVERIFY(question);
    QVERIFY(!question->nextButton()->isDisabled());
    // Starts false so that a missing tile fails too. The tile must both show the typed text as its
    // subtitle and be active.
    bool subtitled = false;
    for (SurveyItemView* tile : question->tiles())
        if (tile->item().id() == SurveyModel::OTHER_PROFESSION_ID)
            subtitled = tile->subtitle() && tile->subtitle()->text() == u"Potter"_qs && tile->isActive();
    QVERIFY(subtitled);
    QCOMPARE(seen.last(), Slide::professionSelection);
}

// Opens the login page from the welcome's second button and goes back without signing in. The
// survey must return to the welcome, and the session must still be onboarding.
void TestOnboardingSurvey::accountPageBackKeepsSlideAndAnswers()
{
    start(AuthState::loggedOut, NotificationAuthorizationStatus::notDetermined);
    SurveyView* view = survey();
    QVERIFY(view);
    QCOMPARE(view->slideWidget()->findChild<DSButton*>(u"introSecondary"_qs)->caption(),
             u"I already have an account"_qs);
    press(view->slideWidget()->findChild<QWidget*>(u"introSecondary"_qs));
    QCOMPARE(view->model().page().kind, SurveyModel::Page::Kind::loginView);
    m_fixture->scheduler->advance(1s);
    ui::flush();
    auto* login = view->findChild<LoginViewContainer*>();
    QVERIFY(login);
    saveScreenshot(grabView(*m_window, ui::Appearance::light), u"account-page-light"_qs);
    saveScreenshot(grabView(*m_window, ui::Appearance::dark), u"account-page-dark"_qs);
    // The search is limited to the login view, so another "Back" button in the survey cannot be
    // pressed by mistake.
    press(buttonCaptioned(login, u"Back"_qs));
    QCOMPARE(view->model().page().kind, SurveyModel::Page::Kind::onboarding);
    QCOMPARE(view->model().currentSlide(), Slide::intro);
    QVERIFY(state() == SessionState::onboarding);
}

// The end action may be called after its view model has been destroyed, so it must notice that and
// leave the session alone. The second half runs the same action with a living model, which proves
// that the first result came from the deletion and not from an action that never works.
void TestOnboardingSurvey::endActionDoesNothingOnceTheModelIsGone()
{
    start(AuthState::loggedOut, NotificationAuthorizationStatus::denied);
    auto* model = new OnboardingViewModel(app().authMachineService(), app().sessionMachine(),
                                          [] { return NotificationAuthorizationStatus::denied; });
    // Taken while the model is alive and called after the delete, as a late callback would be.
    const std::function<void()> end = OnboardingView::endAction(model);
    delete model;
    end();
    QVERIFY(state() == SessionState::onboarding);
    auto* live = new OnboardingViewModel(app().authMachineService(), app().sessionMachine(),
                                         [] { return NotificationAuthorizationStatus::denied; });
    OnboardingView::endAction(live)();
    // With permission denied there is no notification state to pass through, so the session goes
    // straight from onboarding to idle.
    QVERIFY(state() == SessionState::idle);
    delete live;
}

void TestOnboardingSurvey::redrawKeepsTheModel()
{
    start(AuthState::loggedOut, NotificationAuthorizationStatus::notDetermined);
    auto* container = m_root->layer(RootLayer::onboardingSurvey)->findChild<OnboardingViewContainer*>();
    QVERIFY(container);
    // Remembered as a bare address: the checks below compare identity, so even an equal but newly
    // made model would fail.
    OnboardingViewModel* model = container->onboardingView()->viewModel();
    QVERIFY(model);
    // A change in the window's environment redraws the container, never remakes its model.
    app().appTheme().setActiveColor(ui::NamedColor::fixed(QColor(Qt::red)));
    m_window->resize(700, 650);
    m_fixture->scheduler->advance(1s);
    ui::flush();
    QCOMPARE(m_root->layer(RootLayer::onboardingSurvey)->findChild<OnboardingViewContainer*>(), container);
    QCOMPARE(container->onboardingView()->viewModel(), model);
    // Shows that the new colour really reached the survey; without this the identity checks could
    // pass simply because nothing was redrawn.
    QCOMPARE(survey()->progressBar()->color(), ui::NamedColor::fixed(QColor(Qt::red)));
}

int main(int argc, char** argv)
{
    // The screen is set up before the application is created, as Qt chooses its platform when the
    // application object is constructed. The test object follows, since its slots need a running
    // application.
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestOnboardingSurvey test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_onboardingsurvey.moc"
