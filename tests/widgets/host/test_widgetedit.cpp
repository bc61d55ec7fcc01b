// "Edit widget" in the host over a temporary app group, on virtual time: the last-days placement's periods
// offered through the extensions' handler and the choice kept with the placement; and the category widget
// (not offered) built from its configuration as the bundle defines it.
#include "app/store/AppGroup.h"
#include "app/store/ExtensionContext.h"
#include "app/store/ProjectListSuiteRepository.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/widgetkit/AppChannel.h"
#include "widgets/bundle/BaseWidget.h"
#include "widgets/config/WidgetConfigurationEditor.h"
#include "widgets/host/GalleryWindow.h"
#include "widgets/host/PlacementDriver.h"
#include "widgets/host/PlacementStore.h"
#include "widgets/host/WidgetHost.h"
#include "widgets/project/ProjectWidgetViews.h"
#include "widgets/timeline/LastNDaysProvider.h"

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using namespace Qt::StringLiterals;

namespace {

class RecordingApp final : public AppChannel
{
public:
    bool openURL(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    QFuture<bool> performIntent(const QString&) override { return QtFuture::makeReadyFuture(false); }
    QList<QUrl> opened;
};

// The app group's category list is made once per process; each rig reads its own container's.
bool pointAppGroupAt(const ExtensionContext& extension)
{
    AppGroup::setProjectsRepository(
        std::make_shared<ProjectListSuiteRepository>(u"KairuProjects"_s, extension.suite()));
    return true;
}

struct HostRig
{
    HostRig()
        : extension(container.path()), pointed(pointAppGroupAt(extension)), scheduler(clock),
          store(container.filePath(u"placements.json"_s), clock),
          host(WidgetHostServices{&extension, channel, scheduler, clock}, store,
               WidgetHost::Options{true, {}})
    {
    }

    QTemporaryDir container;
    ExtensionContext extension;
    bool pointed;
    RecordingApp channel;
    ManualClock clock{QDateTime(QDate(2026, 3, 11), QTime(15, 0))};
    ManualScheduler scheduler;
    PlacementStore store;
    WidgetHost host;
};

QMenu* openMenuOf(HostRig& rig, const Placement& placement, QWidget& parent)
{
    openPlacementMenu(parent, placement, rig.host.requests(), QPoint(10, 10));
    return parent.findChild<QMenu*>(u"placementMenu"_s);
}

Project category(const QString& id, const QString& title, ProjectStatus status = ProjectStatus::active)
{
    Project project;
    project.id = id;
    project.title = title;
    project.status = status;
    return project;
}

} // namespace

class TestWidgetEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each period chosen is kept with the placement (in the file too) and moves its entries' window.
    void lastDaysPeriodEdited()
    {
        HostRig rig;
        rig.store.save({{u"1"_s, WidgetKind::LastNDays, WidgetFamily::systemMedium, {}, {}, {}},
                        {u"2"_s, WidgetKind::WeeklySummary, WidgetFamily::systemSmall, {}, {}, {}}});
        rig.host.start();
        QCOMPARE(rig.host.drivers().size(), size_t(2));
        const auto windowOf = [&rig](const Placement& placement) {
            return lastDaysWindow(WidgetConfigurationEditor::lastPeriodIntent(placement.configuration).period,
                                  rig.clock);
        };
        QCOMPARE(windowOf(rig.host.placements()[0]).start, QDate(2026, 2, 10).startOfDay()); // never edited

        for (const auto& [raw, firstDay] : {std::pair{1, QDate(2026, 3, 5)}, std::pair{3, QDate(2026, 2, 12)},
                                            std::pair{2, QDate(2026, 2, 26)}}) {
            QWidget parent;
            QMenu* menu = openMenuOf(rig, rig.host.placements()[0], parent);
            QVERIFY(menu);
            auto* edit = menu->findChild<QMenu*>(u"editWidget"_s);
            QVERIFY(edit);
            QStringList offered;
            for (QAction* action : edit->actions())
                offered.append(action->text());
            QCOMPARE(offered, (QStringList{qtTrId("$last_7_days"), qtTrId("$last_fourteen_days"),
                                           qtTrId("$last_twenty_eight_days")}));
            const int renewals = rig.host.drivers()[0]->renewals();
            edit->findChild<QAction*>(u"period-%1"_s.arg(raw))->trigger();
            QCOMPARE(rig.host.drivers()[0]->renewals(), renewals + 1);
            const Placement edited = rig.host.placements()[0];
            QCOMPARE(edited.configuration.value(u"period"_s).toInt(), raw);
            QCOMPARE(rig.store.load().value(0), edited);
            QCOMPARE(windowOf(edited).start, firstDay.startOfDay());
            QCOMPARE(windowOf(edited).end, QDate(2026, 3, 12).startOfDay());
        }
        // The current choice is the one checked when the menu opens again; other widgets offer no editing.
        QWidget parent;
        QMenu* menu = openMenuOf(rig, rig.host.placements()[0], parent);
        QVERIFY(menu->findChild<QAction*>(u"period-2"_s)->isChecked());
        QVERIFY(!menu->findChild<QAction*>(u"period-1"_s)->isChecked());
        QWidget other;
        QVERIFY(!openMenuOf(rig, rig.host.placements()[1], other)->findChild<QMenu*>(u"editWidget"_s));
    }

    // Defined but not offered: the gallery's list leaves it out; built from a configuration of categories
    // picked in order, its rows follow that order and each opens its category's link.
    void categoryWidgetFromItsConfiguration()
    {
        HostRig rig;
        auto suite = AppGroup::suiteFor(AppGroup::groupName(), rig.container.path());
        QVERIFY(ProjectListSuiteRepository(u"KairuProjects"_s, suite)
                    .save({category(u"W"_s, u"Work"_s), category(u"O"_s, u"Old"_s, ProjectStatus::archived),
                           category(u"A"_s, u"Admin"_s)}));
        QVERIFY(suite->flush());
        // The host's read-only suite sees the app's write once its folder watch reports it.
        QTRY_COMPARE(AppGroup::projectsRepository()->get().size(), 3);

        const WidgetConfiguration project = widgets::ProjectWidget().body();
        QCOMPARE(project.kind, u"Project"_s);
        QCOMPARE(project.intent, u"SelectProjectIntent"_s);
        QCOMPARE(project.displayName, u"Project"_s);
        QCOMPARE(project.description, u"By project"_s);
        QVERIFY(project.families ==
                (QList<WidgetFamily>{WidgetFamily::systemSmall, WidgetFamily::systemMedium,
                                     WidgetFamily::systemLarge}));
        for (const WidgetConfiguration& offered : widgets::BaseWidget().body())
            QVERIFY(offered.kind != project.kind);

        // What the handler offers, picked in another order, the archived one dropped by the widget.
        IntentHandler handler(
            {AppGroup::projectsRepository(), FocusTotalReader::readOnly(nullptr), rig.clock});
        const WidgetConfigurationEditor editor(handler);
        const auto offered = editor.projectChoices();
        QTRY_VERIFY(offered.isFinished());
        QCOMPARE(offered.result().size(), 2);
        auto configuration = editor.chooseProjects(
            {}, {offered.result()[1], ProjectWidgetModel(u"O"_s, u"Old"_s), offered.result()[0]});
        QVERIFY(configuration);

        const auto source = project.makeSource(
            WidgetHostServices{&rig.extension, rig.channel, rig.scheduler, rig.clock}, *configuration);
        std::shared_ptr<const AnyTimeline> timeline;
        source->getTimeline({WidgetFamily::systemMedium, false}, [&](auto made) { timeline = made; });
        QVERIFY(timeline);
        QCOMPARE(timeline->policy(), TimelineReloadPolicy::never());
        const auto view = timeline->view(0, WidgetRenderContext(WidgetFamily::systemMedium));
        const auto rows = view->findChildren<ProjectRowView*>();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0]->title(), u"Admin"_s);
        QCOMPARE(rows[1]->title(), u"Work"_s);
        QTest::mouseClick(rows[0], Qt::LeftButton);
        QCOMPARE(rig.channel.opened, QList<QUrl>{QUrl(u"kairu:///start?categoryId=A"_s)});
    }
};

QTEST_MAIN(TestWidgetEdit)
#include "test_widgetedit.moc"
