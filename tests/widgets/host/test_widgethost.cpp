// The host in this process over a temporary app group, on virtual time: the gallery in the bundle's order
// with both previews, adding, removing back to the gallery, leaving when it closes with nothing placed, the
// panel, and the appearance kept in the placements file.
#include "app/store/ExtensionContext.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/widgetkit/AppChannel.h"
#include "widgets/host/GalleryWindow.h"
#include "widgets/host/PanelWindow.h"
#include "widgets/host/PlacementDriver.h"
#include "widgets/host/PlacementStore.h"
#include "widgets/host/WidgetHost.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;

namespace {

// An app that never helps: links are refused, and an intent gets a false that is already finished,
// so no test waits for an answer.
class NoApp final : public AppChannel
{
public:
    bool openURL(const QUrl&) override { return false; }
    QFuture<bool> performIntent(const QString&) override { return QtFuture::makeReadyFuture(false); }
};

// The order of the members matters. They are built from the top down, so the folder exists before
// the extension takes its path, and the clock before the scheduler, store and host that are given
// it. They are destroyed in reverse: the host goes first and the folder last.
struct HostRig
{
    // With panel false each placement has a window of its own; with true they share the panel.
    explicit HostRig(bool panel = false)
        : extension(container.path()), scheduler(clock),
          store(container.filePath(QStringLiteral("placements.json")), clock),
          host(WidgetHostServices{&extension, channel, scheduler, clock}, store,
               WidgetHost::Options{panel, {}})
    {
    }

    QTemporaryDir container;
    ExtensionContext extension;
    NoApp channel;
    ManualClock clock;
    ManualScheduler scheduler;
    PlacementStore store;
    WidgetHost host;
};

QStringList galleryRows(GalleryWindow& gallery)
{
    QStringList kinds;
    // The pattern is anchored at the start, so only the rows match and not their previews or
    // buttons. "gallery-" is 8 characters long, and cutting them off leaves the kind.
    for (QWidget* row : gallery.findChildren<QWidget*>(QRegularExpression(QStringLiteral("^gallery-"))))
        kinds.append(row->objectName().mid(8));
    return kinds;
}

} // namespace

// Each test, and each data row, builds its own rig, so no placements file or window is carried
// over to the next.
class TestWidgetHost : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void galleryAddsAndLeavesWhenEmpty()
    {
        HostRig rig;
        // The spy is connected before start() so that an early signal would be counted too.
        QSignalSpy finished(&rig.host, &WidgetHost::finished);
        rig.host.start();
        GalleryWindow* gallery = rig.host.gallery();
        // The store has no file yet, so the host starts with nothing placed and opens the gallery
        // by itself.
        QVERIFY(gallery && gallery->isVisible());
        QCOMPARE(galleryRows(*gallery),
                 (QStringList{"RunningSession", "WeeklySummary", "MonthlySummary", "LastNDays"}));
        for (const QString& kind : galleryRows(*gallery)) {
            auto* row = gallery->findChild<QWidget*>(QStringLiteral("gallery-") + kind);
            QCOMPARE(row->findChild<QWidget*>(QStringLiteral("preview-systemSmall"))->size(),
                     QSize(170, 170));
            QCOMPARE(row->findChild<QWidget*>(QStringLiteral("preview-systemMedium"))->size(),
                     QSize(364, 170));
            // The gallery offers the small and medium families only.
            QVERIFY(!row->findChild<QWidget*>(QStringLiteral("preview-systemLarge")));
        }

        auto* addMonthly = gallery->findChild<QWidget*>(QStringLiteral("gallery-MonthlySummary"))
                               ->findChild<QPushButton*>(QStringLiteral("add-systemMedium"));
        addMonthly->click();
        // The gallery may go away only once events are processed, hence the retry. From here on
        // the gallery and addMonthly pointers must not be used.
        QTRY_VERIFY(!rig.host.gallery());
        QCOMPARE(rig.host.placements().size(), 1);
        QVERIFY(rig.host.placements().first().kind == WidgetKind::MonthlySummary);
        QVERIFY(rig.host.placements().first().family == WidgetFamily::systemMedium);
        QCOMPARE(rig.store.load(), rig.host.placements());
        QCOMPARE(rig.host.drivers().front()->frames(), 1);
        QCOMPARE(finished.size(), 0); // a gallery closed after adding leaves the host running

        // Removing the last placement brings the gallery back. Closing it now, with nothing
        // placed, is what ends the host, and finished is counted once over the whole test.
        rig.host.remove(rig.host.placements().first().id);
        QCOMPARE(rig.store.load(), QList<Placement>{});
        QVERIFY(rig.host.gallery() && rig.host.gallery()->isVisible());
        rig.host.gallery()->close();
        QCOMPARE(finished.size(), 1);
    }

    // A new placement's id beside ids that cannot grow: the next number, or the first one free; never an
    // overflow (the sanitised build stops on one) nor an id held twice.
    void addingBesideLargeIds_data()
    {
        // The first column is what the file holds at the start, the second the id expected for the
        // first widget added.
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("added");
        QTest::newRow("the largest int") << QStringList{"2147483647"} << "2147483648";
        QTest::newRow("the largest 64-bit number") << QStringList{"9223372036854775807"} << "1";
        // Nothing fits above the largest number, so the search goes up from 1: 1 and 2 are held,
        // and 3 is free.
        QTest::newRow("the largest 64-bit number, 1 and 2 taken")
            << QStringList{"1", "9223372036854775807", "2"} << "3";
        QTest::newRow("ids that are no number") << QStringList{"abc", "-4"} << "1";
    }
    void addingBesideLargeIds()
    {
        QFETCH(QStringList, ids);
        QFETCH(QString, added);
        HostRig rig(true);
        QList<Placement> placed;
        for (const QString& id : ids)
            placed.append({id, WidgetKind::WeeklySummary, WidgetFamily::systemSmall, {}, {}, {}});
        // Saved before start(), so that the host begins with these ids in place and add() has to
        // choose beside them.
        QVERIFY(rig.store.save(placed));
        rig.host.start();
        rig.host.add(QStringLiteral("MonthlySummary"), WidgetFamily::systemSmall);
        const QList<Placement> now = rig.store.load();
        QCOMPARE(now.size(), ids.size() + 1);
        // The new placement goes to the end of the list, after those already there.
        QCOMPARE(now.last().id, added);
        // A second one goes on from there.
        rig.host.add(QStringLiteral("MonthlySummary"), WidgetFamily::systemSmall);
        QStringList all;
        for (const Placement& placement : rig.store.load())
            all << placement.id;
        // A set drops repeated values, so equal sizes mean that no id is held twice. With 1, 2 and
        // the largest number held, the first widget added takes 3 and the second has to pass over
        // it.
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), all.size());
    }

    void panelStacksPlacements()
    {
        HostRig rig(true);
        rig.store.save(
            {{QStringLiteral("1"), WidgetKind::RunningSession, WidgetFamily::systemMedium, {}, {}, {}},
             {QStringLiteral("2"), WidgetKind::WeeklySummary, WidgetFamily::systemSmall, {}, {}, {}}});
        rig.host.start();
        QVERIFY(!rig.host.gallery());
        PanelWindow* panel = rig.host.panel();
        QVERIFY(panel && panel->isVisible());
        // One visible window among all top-level widgets proves that the two placements did not
        // open windows of their own beside the panel.
        const QWidgetList windows = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }), 1);
        QWidget* first = rig.host.drivers()[0]->surface();
        QWidget* second = rig.host.drivers()[1]->surface();
        QCOMPARE(first->window(), panel);
        // QRect's bottom() is top plus height minus one, so a surface that starts right under the
        // first passes, as does one with a gap.
        QVERIFY(second->geometry().top() >= first->geometry().bottom());
        QVERIFY(rig.host.drivers()[0]->content());

        // Minimised, nothing in the panel runs; back, each is drawn again.
        panel->showMinimized();
        // The window's change of state arrives through the event loop, so both checks retry
        // instead of looking once. Without content a driver has nothing drawn.
        QTRY_VERIFY(!rig.host.drivers()[0]->content());
        panel->showNormal();
        QTRY_VERIFY(rig.host.drivers()[0]->content());
    }

    void appearanceKept()
    {
        HostRig rig;
        rig.store.save({{QStringLiteral("1"),
                         WidgetKind::WeeklySummary,
                         WidgetFamily::systemSmall,
                         {},
                         QPoint(30, 40),
                         WidgetAppearance::fullColor}});
        rig.host.start();
        rig.host.setAppearance(QStringLiteral("1"), WidgetAppearance::tinted);
        QVERIFY(rig.store.load().first().appearance == WidgetAppearance::tinted);
        // One frame from the start and one from the new appearance: the change redraws the widget
        // once.
        QCOMPARE(rig.host.drivers().front()->frames(), 2);
        QWidget* window = rig.host.drivers().front()->surface()->window();
        QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
        // The window is exactly the small family's size, and it stands at the position read from
        // the file.
        QCOMPARE(window->size(), QSize(170, 170));
        QCOMPARE(window->pos(), QPoint(30, 40));
    }

    void lastDaysPeriodFromTheMenu()
    {
        HostRig rig;
        rig.store.save({{QStringLiteral("1"),
                         WidgetKind::LastNDays,
                         WidgetFamily::systemMedium,
                         {},
                         QPoint(0, 0),
                         WidgetAppearance::fullColor}});
        rig.host.start();
        QWidget* window = rig.host.drivers().front()->surface()->window();
        // The event carries both the position inside the window and the same point on the screen.
        // sendEvent delivers it at once, so the menu can be looked up on the next line.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                                window->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(window, &event);
        auto* menu = window->findChild<QMenu*>(QStringLiteral("placementMenu"));
        QVERIFY(menu);
        QStringList names;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                names.append(action->menu() ? action->menu()->objectName() : action->objectName());
        QCOMPARE(names, (QStringList{"editWidget", "fullColor", "tinted", "addWidget", "remove"}));
        // The count is taken just before the choice, so the check below sees the one renewal it
        // causes and not those from the start.
        const int renewals = rig.host.drivers().front()->renewals();
        menu->findChild<QAction*>(QStringLiteral("period-2"))->trigger();
        QCOMPARE(rig.store.load().first().configuration, (QJsonObject{{QStringLiteral("period"), 2}}));
        QCOMPARE(rig.host.drivers().front()->renewals(), renewals + 1);
        QVERIFY(rig.host.drivers().front()->content());
        // Triggering an action from code does not close the menu, so it is closed here before the
        // rig and its window go.
        menu->close();
    }

    void dragMovesAndIsSaved()
    {
        HostRig rig;
        rig.store.save({{QStringLiteral("1"),
                         WidgetKind::WeeklySummary,
                         WidgetFamily::systemSmall,
                         {},
                         QPoint(30, 40),
                         WidgetAppearance::fullColor}});
        rig.host.start();
        QWidget* window = rig.host.drivers().front()->surface()->window();
        // The window has to be on screen before mouse events are sent to it.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QWidget* inner = rig.host.drivers().front()->content();
        // The press lands on the content, not the window, so a drag has to work from the widget
        // drawn inside. The pointer goes from (10, 10) to (60, 40), 50 across and 30 down.
        QTest::mousePress(inner, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(inner, QPoint(60, 40));
        QTest::mouseRelease(inner, Qt::LeftButton, {}, QPoint(60, 40));
        // The saved position is compared with where the window really ended, not with a computed
        // point; the next check makes sure that it moved at all.
        QCOMPARE(rig.store.load().first().position, window->pos());
        QVERIFY(window->pos() != QPoint(30, 40));
    }
};

int main(int argc, char** argv)
{
    // The application object has to exist before any widget is made, and it outlives the test
    // object declared after it. qExec's result becomes the exit code, zero when nothing failed.
    QApplication app(argc, argv);
    TestWidgetHost test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_widgethost.moc"
