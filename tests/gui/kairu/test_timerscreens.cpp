#include "AppFixture.h"
#include "app/engine/CountdownTimer.h"
#include "app/engine/SessionEventParams.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/ViewFixtures.h"
#include "gui/main/BreatheView.h"
#include "gui/main/RestView.h"
#include "gui/main/TimerViewWithStore.h"
#include "gui/main/WorkingView.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(kairu::SessionState)

// The focus and break screens over the real app on virtual time: their keys reach the real timer service and
// machine.
class TestTimerScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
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
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier | Qt::ShiftModifier);

    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<QWidget> m_window;
    WorkingView* m_view = nullptr;
    RestView* m_restView = nullptr;
    int m_tracedBefore = 0;
};

void TestTimerScreens::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->start();
    m_fixture->settle();
    StartSessionParams params;
    params.title = QStringLiteral("Write");
    params.skipBreathe = true;
    QVERIFY(app().sessionTimerService().startSession(params));
    m_fixture->scheduler->advance(200ms);
    QVERIFY(state() == SessionState::session);
}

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

void TestTimerScreens::buildRest()
{
    QVERIFY(app().sessionTimerService().abandonSession());
    QVERIFY(app().sessionTimerService().startBreak());
    m_fixture->scheduler->advance(200ms);
    QVERIFY(state() == SessionState::rest);
    m_restView = new RestView(app().viewContext(), app().activityMenu());
    show(m_restView);
}

void TestTimerScreens::show(QWidget* view)
{
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    m_window->resize(480, 760);
    m_tracedBefore = int(m_fixture->trace.calls.size());
    QVERIFY(showActive(*m_window));
    ui::flush();
}

QStringList TestTimerScreens::usage() const
{
    QStringList events;
    for (const QString& call : m_fixture->trace.calls.mid(m_tracedBefore)) {
        if (call.startsWith(u"usage:") && !call.startsWith(u"usage:initialize"))
            events << call.mid(6);
    }
    return events;
}

void TestTimerScreens::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_window.get(), key, modifiers);
    ui::flush();
}

int TestTimerScreens::colourfulDialPixels() const
{
    QWidget* dial = m_view->dial();
    const QImage image = m_window->grab(QRect(dial->mapTo(m_window.get(), QPoint()), dial->size())).toImage();
    int count = 0;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            if (image.pixelColor(x, y).hsvSaturationF() > 0.25f)
                ++count;
        }
    }
    return count;
}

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
    QCOMPARE(m_view->face().buttons[1].icon, u"play"_qs);
}

void TestTimerScreens::periodKeyMovesTheDeadline()
{
    build();
    const double before = app().sessionMachine().countdownTimer().totalSecond();
    key(Qt::Key_Period);
    QCOMPARE(app().sessionMachine().countdownTimer().totalSecond(), before + 300);
    QCOMPARE(usage(), QStringList{u"IncrementSessionBy"_qs});
    QCOMPARE(m_fixture->usage->lastProperties.value(u"source"_qs).toString(),
             u"WorkingViewKeyboardShortcut"_qs);
}

void TestTimerScreens::keysRestWhileTyping()
{
    build();
    auto* field = new QLineEdit(m_view);
    disableShortcutsWhileFocused(field, *app().appState());
    field->show();
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    for (const Qt::Key k : {Qt::Key_P, Qt::Key_X, Qt::Key_Period, Qt::Key_M})
        key(k);
    QVERIFY(state() == SessionState::session);
    QCOMPARE(usage(), QStringList());
}

void TestTimerScreens::finishKeyLeadsToTheReflection()
{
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
}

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
    QCOMPARE(popup->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), DEBUG_MODE ? 3 : 1);
}

void TestTimerScreens::breakClockCountsDown()
{
    buildRest();
    QCOMPARE(m_restView->title()->text(), u"$taking_a_break"_qs);
    const QString before = m_restView->clock()->text();
    m_fixture->scheduler->advance(3s);
    QVERIFY(m_restView->clock()->text() != before);
    m_fixture->scheduler->advance(60min);
    QVERIFY(state() == SessionState::rest_end);
    QCOMPARE(m_restView->title()->text(), u"$break_ended"_qs);
    QVERIFY(m_restView->deadlinePill() != nullptr);
}

void TestTimerScreens::breakKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("event");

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
    this->key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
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
    this->key(Qt::Key(key), Qt::NoModifier);
    QVERIFY(state() == after);
}

void TestTimerScreens::pulseGrowsFromADot()
{
    reachBreathe();
    auto* screen = new BreatheView(app().viewContext());
    show(screen);
    const auto alphaAt = [screen](int dx) {
        QImage image(screen->pulse()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        screen->pulse()->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image.pixelColor(110 + dx, 110).alpha();
    };
    // A 20-point dot at the start of the breath, the whole 220-point circle four seconds later.
    QVERIFY(alphaAt(0) > 0);
    QCOMPARE(alphaAt(30), 0);
    m_fixture->scheduler->advance(4s);
    QVERIFY(alphaAt(100) > 0);
}

void TestTimerScreens::screenshots()
{
    build();
    saveScreenshot(*m_window, u"focus"_qs);
    key(Qt::Key_P);
    saveScreenshot(*m_window, u"paused"_qs);
    m_view->openEndSessionPopup();
    QWidget* popup = app().appState()->runningTimerPopupType()->view(nullptr);
    saveScreenshot(*popup, u"end-session-popup"_qs);
    delete popup;
    m_window.reset();
    buildRest();
    saveScreenshot(*m_window, u"break"_qs);
    m_restView->openEndBreakPopup();
    popup = app().appState()->runningTimerPopupType()->view(nullptr);
    saveScreenshot(*popup, u"end-break-popup"_qs);
    delete popup;
    m_window.reset();
    reachBreathe();
    show(new BreatheView(app().viewContext()));
    saveScreenshot(*m_window, u"breathing"_qs);
}

int main(int argc, char** argv)
{
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestTimerScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_timerscreens.moc"
