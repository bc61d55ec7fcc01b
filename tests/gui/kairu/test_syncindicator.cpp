/*
 * Checks that a spinner widget is drawn while the app's sync state is Syncing and at no other
 * state listed, and that it neither shifts the window's layout nor takes clicks. A test pushes a
 * state into the running app's reachability object through setState, which also flushes the view
 * work, and then reads the widget, its layer or its painted pixels. The app fixture is made anew
 * before a test function runs and dropped after it, so a state set in one does not reach the next.
 */
#include "AppFixture.h"
#include "RootViewWindow.h"
#include "app/design/AppTheme.h"
#include "app/settings/DefaultsRepositories.h"
#include "app/sync/Reachable.h"
#include "app/sync/SyncIndicatorRules.h"
#include "gui/design/ActivityIndicator.h"
#include "gui/design/ViewFixtures.h"
#include "gui/main/ContentView.h"
#include "gui/shell/ViewContext.h"
#include "gui/sync/SyncIndicator.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Sync.h"
#include "viewtest/ViewTest.h"

#include <QPushButton>
#include <QSignalSpy>

using namespace kairu;
using namespace kairu::test;

using State = Reachable::State;

// The spinner at the main window's corner over the app's real sync status.
class TestSyncIndicator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void init();
    void cleanup();

    void showsOnlyWhileSyncing_data();
    void showsOnlyWhileSyncing();
    void goingThroughSyncingMovesNothingInTheWindow();
    void aClickReachesTheControlBeneath();
    void screenshots_data();
    void screenshots();

private:
    App& app() { return *m_fixture->app; }
    void setState(const State& state)
    {
        app().reachable().setState(state);
        ui::flush();
    }

    // Valid between init and cleanup; app() dereferences it unchecked.
    std::unique_ptr<AppFixture> m_fixture;
};

void TestSyncIndicator::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->start();
    // Runs the start-up work queued by start() now, so that it cannot mix with the state changes a
    // test makes.
    m_fixture->settle();
}

void TestSyncIndicator::cleanup()
{
    m_fixture.reset();
}

void TestSyncIndicator::showsOnlyWhileSyncing_data()
{
    QTest::addColumn<State>("state");
    QTest::addColumn<bool>("shown");
    const QDateTime at = QDateTime::fromString(u"2024-03-04T09:00:00Z"_qs, Qt::ISODate);
    QTest::newRow("syncing") << State::Syncing() << true;
    QTest::newRow("up to date") << State::UpToDate(at) << false;
    // A missing last sync time must not be mistaken for a sync in progress.
    QTest::newRow("up to date, never synced") << State::UpToDate(std::nullopt) << false;
    QTest::newRow("attempting to connect") << State::AttemptToConnect(at) << false;
    QTest::newRow("offline") << State::Offline() << false;
}

void TestSyncIndicator::showsOnlyWhileSyncing()
{
    QFETCH(State, state);
    QFETCH(bool, shown);
    // The bare rule is checked before the widget, which tells a wrong rule from a view that fails
    // to follow it.
    QCOMPARE(renderIndicator(state), shown);
    // Built in the opposite state, the view follows the change.
    setState(shown ? State::Offline() : State::Syncing());
    SyncIndicator view(app().viewContext().animator(), app().reachable());
    view.resize(48, view.sizeHint().height());
    view.show();
    setState(state);
    QCOMPARE(view.isRendered(), shown);
    QCOMPARE(ui::layer(view.spinner())->state().opacity, shown ? 1.0 : 0.0);
    // The scale is 0.8 in both cases, so showing and hiding change the opacity and leave the size
    // alone.
    QCOMPARE(ui::layer(view.spinner())->state().scale, 0.8);
    // Hidden by opacity alone: still laid out, still the same size.
    QVERIFY(view.spinner()->isVisibleTo(&view));
    QCOMPARE(view.spinner()->geometry(), syncIndicatorGeometry(view.size()).spinner.toAlignedRect());
    // Drawn over nothing, so only the spinner can cover a pixel.
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory; without the fill, leftover values would count as
    // covered pixels.
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the widget's own window background, which would otherwise
    // cover pixels even with the spinner hidden.
    view.render(&image, {}, {}, QWidget::DrawChildren);
    QCOMPARE(coveredPixels(image) > 0, shown);
}

void TestSyncIndicator::goingThroughSyncingMovesNothingInTheWindow()
{
    setState(State::Offline());
    std::unique_ptr<QWidget> window;
    ContentView* root = app().getContentView().release();
    QVERIFY(showInWindow(window, root, QSize(800, 700)));
    auto* indicator = qobject_cast<SyncIndicator*>(root->syncIndicator());
    QVERIFY(indicator);
    // Collects visible descendants in tree order, so a widget that appears or vanishes changes the
    // list as surely as one that moves.
    const auto geometries = [&] {
        QList<QRect> all;
        for (QWidget* widget : root->findChildren<QWidget*>())
            if (widget->isVisible())
                all << widget->geometry();
        return all;
    };
    const QList<QRect> before = geometries();
    setState(State::Syncing());
    QVERIFY(indicator->isRendered());
    QCOMPARE(geometries(), before);
    setState(State::UpToDate(std::nullopt));
    QVERIFY(!indicator->isRendered());
    QCOMPARE(geometries(), before);
}

void TestSyncIndicator::aClickReachesTheControlBeneath()
{
    setState(State::Syncing());
    QWidget window;
    auto* button = new QPushButton(u"Beneath"_qs, &window);
    button->setGeometry(0, 0, 120, 60);
    auto* indicator = new SyncIndicator(app().viewContext().animator(), app().reachable(), &window);
    indicator->setGeometry(0, 10, 48, indicator->sizeHint().height());
    // Stacked above the button, the indicator would be the first candidate for the click at its
    // centre.
    indicator->raise();
    window.resize(200, 100);
    QVERIFY(showActive(window));
    QVERIFY(indicator->isRendered());
    QSignalSpy clicked(button, &QPushButton::clicked);
    const QPoint at = indicator->geometry().center();
    // childAt passes over widgets that are transparent to the mouse, so finding the button proves
    // the indicator steps aside.
    QCOMPARE(window.childAt(at), button);
    // Sent to the window, not the button, so that Qt itself picks the receiver; a click aimed at
    // the button would succeed whatever lies above it.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(clicked.count(), 1);
}

void TestSyncIndicator::screenshots_data()
{
    addAppearanceRows();
}

void TestSyncIndicator::screenshots()
{
    QFETCH(ui::Appearance, appearance);
    app().appTheme().setCurrentTheme(appearance == ui::Appearance::dark ? KairuTheme::dark
                                                                        : KairuTheme::light);
    // Set up before the first painting, so that the check at the end covers all of it.
    PainterWarnings warnings;
    setState(State::Syncing());
    auto* view = new SyncIndicator(app().viewContext().animator(), app().reachable());
    Backdrop backdrop(view, 12, 72);
    QVERIFY(showActive(backdrop));
    ui::flush();
    // An empty picture would save without complaint, so the spinner's pixels are checked first.
    QVERIFY(coveredPixels(grabView(*view, appearance)) > 0);
    saveScreenshot(backdrop, u"syncing"_qs);
    QCOMPARE(warnings.take(), QStringList());
}

int main(int argc, char** argv)
{
    // Must come before the application is made, because Qt loads its platform plugin during that
    // construction.
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestSyncIndicator test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_syncindicator.moc"
