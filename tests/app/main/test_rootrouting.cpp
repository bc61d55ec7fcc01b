#include "app/main/RootRouting.h"

#include <QtTest>

using namespace kairu;

// QTest's columns hold values by metatype, so the enums and lists used as column types are
// declared here.
Q_DECLARE_METATYPE(kairu::SessionState)
Q_DECLARE_METATYPE(kairu::MainMenuSelector)
Q_DECLARE_METATYPE(kairu::MainPageScreen)
Q_DECLARE_METATYPE(kairu::DestinationPage)
Q_DECLARE_METATYPE(QList<kairu::BackdropLayer>)
Q_DECLARE_METATYPE(QList<kairu::RootLayer>)
Q_DECLARE_METATYPE(kairu::NotificationAuthorizationStatus)
Q_DECLARE_METATYPE(kairu::SessionEventKind)

namespace {

using S = SessionState;
using M = MainMenuSelector;

// Kept by hand: a new state escapes noTabBarInTwoPanes(), which loops over this list, until it is
// added here.
const QList<SessionState> allStates{S::onboarding,
                                    S::idle,
                                    S::breathe,
                                    S::session,
                                    S::session_paused,
                                    S::session_end,
                                    S::session_reflect,
                                    S::rest,
                                    S::rest_end,
                                    S::onboarding_notification,
                                    S::onboarding_reminder};

// Drops where a layer is placed and keeps its position in the stack, so layers() checks order and
// membership but not placement.
QList<RootLayer> layersOf(const QList<PlacedLayer>& placed)
{
    QList<RootLayer> layers;
    for (const PlacedLayer& layer : placed)
        layers << layer.layer;
    return layers;
}

} // namespace

// The main window's decisions as tables: each row a state, destination, flag or width the window can be in.
class TestRootRouting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowBody()
    {
        QCOMPARE(rootBody(SessionWindowState::minimized), RootBody::miniPlayer);
        QCOMPARE(rootBody(SessionWindowState::standard), RootBody::layers);
        // The two width limits differ at the edge: the mini player needs more than 400, while the
        // main window has two panes from 748 on. 747.5 must not be rounded up to that.
        QVERIFY(isMiniPlayerDoublePane(401));
        QVERIFY(!isMiniPlayerDoublePane(400));
        QVERIFY(isDoublePaneMode(748));
        QVERIFY(!isDoublePaneMode(747.5));
    }

    void mainPage_data()
    {
        QTest::addColumn<S>("state");
        QTest::addColumn<bool>("todo");
        QTest::addColumn<MainPageScreen>("screen");
        QTest::addColumn<int>("slot");
        using P = MainPageScreen;
        QTest::newRow("idle") << S::idle << false << P::idleScreen << int(MainPageSlot::idle);
        QTest::newRow("idle, todo") << S::idle << true << P::todoList << int(MainPageSlot::idle);
        // Running, paused and ended sessions share one screen and one slot, so moving among them
        // changes neither.
        QTest::newRow("session") << S::session << false << P::workingScreen << int(MainPageSlot::focus);
        QTest::newRow("paused") << S::session_paused << false << P::workingScreen << int(MainPageSlot::focus);
        QTest::newRow("session end") << S::session_end << false << P::workingScreen
                                     << int(MainPageSlot::focus);
        // The todo list again, but in another slot: idle to session builds a new list.
        QTest::newRow("session, todo") << S::session << true << P::todoList << int(MainPageSlot::focus);
        QTest::newRow("rest") << S::rest << false << P::restScreen << int(MainPageSlot::rest);
        QTest::newRow("rest end, todo") << S::rest_end << true << P::todoList << int(MainPageSlot::rest);
        QTest::newRow("breathe") << S::breathe << false << P::none << int(MainPageSlot::none);
        QTest::newRow("reflect, todo") << S::session_reflect << true << P::none << int(MainPageSlot::none);
        QTest::newRow("onboarding") << S::onboarding << false << P::none << int(MainPageSlot::none);
        QTest::newRow("notification page")
            << S::onboarding_notification << true << P::none << int(MainPageSlot::none);
        QTest::newRow("reminder page")
            << S::onboarding_reminder << false << P::none << int(MainPageSlot::none);
    }
    void mainPage()
    {
        QFETCH(S, state);
        QFETCH(bool, todo);
        QFETCH(MainPageScreen, screen);
        QFETCH(int, slot);
        QCOMPARE(mainPageScreen(state, todo), screen);
        QCOMPARE(int(mainPageSlot(state)), slot);
    }

    void destinations_data()
    {
        QTest::addColumn<M>("menu");
        QTest::addColumn<DestinationPage>("page");
        using D = DestinationPage;
        QTest::newRow("Main") << M::Main() << D::main;
        QTest::newRow("Analytics") << M::Analytics() << D::analytics;
        // A range or settings page carried by the entry doesn't change the destination, so
        // matching against the bare entry would miss these rows.
        QTest::newRow("Analytics with a range") << M::Analytics(AnalyticsDateRange::weekly()) << D::analytics;
        QTest::newRow("Calendar") << M::Calendar() << D::calendar;
        QTest::newRow("Tutorial") << M::Tutorial() << D::tutorial;
        QTest::newRow("Account") << M::Account() << D::account;
        QTest::newRow("Settings") << M::Settings() << D::settings;
        QTest::newRow("Settings page") << M::Settings(PreferenceMenu::Window) << D::settings;
        // These two lead to no page; backdrop_data() still tells them apart, with two cards for
        // Scratchpad and one for More.
        QTest::newRow("Scratchpad") << M::Scratchpad() << D::none;
        QTest::newRow("More") << M::More() << D::none;
    }
    void destinations()
    {
        QFETCH(M, menu);
        QFETCH(DestinationPage, page);
        QCOMPARE(destinationPage(menu), page);
    }

    void backdrop_data()
    {
        QTest::addColumn<M>("menu");
        QTest::addColumn<S>("state");
        QTest::addColumn<bool>("todo");
        QTest::addColumn<QList<BackdropLayer>>("layers");
        using F = BackdropFill;
        const BackdropLayer card{F::card, 1};
        // On the main page the colour layer is listed even at opacity 0 instead of being left out.
        QTest::newRow("idle") << M::Main() << S::idle << false
                              << QList<BackdropLayer>{card, {F::activeColor, 0}};
        QTest::newRow("session end tints")
            << M::Main() << S::session_end << false << QList<BackdropLayer>{card, {F::activeColor, 1}};
        QTest::newRow("session end, todo")
            << M::Main() << S::session_end << true << QList<BackdropLayer>{card, {F::activeColor, 0}};
        QTest::newRow("rest veils 20 %")
            << M::Main() << S::rest << false
            << QList<BackdropLayer>{card, {F::activeColor, 0}, {F::darkGrey, 0.2}};
        QTest::newRow("rest end veils 60 %")
            << M::Main() << S::rest_end << false
            << QList<BackdropLayer>{card, {F::activeColor, 0}, {F::darkGrey, 0.6}};
        QTest::newRow("rest, todo") << M::Main() << S::rest << true
                                    << QList<BackdropLayer>{card, {F::activeColor, 0}};
        // Away from the main page the state has no say: a break brings no veil over Analytics.
        QTest::newRow("Analytics in a break") << M::Analytics(AnalyticsDateRange::weekly()) << S::rest
                                              << false << QList<BackdropLayer>{card, {F::background, 1}};
        QTest::newRow("Settings page") << M::Settings(PreferenceMenu::Window) << S::idle << false
                                       << QList<BackdropLayer>{card, {F::background, 1}};
        QTest::newRow("Account") << M::Account() << S::idle << false
                                 << QList<BackdropLayer>{card, {F::background, 1}};
        QTest::newRow("Tutorial") << M::Tutorial() << S::idle << false
                                  << QList<BackdropLayer>{card, {F::background, 1}};
        QTest::newRow("Calendar") << M::Calendar() << S::session << false << QList<BackdropLayer>{card, card};
        QTest::newRow("Scratchpad") << M::Scratchpad() << S::idle << false
                                    << QList<BackdropLayer>{card, card};
        QTest::newRow("More") << M::More() << S::session_end << false << QList<BackdropLayer>{card};
    }
    void backdrop()
    {
        QFETCH(M, menu);
        QFETCH(S, state);
        QFETCH(bool, todo);
        QFETCH(QList<BackdropLayer>, layers);
        QCOMPARE(backdropLayers(menu, state, todo), layers);
    }

    void tabBarAndColumn_data()
    {
        QTest::addColumn<S>("state");
        QTest::addColumn<bool>("tabBar");
        QTest::addColumn<bool>("contentRow");
        QTest::addColumn<double>("opacity");
        QTest::newRow("idle") << S::idle << true << true << 1.0;
        QTest::newRow("session") << S::session << true << true << 1.0;
        QTest::newRow("rest end") << S::rest_end << true << true << 1.0;
        // The content row counts as shown while the column is at opacity 0, so neither answer can
        // be derived from the other. Reflection is the reverse, with no row in an opaque column.
        QTest::newRow("breathe") << S::breathe << false << true << 0.0;
        QTest::newRow("reflect") << S::session_reflect << false << false << 1.0;
        QTest::newRow("onboarding") << S::onboarding << false << false << 0.0;
        QTest::newRow("notification page") << S::onboarding_notification << false << false << 0.0;
        QTest::newRow("reminder page") << S::onboarding_reminder << false << false << 0.0;
    }
    void tabBarAndColumn()
    {
        QFETCH(S, state);
        QFETCH(bool, tabBar);
        QFETCH(bool, contentRow);
        QFETCH(double, opacity);
        // One pane here; two panes are covered by noTabBarInTwoPanes().
        QCOMPARE(isShowTabBar(state, false), tabBar);
        QCOMPARE(isContentRowShown(state), contentRow);
        // QCOMPARE allows doubles a relative tolerance, which shrinks to nothing at 0.0, so the
        // hidden states need an exact zero.
        QCOMPARE(mainColumnOpacity(state), opacity);
    }

    void noTabBarInTwoPanes()
    {
        for (S state : allStates)
            QVERIFY(!isShowTabBar(state, true));
    }

    void miniPlayerStrip_data()
    {
        QTest::addColumn<S>("state");
        QTest::addColumn<bool>("todo");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<M>("menu");
        QTest::addColumn<bool>("shown");
        QTest::newRow("session on Main") << S::session << false << false << M::Main() << false;
        QTest::newRow("session on Analytics") << S::session << false << false << M::Analytics() << true;
        QTest::newRow("idle on Calendar") << S::idle << false << false << M::Calendar() << true;
        QTest::newRow("rest on More") << S::rest << false << true << M::More() << true;
        QTest::newRow("todo list on Main") << S::session << true << false << M::Main() << true;
        // An expanded timer makes the strip needless on the main page, but not on the settings
        // page in the next row.
        QTest::newRow("expanded timer on Main") << S::session << true << true << M::Main() << false;
        QTest::newRow("expanded timer elsewhere") << S::session << true << true << M::Settings() << true;
        QTest::newRow("reflect on Analytics")
            << S::session_reflect << false << false << M::Analytics() << false;
        QTest::newRow("reflect, todo") << S::session_reflect << true << false << M::Main() << false;
        QTest::newRow("breathe on Main") << S::breathe << false << false << M::Main() << false;
        QTest::newRow("breathe, todo") << S::breathe << true << false << M::Main() << true;
    }
    void miniPlayerStrip()
    {
        QFETCH(S, state);
        QFETCH(bool, todo);
        QFETCH(bool, expanded);
        QFETCH(M, menu);
        QFETCH(bool, shown);
        QCOMPARE(isShowMiniPlayer(state, todo, expanded, menu), shown);
    }

    void layers_data()
    {
        QTest::addColumn<S>("state");
        QTest::addColumn<bool>("todo");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<QList<RootLayer>>("layers");
        using L = RootLayer;
        QTest::newRow("idle") << S::idle << false << false
                              << QList<L>{L::backdrop, L::mainColumn, L::syncIndicator};
        QTest::newRow("expanded without todo")
            << S::idle << false << true << QList<L>{L::backdrop, L::mainColumn, L::syncIndicator};
        QTest::newRow("expanded rest")
            << S::rest << true << true
            << QList<L>{L::backdrop, L::mainColumn, L::expandedTimer, L::syncIndicator};
        QTest::newRow("expanded in reflect")
            << S::session_reflect << true << true
            << QList<L>{L::backdrop, L::mainColumn, L::reflection, L::syncIndicator};
        QTest::newRow("breathe") << S::breathe << false << false
                                 << QList<L>{L::backdrop, L::mainColumn, L::breathing, L::syncIndicator};
        // The onboarding layers lie behind the (transparent) main column.
        QTest::newRow("survey") << S::onboarding << false << false
                                << QList<L>{L::backdrop, L::onboardingSurvey, L::mainColumn,
                                            L::syncIndicator};
        // Unlike reflection, this page does take the expanded timer when both flags are set, in
        // front of the main column and behind the sync indicator.
        QTest::newRow("reminder page")
            << S::onboarding_reminder << true << true
            << QList<L>{L::backdrop, L::onboardingPages, L::mainColumn, L::expandedTimer, L::syncIndicator};
    }
    void layers()
    {
        QFETCH(S, state);
        QFETCH(bool, todo);
        QFETCH(bool, expanded);
        QFETCH(QList<RootLayer>, layers);
        QCOMPARE(layersOf(rootLayers(state, todo, expanded)), layers);
    }

    void expandedTimerShowsNothingOutsideTimerStates()
    {
        QCOMPARE(expandedTimerScreen(S::idle), MainPageScreen::idleScreen);
        QCOMPARE(expandedTimerScreen(S::session_end), MainPageScreen::workingScreen);
        QCOMPARE(expandedTimerScreen(S::rest), MainPageScreen::restScreen);
        QCOMPARE(expandedTimerScreen(S::breathe), MainPageScreen::none);
        QCOMPARE(expandedTimerScreen(S::onboarding), MainPageScreen::none);
    }

    void syncIndicatorFollowsTheSidebar()
    {
        // QMarginsF takes left, top, right, bottom: true adds 5 at the left and 2 at the top
        // compared with false.
        QCOMPARE(syncIndicatorInsets(true), QMarginsF(5, 16, 0, 0));
        QCOMPARE(syncIndicatorInsets(false), QMarginsF(0, 14, 0, 0));
    }

    void presentationsByBinding()
    {
        using B = PresentationBinding;
        QCOMPARE(presentations().size(), 11);
        // A set drops duplicates, so 11 values from 11 entries mean that no binding has two
        // presentations.
        QSet<int> bindings;
        for (const Presentation& p : presentations())
            bindings << int(p.binding);
        QCOMPARE(bindings.size(), 11);
        // Positions count as well as contents: the first, third, tenth and last entries are fixed
        // here, so a reordering that moves one of them fails.
        QCOMPARE(presentations().at(0).binding, B::sheet);
        QCOMPARE(presentations().at(2),
                 (Presentation{B::mainModal, Presenter::modal, PresentationEdge::bottom, 380}));
        QCOMPARE(presentations().at(9),
                 (Presentation{B::tutorialTip, Presenter::modal, PresentationEdge::top, 380}));
        QCOMPARE(presentations().last(),
                 (Presentation{B::iOSDownloadPopup, Presenter::popup, PresentationEdge::bottom, 284}));
    }

    void skippingMarksEveryTip()
    {
        // Starts with one tip stored as unseen, so the call has to overwrite that entry and also
        // insert the other ten.
        QMap<TutorialItemKey, bool> items{{TutorialItemKey::stopWorking, false}};
        markAllTutorialTipsSeen(items);
        QCOMPARE(items.size(), 11);
        // A range loop over a QMap yields its values, here the seen flags, without the keys.
        for (bool seen : std::as_const(items))
            QVERIFY(seen);
    }

    void onboardingGoesOn_data()
    {
        QTest::addColumn<NotificationAuthorizationStatus>("status");
        QTest::addColumn<SessionEventKind>("afterSurvey");
        QTest::addColumn<SessionEventKind>("afterNotificationPage");
        using N = NotificationAuthorizationStatus;
        using E = SessionEventKind;
        // An undetermined status leads from the survey to the notification page. The reminder page
        // follows only if the status is authorized by then, so a user who agrees passes through
        // survey, notification page and reminder page, while a status that stays undetermined ends
        // onboarding.
        QTest::newRow("not determined") << N::notDetermined << E::onboardingNotification << E::endOnboarding;
        QTest::newRow("authorized") << N::authorized << E::endOnboarding << E::onboardingReminder;
        QTest::newRow("denied") << N::denied << E::endOnboarding << E::endOnboarding;
        // Provisional is treated like denied, not like authorized: it ends onboarding at both
        // points.
        QTest::newRow("provisional") << N::provisional << E::endOnboarding << E::endOnboarding;
    }
    void onboardingGoesOn()
    {
        QFETCH(NotificationAuthorizationStatus, status);
        QFETCH(SessionEventKind, afterSurvey);
        QFETCH(SessionEventKind, afterNotificationPage);
        // Compared by name, so a failing row prints the events in words.
        QCOMPARE(enumToString(surveyEndEvent(status)), enumToString(afterSurvey));
        QCOMPARE(enumToString(notificationPageNextEvent(status)), enumToString(afterNotificationPage));
    }
};

QTEST_GUILESS_MAIN(TestRootRouting)
#include "test_rootrouting.moc"
