/*
 * Runs ProjectService over counting stores on virtual time and checks what it derives, what it
 * selects and when it writes. Harness builds the service, and that alone already causes a first
 * round of writes, so the counts in the tests start from there. A list given to setProjects
 * reaches the stores only once the scheduler has advanced 50 ms without another change. Further
 * tests cover the typeahead rows built from the service and the event sent for a new category.
 */
#include "ProjectFixture.h"

#include "app/model/project/NamedColors.h"
#include "app/store/ProjectCommandService.h"
#include "app/store/ProjectRepository.h"
#include "app/store/ProjectService.h"
#include "app/store/ProjectSuggestionBoxVariant.h"
#include "app/sync/types/EventDispatchable.h"
#include "platform/defaults/InMemoryRepository.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QSignalSpy>
#include <QTest>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

// Tests pick entries by position: 0 is the default, 1 is W, 2 is R, 3 is the archived A and 4 is
// S. A shares its title with W, and R has no order.
QList<Project> sample()
{
    return {Project::makeDefault(), project(u"W"_qs, u"Work"_qs, 2), project(u"R"_qs, u"Read"_qs),
            project(u"A"_qs, u"Work"_qs, 1, ProjectStatus::archived), project(u"S"_qs, u"Sport"_qs, 1)};
}

// A service over counting stores, on virtual time.
struct Harness
{
    ManualClock clock;
    ManualScheduler scheduler{clock};
    TemporaryDefaults defaults;
    std::shared_ptr<CountingRepository<QList<Project>>> file;
    std::shared_ptr<CountingRepository<QList<Project>>> appGroup =
        std::make_shared<CountingRepository<QList<Project>>>(QList<Project>{});
    std::shared_ptr<InMemoryRepository<QString>> selectedId;
    std::shared_ptr<CountingWidgetReloader> widgets = std::make_shared<CountingWidgetReloader>();
    std::shared_ptr<CountingShortcutsUpdater> shortcuts = std::make_shared<CountingShortcutsUpdater>();
    // Declared last and so destroyed first, while the scheduler and the stores handed to it still
    // exist.
    std::unique_ptr<ProjectService> service;

    // The list goes into the file store alone and the app group store starts empty, so whatever a
    // test finds there was written by the service.
    explicit Harness(QList<Project> stored = sample(), QString selected = {})
        : file(std::make_shared<CountingRepository<QList<Project>>>(std::move(stored))),
          selectedId(std::make_shared<InMemoryRepository<QString>>(std::move(selected), QString()))
    {
        service =
            std::make_unique<ProjectService>(std::make_shared<ProjectRepository>(file), appGroup, selectedId,
                                             scheduler, defaults.domain, widgets, shortcuts);
    }
};

} // namespace

class TestProjectService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Nothing advances the scheduler here: the constructor itself saves, reloads and updates.
    // These counts are the baseline that other tests add to, so a change to the start sequence
    // shifts their numbers too.
    void startWritesBothStoresOnce()
    {
        Harness h;
        QCOMPARE(h.file->saves, 1);
        QCOMPARE(h.appGroup->saves, 2); // the plain copy, then the invalidation
        QCOMPARE(h.appGroup->value, sample());
        QCOMPARE(h.widgets->reloads, 1);
        QCOMPARE(h.shortcuts->updates, 1);
        QCOMPARE(h.defaults.domain->stringForKey(ProjectService::activeProjectIdKey),
                 std::optional(QString()));
    }

    // Each change restarts the 50 ms wait. The changes come at 0, 20 and 40 ms, so nothing is
    // written yet at 89 ms, and at 90 ms one write follows with the third list only.
    void burstWithinDelayInvalidatesOnceWithLastList()
    {
        Harness h;
        // Created after the harness, so signals sent during construction are not counted.
        QSignalSpy active(h.service.get(), &ProjectService::activeProjectsChanged);
        QList<Project> third = sample();
        third[2].title = u"Third"_qs;
        QList<Project> first = sample().mid(0, 2);
        h.service->setProjects(first);
        h.scheduler.advance(20ms);
        h.service->setProjects(sample().mid(0, 3));
        h.scheduler.advance(20ms);
        h.service->setProjects(third);
        h.scheduler.advance(49ms);
        QCOMPARE(h.file->saves, 1);
        QCOMPARE(active.count(), 0);
        h.scheduler.advance(1ms);
        QCOMPARE(h.file->saves, 2);
        QCOMPARE(h.file->value, third);
        QCOMPARE(h.appGroup->value, third);
        QCOMPARE(active.count(), 1);
        QCOMPARE(h.widgets->reloads, 2);
        h.scheduler.advance(1s);
        QCOMPARE(h.file->saves, 2);
    }

    // Exactly 50 ms is enough for a change to be written, so the second list starts a new wait
    // instead of replacing the first. One save at start and one for each list make 3.
    void changesFartherApartInvalidateEach()
    {
        Harness h;
        h.service->setProjects(sample().mid(0, 2));
        h.scheduler.advance(50ms);
        h.service->setProjects(sample().mid(0, 3));
        h.scheduler.advance(50ms);
        QCOMPARE(h.file->saves, 3);
        QCOMPARE(h.file->value, sample().mid(0, 3));
    }

    // An equal list still emits projectsChanged, but the store and widget counts stay at their
    // starting values. A listener must not take the signal as proof that the contents differ.
    void equalListSendsNothing()
    {
        Harness h;
        QSignalSpy changed(h.service.get(), &ProjectService::projectsChanged);
        h.service->setProjects(sample());
        h.scheduler.advance(1s);
        QCOMPARE(changed.count(), 1); // the assignment itself is announced
        QCOMPARE(h.file->saves, 1);
        QCOMPARE(h.appGroup->saves, 2);
        QCOMPARE(h.widgets->reloads, 1);
    }

    // Active projects without an order come first, in stored order, then the others by rising
    // order: 1, 2 and 5. Entries sharing an id are not merged in this list, so "one" appears
    // twice.
    void derivedLists()
    {
        QList<Project> stored{project(u"two"_qs, u"Two"_qs, 2),
                              project(u"none1"_qs, u"None 1"_qs),
                              project(u"x"_qs, u"Old"_qs, 0, ProjectStatus::archived),
                              project(u"one"_qs, u"One"_qs, 1),
                              project(u"none2"_qs, u"None 2"_qs),
                              project(u"one"_qs, u"Duplicate"_qs, 5)};
        Harness h(stored);
        QCOMPARE(ids(h.service->activeProjects()),
                 (QStringList{u"none1"_qs, u"none2"_qs, u"one"_qs, u"two"_qs, u"one"_qs}));
        QCOMPARE(ids(h.service->archivedProjects()), QStringList{u"x"_qs});
        // Five is the number of different ids among all six entries, the archived x included; the
        // active entries alone have four.
        QCOMPARE(h.service->activeProjectMap().size(), 5);
        QCOMPARE(h.service->activeProjectMap().value(u"one"_qs).title, u"One"_qs); // the first wins
    }

    // Each row names the lookup, its argument and the id it should find. lookups() selects S, so S
    // as the answer to an unknown argument means the lookup fell back to the current project.
    void lookups_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expectedId"); // "-" for nothing

        QTest::newRow("name, case and spaces") << "name"
                                               << " work \n"
                                               << "W";
        QTest::newRow("name never archived") << "name"
                                             << "work"
                                             << "W";
        QTest::newRow("name unknown") << "name"
                                      << "Gym"
                                      << "-";
        QTest::newRow("id archived") << "id"
                                     << "A"
                                     << "A";
        QTest::newRow("id exact only") << "id"
                                       << "w"
                                       << "-";
        QTest::newRow("fallback unknown id") << "fallback"
                                             << "nope"
                                             << "S";
        QTest::newRow("fallback archived") << "fallback"
                                           << "A"
                                           << "A";
        QTest::newRow("id or name: unknown id, name") << "idOrName"
                                                      << "Work"
                                                      << "W";
        QTest::newRow("id or name: neither") << "idOrName"
                                             << "Gym"
                                             << "S";
    }

    // Places W between two archived projects of the same title, Z before it and A after it. A name
    // search that took the first or the last match without checking the status would not return W.
    void lookups()
    {
        QFETCH(QString, call);
        QFETCH(QString, argument);
        QFETCH(QString, expectedId);
        QList<Project> stored = sample();
        stored.removeAt(3);
        stored.append(
            project(u"A"_qs, u"Work"_qs, 0, ProjectStatus::archived)); // archived after the active one
        stored.prepend(project(u"Z"_qs, u"work"_qs, 9, ProjectStatus::archived));
        Harness h(stored, u"S"_qs);
        std::optional<Project> found;
        if (call == u"name")
            found = h.service->getProjectFromProjectName(argument);
        else if (call == u"id")
            found = h.service->getProjectFromProjectId(argument);
        else if (call == u"fallback")
            found = h.service->getProjectFromProjectIdFallbackToActiveIfNotExists(argument);
        else
            found = h.service->getProjectFromProjectIdOrProjectName(u"missing"_qs, argument);
        // Turns an empty result into "-", an id no stored project has, so a miss is compared like
        // a hit.
        QCOMPARE(found ? found->id : u"-"_qs, expectedId);
    }

    // A saved id may point at an archived project: A, at index 3, is selected as it is. The
    // unknown id row stores the default second, which tells taking the first entry apart from
    // searching for the default.
    void startSelection_data()
    {
        QTest::addColumn<QList<Project>>("stored");
        QTest::addColumn<QString>("savedId");
        QTest::addColumn<Project>("expected");
        QTest::newRow("empty id selects the default") << sample() << QString() << Project::makeDefault();
        QTest::newRow("saved id") << sample() << u"A"_qs << sample()[3];
        QTest::newRow("unknown id selects the first stored")
            << QList<Project>{project(u"R"_qs, u"Read"_qs), Project::makeDefault()} << u"gone"_qs
            << project(u"R"_qs, u"Read"_qs);
        QTest::newRow("empty list selects a new default")
            << QList<Project>{} << u"gone"_qs << Project::makeDefault();
    }

    // The defaults key has to hold the id really selected, not the saved one: with "gone" saved
    // and R stored first, it holds R.
    void startSelection()
    {
        QFETCH(QList<Project>, stored);
        QFETCH(QString, savedId);
        QFETCH(Project, expected);
        Harness h(stored, savedId);
        QCOMPARE(h.service->activeProject(), expected);
        QCOMPARE(h.defaults.domain->stringForKey(ProjectService::activeProjectIdKey),
                 std::optional(expected.id));
    }

    // An archived current category stays current; a deleted one (here or on another device) gives way to the
    // default category, so nothing is filed under a category that is gone.
    void selectedCategoryArchivedStaysDeletedGivesWayToTheDefault()
    {
        Harness h(sample(), u"W"_qs);
        // Index 1 is W, the selected project. The service must return the changed entry; a copy
        // kept from the start would still be active and fail the comparison.
        QList<Project> archived = sample();
        archived[1].status = ProjectStatus::archived;
        h.service->setProjects(archived);
        h.scheduler.advance(50ms);
        QCOMPARE(h.service->activeProject(), archived[1]);

        QList<Project> deleted = sample();
        deleted.removeAt(1);
        h.service->setProjects(deleted);
        h.scheduler.advance(50ms);
        QCOMPARE(h.service->activeProject(), deleted[0]);
        QVERIFY(h.service->activeProject().isDefault());
        QCOMPARE(h.service->getProjectFromProjectIdFallbackToActiveIfNotExists(u"W"_qs), deleted[0]);
        QCOMPARE(h.defaults.domain->stringForKey(ProjectService::activeProjectIdKey),
                 std::optional(QString()));
    }

    // reset() replaces the list and the selection at once, while the file keeps the renamed list
    // until the 50 ms have passed. The title Inbox is lost, because the list becomes a newly made
    // default and not the stored one.
    void resetLeavesTheDefaultAloneAndSelected()
    {
        QList<Project> renamed = sample();
        renamed[0].title = u"Inbox"_qs;
        Harness h(renamed, u"W"_qs);
        QCOMPARE(h.service->defaultProject().title, u"Inbox"_qs);
        h.service->reset();
        QCOMPARE(h.service->projects(), DEFAULT_PROJECT());
        QCOMPARE(h.service->activeProject(), Project::makeDefault());
        QCOMPARE(h.defaults.domain->stringForKey(ProjectService::activeProjectIdKey),
                 std::optional(QString()));
        QCOMPARE(h.file->value, renamed);
        h.scheduler.advance(50ms);
        QCOMPARE(h.file->value, DEFAULT_PROJECT());
        QCOMPARE(h.appGroup->value, DEFAULT_PROJECT());
    }

    void defaultProjectWithoutStoredDefault()
    {
        Harness h({project(u"R"_qs, u"Read"_qs)});
        QCOMPARE(h.service->defaultProject(), Project::makeDefault());
    }

    // The muted light colour is the primary mixed with 15 % white, channel by channel on a scale
    // of 0 to 1: 0 becomes 0.15 and 1 stays 1.
    void selectedCategoryColours_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<ui::NamedColor>("primary");
        QTest::addColumn<QColor>("mutedLight");
        const ui::NamedColor work = project(u"W"_qs, u"Work"_qs).hexColor.color();
        QTest::newRow("category colour") << u"W"_qs << work
                                         << QColor::fromRgbF(float(work.light.redF() * 0.85 + 0.15),
                                                             float(work.light.greenF() * 0.85 + 0.15),
                                                             float(work.light.blueF() * 0.85 + 0.15));
        // 15 % white over DSGray's 0x84 (132) gives 150.
        QTest::newRow("break is grey") << REST_KEY << DSGray() << QColor(150, 150, 150);
    }

    void selectedCategoryColours()
    {
        QFETCH(QString, selected);
        QFETCH(ui::NamedColor, primary);
        QFETCH(QColor, mutedLight);
        Project rest = project(REST_KEY, u"Break"_qs);
        rest.hexColor = ColorHash::one;
        Harness h(sample() << rest, selected);
        // Guards the colour checks: an id missing from the list would select the first stored
        // project, and its colours would be compared instead.
        QCOMPARE(h.service->activeProject().id, selected);
        QVERIFY(h.service->primaryColor() == primary);
        QVERIFY(h.service->primaryTextColor() == ui::NamedColor::fixed(Qt::white));
        const QColor muted = h.service->mutedPrimaryColor().light;
        // One step of difference per channel is allowed, since rounding the mixed value to 8 bits
        // can land on either neighbour.
        QVERIFY2(qAbs(muted.red() - mutedLight.red()) <= 1 && qAbs(muted.green() - mutedLight.green()) <= 1 &&
                     qAbs(muted.blue() - mutedLight.blue()) <= 1,
                 qPrintable(muted.name()));
    }

    // Saves fail only after the harness is built, so the start counts as usual. The reload count
    // then stays at 1, while the shortcuts go from 1 to 2 and the file and the active list still
    // take the change.
    void appGroupFailureSkipsWidgetReloadOnly()
    {
        Harness h;
        h.appGroup->failSaves = true;
        h.service->setProjects(sample().mid(0, 2));
        h.scheduler.advance(50ms);
        QCOMPARE(h.widgets->reloads, 1);
        QCOMPARE(h.shortcuts->updates, 2);
        QCOMPARE(h.file->value, sample().mid(0, 2));
        QCOMPARE(ids(h.service->activeProjects()), (QStringList{QString(), u"W"_qs}));
    }

    // The mock has to be ready without the scheduler being advanced. R has no order and so
    // precedes S with 1 and W with 2.
    void mockServiceStartsLikeTheRealOne()
    {
        ManualClock clock;
        ManualScheduler scheduler(clock);
        TemporaryDefaults defaults;
        auto service = generateMockProjectService(scheduler, defaults.domain, sample());
        QCOMPARE(service->activeProject(), Project::makeDefault());
        QCOMPARE(ids(service->activeProjects()), (QStringList{QString(), u"R"_qs, u"S"_qs, u"W"_qs}));
    }

    // The list holds General, the archived Old and Work 1 to Work 8. At most six projects are
    // offered, and a query that is not empty adds a create row with the text as typed, so the
    // longest answer has seven rows.
    void typeahead_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expectedTitles"); // "+text" for the create row

        QTest::newRow("empty: first six, no create row")
            << QString() << QStringList{u"General"_qs, u"Work 1"_qs, u"Work 2"_qs,
                                        u"Work 3"_qs,  u"Work 4"_qs, u"Work 5"_qs};
        QTest::newRow("eight match: six then create")
            << u"Wo"_qs << QStringList{u"Work 1"_qs, u"Work 2"_qs, u"Work 3"_qs, u"Work 4"_qs,
                                       u"Work 5"_qs, u"Work 6"_qs, u"+Wo"_qs};
        QTest::newRow("ignores case") << u"GEN"_qs << QStringList{u"General"_qs, u"+GEN"_qs};
        QTest::newRow("none match, create row still") << u"xyz"_qs << QStringList{u"+xyz"_qs};
        QTest::newRow("exact title still offers create")
            << u"Work 8"_qs << QStringList{u"Work 8"_qs, u"+Work 8"_qs};
        QTest::newRow("archived never") << u"Old"_qs << QStringList{u"+Old"_qs};
        QTest::newRow("spaces are text, not trimmed")
            << u" "_qs << QStringList{u"Work 1"_qs, u"Work 2"_qs, u"Work 3"_qs, u"Work 4"_qs,
                                      u"Work 5"_qs, u"Work 6"_qs, u"+ "_qs};
    }

    void typeahead()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expectedTitles);
        QList<Project> stored{Project::makeDefault(),
                              project(u"old"_qs, u"Old"_qs, 0, ProjectStatus::archived)};
        for (int i = 1; i <= 8; ++i)
            stored.append(project(QString::number(i), u"Work "_qs + QString::number(i), i));
        Harness h(stored);
        QStringList titles;
        // A row holds either a project or a query, so the query is dereferenced only when there is
        // no project. The plus sign keeps the project Work 8 apart from the create row for the
        // same text.
        for (const ProjectSuggestionBoxVariant& row : fetchProjectTypeahead(*h.service, query))
            titles << (row.existingProject() ? row.existingProject()->title
                                             : u"+"_qs + *row.addNewProjectQuery());
        QCOMPARE(titles, expectedTitles);
    }

    // The command service is given just a dispatcher and no list to compare with, so a second W is
    // sent on unchanged.
    void addCategorySendsOneEvent()
    {
        RecordingEventDispatcher dispatcher;
        ProjectCommandService commands(dispatcher);
        const Project duplicate = project(u"W"_qs, u"Work"_qs); // not checked here
        commands.add(duplicate);
        QCOMPARE(dispatcher.events.size(), 1);
        QCOMPARE(dispatcher.events[0].type(), u"ADD_PROJECT"_qs);
        QCOMPARE(dispatcher.events[0].objectId(), u"PROJECT"_qs);
        QCOMPARE(std::get<ProjectType::AddProject>(dispatcher.events[0].project()->value()).project,
                 duplicate);
    }

    // An empty query finds nothing here, with or without a limit, whereas fetchProjectTypeahead
    // answers it with the first six projects. "O" is found inside both Sport and Work, and S comes
    // first because its order is 1 against 2.
    void emptyTitleQueryMatchesNone()
    {
        Harness h;
        QVERIFY(h.service->getActiveProjectWith(QString()).isEmpty());
        QVERIFY(h.service->getActiveProjectWith(u""_qs, 6).isEmpty());
        QCOMPARE(ids(h.service->getActiveProjectWith(u"O"_qs)), (QStringList{u"S"_qs, u"W"_qs}));
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included below.
QTEST_GUILESS_MAIN(TestProjectService)
#include "test_project_service.moc"
