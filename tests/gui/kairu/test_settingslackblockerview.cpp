/*
 * Checks the Slack settings page: its content for each network and account state, the order of the
 * teams, and what its buttons and switches send. Most tests set the account and network, call
 * build() and then answer the fetch through answerList(), because the server calls are held until
 * the test completes them. The fixtures are made anew for each test, and the page goes before the
 * objects it refers to. Two tests drop the prepared app and reach the page through the settings
 * screen, one of them with a running server behind it.
 */
#include "AppFixture.h"
#include "SettingPageDriver.h"
#include "app/account/AuthMachineService.h"
#include "app/account/types/StoredAccount.h"
#include "app/design/types/ToastQueue.h"
#include "app/guards/HeldSlackCalls.h"
#include "app/guards/SettingSlackBlockerViewModel.h"
#include "app/guards/types/SlackLoadListener.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "app/sync/ReachableFixture.h"
#include "gui/design/ActivityIndicator.h"
#include "gui/design/DSToggle.h"
#include "gui/guards/SettingSlackBlockerView.h"
#include "gui/kairu/AppDelegate.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingToggle.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "server/ServerTestSupport.h"
#include "viewtest/ViewTest.h"

#include <QDesktopServices>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;
namespace srv = kairu::server::test;

namespace {

// A type of its own makes the table rows readable; setNetwork() turns it into a report from the
// fake monitor.
enum class Network { online, offline };

// Stands in for the browser: what the page asked to open.
class RecordingBrowser : public QObject
{
    Q_OBJECT

public:
    // Addresses in the order they were opened, repeats included, so a comparison with a
    // one-element list also proves that nothing was opened twice.
    QList<QUrl> opened;

public Q_SLOTS:
    // Has to be a slot named "open" taking a QUrl, because QDesktopServices calls its handler by
    // that name. Pages made by build() reach it through a lambda instead.
    void open(const QUrl& url) { opened << url; }
};

} // namespace

// The data tables hold their column values by metatype. The macro specialises a template, so it
// stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(kairu::AuthState)
Q_DECLARE_METATYPE(Network)
Q_DECLARE_METATYPE(kairu::SettingSlackBlockerView::Content)

// The Slack page over the app's real account, state and usage sink, the real list model over held server
// calls and the real sync status on a fake network.
class TestSettingSlackBlockerView : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFixture> m_fixture;
    // Owns the fake network monitor; m_reachable is made from it and is therefore released first.
    std::unique_ptr<StatusFixture> m_status;
    std::unique_ptr<Reachable> m_reachable;
    // Records the calls by name in `calls`, such as "get" or "delete:T2", and keeps them
    // unanswered until a test finishes them. Replaced in init(), so no call carries over into the
    // next test.
    std::unique_ptr<HeldSlackCalls> m_calls;
    // Handed to the view models by reference; it belongs to the test object and so outlives every
    // page.
    SlackLoadListener m_listener;
    std::unique_ptr<SettingSlackBlockerView> m_page;
    RecordingBrowser m_browser;
    // How often the page ran its registration callback; back to zero before each test.
    int m_registrations = 0;

    App& app() { return *m_fixture->app; }
    // Lets queued work finish without waiting for real time. A flush can post new events and an
    // event can ask for another flush, so the two alternate for three rounds.
    static void turn()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            ui::flush();
        }
    }
    // Tells the status through the fake monitor and then turns the loop, so a page built
    // afterwards starts from the new state.
    void setNetwork(Network network)
    {
        if (network == Network::online)
            m_status->monitor->reachable();
        else
            m_status->monitor->unreachable();
        turn();
    }
    // Makes and shows the page over the prepared app. Account and network are set before this
    // call, so the page's first content already follows from them.
    SettingSlackBlockerView& build()
    {
        const ViewContext& context = app().viewContext();
        const ViewServices& services = context.services();
        // The page gets recording callbacks in place of a browser and of the registration handler,
        // so a test can read afterwards what was asked for.
        m_page = std::make_unique<SettingSlackBlockerView>(
            SettingSlackBlockerView::Services{
                context.animator(), services.appTheme, services.appState, services.authMachineService,
                services.instr, u"http://127.0.0.1:9"_qs,
                [this](const QString& url) { m_browser.open(QUrl(url)); }, [this] { ++m_registrations; }},
            [this] {
                // A factory and not a finished model, because the page makes a new one when it is
                // shown again. The models share m_calls, so the later one's fetch is answered in
                // the same way.
                return std::make_unique<SettingSlackBlockerViewModel>(SettingSlackBlockerViewModel::Services{
                    *m_calls, *m_reachable, m_listener, app().mainToastQueue()});
            });
        m_page->resize(560, 900);
        // Showing the page sets off its first fetch, and turn() lets that fetch arrive in m_calls
        // before the caller tries to answer it.
        m_page->show();
        turn();
        return *m_page;
    }
    // Signed in and online, the first fetch answered with `teams` (name:id).
    SettingSlackBlockerView& withTeams(const QList<SlackSchema>& teams)
    {
        // Both the login and the network come before build(): a page that is offline or signed out
        // would not show the teams answered below.
        app().authMachineService().setState(accountIn(AuthState::loggedIn));
        setNetwork(Network::online);
        SettingSlackBlockerView& page = build();
        answerList(teams);
        return page;
    }
    // Gives the same teams to every list fetch that is held, including one that arrives while an
    // earlier answer is being handled. With nothing held it does nothing, which suits the states
    // in which no fetch may be waiting.
    void answerList(const QList<SlackSchema>& teams)
    {
        while (!m_calls->order.isEmpty()) {
            // The entry at the front has to be true for a list answer to fit it; any other entry
            // fails the test here and is not given a list of teams.
            QVERIFY(m_calls->order.takeFirst());
            m_calls->finish(m_calls->lists, tl::expected<QList<SlackSchema>, RequestError>(teams));
            turn();
        }
    }
    // The properties of the "SetSlackBlocker" events in the order they were sent. Other events
    // that the app sends are left out, so tests can compare the whole list.
    QList<QVariantMap> slackEvents() const
    {
        QList<QVariantMap> events;
        for (const auto& [name, properties] : m_fixture->usage->events)
            if (name == u"SetSlackBlocker")
                events << properties;
        return events;
    }

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
        // Catches what the app opens through QDesktopServices for the whole run. The tests that go
        // through SettingPageDriver need this, as their page is not given the recording lambda of
        // build().
        QDesktopServices::setUrlHandler(u"http"_qs, &m_browser, "open");
    }
    // Every test and every data row gets its own app, network status and held calls. The app is
    // started and settled first, so its start-up work is over before a page is built.
    void init()
    {
        m_fixture = std::make_unique<AppFixture>();
        m_fixture->start();
        m_fixture->settle();
        m_status = std::make_unique<StatusFixture>();
        m_reachable = m_status->make();
        m_calls = std::make_unique<HeldSlackCalls>();
        m_browser.opened.clear();
        m_registrations = 0;
    }
    // Releases in the order of use: the page refers to the app, the status and the calls, and
    // m_reachable comes from m_status. Tests that already dropped m_fixture pass through here too,
    // as resetting an empty pointer does nothing.
    void cleanup()
    {
        m_page.reset();
        m_reachable.reset();
        m_status.reset();
        m_fixture.reset();
    }

    // The user's way there: the Settings screen's Slack row; signed out, the way to sign in, which leads to
    // the account page.
    void reachedFromSettings()
    {
        // The driver brings an app fixture of its own, so the one from init() goes first and two
        // apps are not alive together.
        m_fixture.reset();
        auto network = std::make_shared<FakeNetworkMonitor>();
        // The callback puts the shared monitor into the driver's fixture, while the test keeps its
        // own pointer to change the network later.
        SettingPageDriver driver([network](AppFixture& fixture) { fixture.networkMonitor = network; });
        network->reachable();
        QWidget* frame = driver.open(PreferenceMenu::SlackBlocker);
        QVERIFY(frame);
        auto* page = frame->findChild<SettingSlackBlockerView*>();
        QVERIFY(page);
        QTRY_VERIFY(page->isVisible());
        // Nobody has signed in to the driver's app, so being online leads to the sign-in content
        // and not to the teams.
        QCOMPARE(page->content(), SettingSlackBlockerView::Content::signIn);
        QVERIFY(driver.click(page->signInButton()));
        QVERIFY(driver.app().appState()->activeMenu() == MainMenuSelector::Account());
    }

    // The table covers the rules in their order: the network first, then the account, then the
    // fetch. The teams column is also what the server answers, even in rows where the page must
    // not show it.
    void contentPerState_data()
    {
        QTest::addColumn<Network>("network");
        QTest::addColumn<AuthState>("account");
        QTest::addColumn<int>("teams"); // -1: the fetch is still under way
        QTest::addColumn<SettingSlackBlockerView::Content>("content");
        using C = SettingSlackBlockerView::Content;
        // Signed in with three teams on the server, and still offline wins.
        QTest::newRow("offline") << Network::offline << AuthState::loggedIn << 3 << C::offline;
        QTest::newRow("signed out") << Network::online << AuthState::loggedOut << 0 << C::signIn;
        // An expired login asks for a new sign-in just as no login does.
        QTest::newRow("expired") << Network::online << AuthState::loggedInExpired << 0 << C::signIn;
        QTest::newRow("loading") << Network::online << AuthState::loggedIn << -1 << C::loading;
        // An empty answer is still the teams content, with the add button and no switches.
        QTest::newRow("no team") << Network::online << AuthState::loggedIn << 0 << C::teams;
        QTest::newRow("three teams") << Network::online << AuthState::loggedIn << 3 << C::teams;
    }

    // One content at a time by the first rule that holds; the refresh button always, busy while loading.
    void contentPerState()
    {
        QFETCH(Network, network);
        QFETCH(AuthState, account);
        QFETCH(int, teams);
        QFETCH(SettingSlackBlockerView::Content, content);
        // Starts collecting before the page exists, so warnings from its first painting count as
        // well.
        PainterWarnings warnings;
        // The signed-out row relies on the state a fresh app starts in.
        if (account != AuthState::loggedOut)
            app().authMachineService().setState(accountIn(account));
        setNetwork(network);
        SettingSlackBlockerView& page = build();
        QList<SlackSchema> list;
        // Names run backwards against the server's order, and only T1 is off: i = 0 gives T0 "Team
        // C" on, i = 1 gives T1 "Team B" off, i = 2 gives T2 "Team A" on. For -1 and 0 the loop
        // does not run.
        for (int i = 0; i < teams; ++i)
            list.append({i != 1, u"T"_qs + QString::number(i), u"Team "_qs + QChar(u'C' - i)});
        // With -1 the fetch stays held, which keeps the page loading for the checks below.
        if (teams >= 0)
            answerList(list);
        QCOMPARE(page.content(), content);
        QCOMPARE(page.refreshButton()->isLoading(), teams < 0);
        // The two buttons exist only in their own content; elsewhere the accessors return null, so
        // the pointer itself is the check.
        QCOMPARE(bool(page.registerButton()), content == SettingSlackBlockerView::Content::teams);
        QCOMPARE(bool(page.signInButton()), content == SettingSlackBlockerView::Content::signIn);
        const QList<ActivityIndicator*> spinners = page.findChildren<ActivityIndicator*>();
        // The refresh button has a spinner of its own, so spinners placed directly in a
        // SettingButton are left out. What remains is the content's spinner: one while loading,
        // none otherwise.
        QCOMPARE(std::count_if(spinners.begin(), spinners.end(),
                               [&page](const QWidget* spinner) {
                                   return spinner->isVisibleTo(&page) &&
                                          !qobject_cast<SettingButton*>(spinner->parentWidget());
                               }),
                 teams < 0 ? 1 : 0);
        // The offline row has three teams answered but must show no switch for them.
        QCOMPARE(page.teamToggles().size(), content == SettingSlackBlockerView::Content::teams ? teams : 0);
        // The names were given backwards, so the on and off values show that each switch kept its
        // own team's value through the sorting.
        if (content == SettingSlackBlockerView::Content::teams && teams == 3) {
            QList<bool> on;
            for (SettingToggle* toggle : page.teamToggles())
                on << toggle->toggle()->isOn();
            QCOMPARE(on, (QList<bool>{true, false, true})); // Team A (T2), Team B (T1), Team C (T0)
        }
        for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
            ui::Theme::forceAppearance(&page, appearance);
            saveScreenshot(page, QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        }
        // Taken last, because the screenshots above paint the page in both appearances.
        QCOMPARE(warnings.take(), QStringList());
    }

    void order_data()
    {
        QTest::addColumn<QStringList>("server"); // name:id in the server's order
        QTest::addColumn<QStringList>("shown");
        // Comparison is by code and not by alphabet: "A" comes before "a", and "a" before "b".
        QTest::newRow("capitals first") << QStringList{u"beta:1"_qs, u"alpha:2"_qs, u"Alpha:3"_qs}
                                        << QStringList{u"Alpha:3"_qs, u"alpha:2"_qs, u"beta:1"_qs};
        // The same rule puts every capital ahead of every small letter, so "Z" precedes "a".
        QTest::newRow("Zeta before alpha")
            << QStringList{u"alpha:1"_qs, u"Zeta:2"_qs} << QStringList{u"Zeta:2"_qs, u"alpha:1"_qs};
        // The ids 3, 1, 2 would change places if the sort were unstable or fell back on the id.
        QTest::newRow("equal names keep the server's order")
            << QStringList{u"team:3"_qs, u"team:1"_qs, u"team:2"_qs}
            << QStringList{u"team:3"_qs, u"team:1"_qs, u"team:2"_qs};
        // A decomposed é sorts as the composed one: both after "f" by code point, in the server's order.
        QTest::newRow("decomposed é") << QStringList{u"e\u0301:1"_qs, u"fa:2"_qs, u"\u00e9:3"_qs}
                                      << QStringList{u"fa:2"_qs, u"e\u0301:1"_qs, u"\u00e9:3"_qs};
    }

    // Checks the sorting function by itself and then the page, which gets the unsorted list and
    // has to sort it on its own.
    void order()
    {
        QFETCH(QStringList, server);
        QFETCH(QStringList, shown);
        QList<SlackSchema> teams;
        // Splits "beta:1" at the colon into the name "beta" and the id "1"; the lines below join
        // them again in the same form for the comparison.
        for (const QString& entry : server)
            teams.append({true, entry.section(u':', 1), entry.section(u':', 0, 0)});
        QStringList sorted;
        for (const SlackSchema& team : SettingSlackBlockerView::sortedTeams(teams))
            sorted << team.teamName + u':' + team.teamId;
        QCOMPARE(sorted, shown);
        // The names the server sent are shown as written, never looked up.
        SettingSlackBlockerView& page = withTeams(teams);
        QStringList titles;
        // The first text found inside a switch row is taken as its title.
        for (SettingToggle* toggle : page.teamToggles())
            titles << toggle->findChild<ui::Text*>()->text();
        QCOMPARE(titles.size(), shown.size());
        QCOMPARE(titles.first(), shown.first().section(u':', 0, 0));
    }

    void removal_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("cancelled") << false;
        QTest::newRow("confirmed") << true;
    }

    // The event goes first whatever the answer; only a confirmation deletes, then the list is read again.
    void removal()
    {
        QFETCH(bool, confirmed);
        // "Design" sorts before "Ops", so the remove button at index 1 belongs to T2.
        SettingSlackBlockerView& page =
            withTeams({{true, u"T1"_qs, u"Design"_qs}, {true, u"T2"_qs, u"Ops"_qs}});
        QCOMPARE(page.removeButtons().size(), 2);
        page.removeButtons().at(1)->handleOnPress();
        turn();
        // Checked while the question is still open, so the event cannot depend on the answer given
        // later.
        QCOMPARE(slackEvents(), (QList<QVariantMap>{{{u"enabled"_qs, false}}}));
        const std::optional<AlertType> alert = app().appState()->alert();
        QVERIFY(alert);
        QCOMPARE(alert->kind(), AlertType::Kind::genericDestructiveErrorWithAction);
        QCOMPARE(alert->title().text(), localized(u"$are_you_sure_remove_team %@?"_qs, {u"Ops"_qs}));
        QVERIFY(alert->title().text().contains(u"Ops"));
        // Runs the alert's action directly, as its confirming button would. Clearing the alert
        // afterwards closes it in both cases, so cancelling is simply closing without the action.
        if (confirmed)
            alert->confirmAction()();
        app().appState()->setAlert(std::nullopt);
        turn();
        // The confirmed delete is still held here, so the list has not been fetched a second time
        // and the page stays in its loading content. After cancelling, the first "get" remains the
        // only call.
        QCOMPARE(m_calls->calls,
                 confirmed ? (QStringList{u"get"_qs, u"delete:T2"_qs}) : QStringList{u"get"_qs});
        QCOMPARE(page.content(), confirmed ? SettingSlackBlockerView::Content::loading
                                           : SettingSlackBlockerView::Content::teams);
    }

    // A switch sends the team and its new value; the list then loads again.
    void toggleSendsTheTeamAndValue()
    {
        SettingSlackBlockerView& page =
            withTeams({{true, u"T1"_qs, u"Design"_qs}, {false, u"T2"_qs, u"Ops"_qs}});
        // Index 1 is "Ops", which starts switched off, so the click has to send 1 for T2.
        DSToggle* toggle = page.teamToggles().at(1)->toggle();
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
        turn();
        QCOMPARE(m_calls->calls, (QStringList{u"get"_qs, u"update:T2:1"_qs}));
        // The update is held and not answered, which is why the page is still loading.
        QCOMPARE(page.content(), SettingSlackBlockerView::Content::loading);
    }

    // Two states in which the page shows no teams; the refresh button has to fetch in both.
    void refreshLoads_data()
    {
        QTest::addColumn<Network>("network");
        QTest::addColumn<AuthState>("account");
        QTest::newRow("offline") << Network::offline << AuthState::loggedIn;
        QTest::newRow("signed out") << Network::online << AuthState::loggedOut;
    }

    void refreshLoads()
    {
        QFETCH(Network, network);
        QFETCH(AuthState, account);
        if (account != AuthState::loggedOut)
            app().authMachineService().setState(accountIn(account));
        setNetwork(network);
        SettingSlackBlockerView& page = build();
        // Finishes a fetch left over from showing the page, so the one counted below comes from
        // the button alone. Clearing the record afterwards serves the same purpose.
        answerList({});
        m_calls->calls.clear();
        page.refreshButton()->handleOnPress();
        turn();
        QCOMPARE(m_calls->calls, QStringList{u"get"_qs});
    }

    // The add button opens the server's registration address in the browser and opens the window in which its
    // callback is taken.
    void addOpensTheRegistrationAddress()
    {
        SettingSlackBlockerView& page = withTeams({});
        QVERIFY(page.registerButton());
        page.registerButton()->handleOnPress();
        // The page appends the path and the variant to the server address it was given in build().
        QCOMPARE(m_browser.opened,
                 QList<QUrl>{QUrl(u"http://127.0.0.1:9/v1/slack/register-team?variant=apple"_qs)});
        // One press opens the window for the callback once.
        QCOMPARE(m_registrations, 1);
    }

    // The whole round against the stand-in server: the add button's address in the browser, the server's
    // callback into the app's URL scheme, the new team listed after the page's reload.
    void registersATeamThroughTheBrowser()
    {
        // A running server replaces the held calls here, so the waits further down are in real
        // time with a generous limit.
        srv::ServerHarness server;
        QVERIFY2(server.started(), qPrintable(server.error()));
        srv::HttpClient http(server.httpPort());
        // Signs in over HTTP as a client would, with the login mail read from the server's outbox
        // folder, to get tokens the server will accept.
        const auto device = srv::signIn(http, server.outboxPath(), u"nell@example.com"_qs);
        QVERIFY(device);
        m_fixture.reset();
        const QUrl address(u"http://127.0.0.1:%1"_qs.arg(server.httpPort()));
        auto network = std::make_shared<FakeNetworkMonitor>();
        // Network and server address are set on the fixture through the driver's callback; the
        // port is known only after the server has started.
        SettingPageDriver driver([&](AppFixture& fixture) {
            fixture.networkMonitor = network;
            fixture.serverAddress = address;
        });
        network->reachable();
        // Saved before the page opens, so its first fetch can already carry the token. Setting the
        // account state after it makes the app count as signed in.
        accessTokenRepository()->save(device->accessToken);
        driver.app().authMachineService().setState(
            AuthMachine::loggedIn({User{u"u-1"_qs, u"nell@example.com"_qs, std::nullopt}, device->accessToken,
                                   device->refreshToken}));
        QWidget* frame = driver.open(PreferenceMenu::SlackBlocker);
        QVERIFY(frame);
        auto* page = frame->findChild<SettingSlackBlockerView*>();
        QVERIFY(page);
        // The button alone would not be enough: the first list must also have arrived, or the
        // empty check below would pass before any answer.
        QTRY_VERIFY_WITH_TIMEOUT(page->registerButton() && !page->viewModel().viewState().isLoading, 20'000);
        QVERIFY(page->teamToggles().isEmpty());

        QVERIFY(driver.click(page->registerButton()));
        const QUrl registration(address.toString() + u"/v1/slack/register-team?variant=apple"_qs);
        QCOMPARE(m_browser.opened, QList<QUrl>{registration});
        // Plays the browser's part: it asks for the registration address and takes the redirect
        // target from the answer without following it.
        const QUrl callback(
            QString::fromUtf8(http.get(registration.path() + u'?' + registration.query()).location));
        QCOMPARE(callback.scheme(), u"kairu"_qs);
        QVERIFY(callback.toString().contains(u"slack/auth"));
        // Delivers the address the way the app receives links opened in its own scheme.
        driver.d->delegate->applicationOpen({callback});
        // The new team can only come from the server, so its arrival shows that the callback was
        // taken and the list fetched again.
        QTRY_VERIFY_WITH_TIMEOUT(page->teamToggles().size() == 1, 20'000);
        QCOMPARE(page->teamToggles().first()->findChild<ui::Text*>()->text(), u"Stand-in team 1"_qs);
        QCOMPARE(driver.app().appState()->alert()->title().text(), u"Slack integration has succeed."_qs);
    }

    // Hidden and shown again, the page works with a new model that loads.
    void showingAgainMakesANewModel()
    {
        SettingSlackBlockerView& page = withTeams({{true, u"T1"_qs, u"Design"_qs}});
        // Kept only to compare addresses. The old model may be gone once the page has been hidden,
        // so it must not be read through this pointer.
        SettingSlackBlockerViewModel* first = &page.viewModel();
        page.hide();
        turn();
        page.show();
        turn();
        QVERIFY(&page.viewModel() != first);
        // Answers the new model's fetch with one team more than before; two switches show that the
        // page follows the new model.
        answerList({{true, u"T1"_qs, u"Design"_qs}, {true, u"T2"_qs, u"Ops"_qs}});
        QCOMPARE(page.teamToggles().size(), 2);
    }
};

// The translations are installed in initTestCase() here, so this only sets up the screen and the
// application, in that order.
int main(int argc, char** argv)
{
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestSettingSlackBlockerView test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_settingslackblockerview.moc"
