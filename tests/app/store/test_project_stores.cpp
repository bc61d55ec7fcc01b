/*
 * Checks how project lists are read from and written to a JSON file and a defaults key, above all
 * when the stored value is damaged, unreadable or cannot be replaced. The same raw bytes are put
 * into both stores, read back, then overwritten, to see what is returned and what is kept aside.
 * Further tests cover the id clean-up in ProjectRepository and the lookups of
 * AppGroupProjectService. The last one runs a whole ProjectService over the disk storage and makes
 * single write steps fail.
 */
#include "ProjectFixture.h"

#include "app/design/types/ToastManagable.h"
#include "app/store/AppGroup.h"
#include "app/store/AppGroupProjectService.h"
#include "app/store/ProjectListDecoding.h"
#include "app/store/ProjectListDiskStorage.h"
#include "app/store/ProjectListSuiteRepository.h"
#include "app/store/ProjectRepository.h"
#include "app/store/ProjectService.h"
#include "platform/defaults/InMemoryRepository.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <unistd.h>

using namespace kairu;
using namespace kairu::test;

namespace {

const QByteArray work = R"({"id":"W","title":"Work","status":"active","hex_color":"three","order":1})";
const QByteArray readJson = R"({"id":"R","title":"Read","status":"active","hex_color":"four"})";
// The status "deleted" is what keeps this element from decoding; the tests use it as the one bad
// entry in a list.
const QByteArray deleted = R"({"id":"D","title":"Gone","status":"deleted","hex_color":"one"})";

QByteArray list(std::initializer_list<QByteArray> elements)
{
    QByteArrayList parts(elements);
    return '[' + parts.join(',') + ']';
}

// The decoded form of work and readJson. The JSON of R has no order, which becomes nullopt and not
// 0.
QList<Project> workAndRead()
{
    return {Project{u"W"_qs, u"Work"_qs, 1.0, ProjectStatus::active, ColorHash::three},
            Project{u"R"_qs, u"Read"_qs, std::nullopt, ProjectStatus::active, ColorHash::four}};
}

// QVERIFY returns from this helper only: a failed open is recorded, but the calling test runs on.
// The file is closed on return, so the bytes can be read right after.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that is missing or cannot be opened gives an empty array, which lets storedValues() check
// with one comparison that no copy was kept.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Lets Step be a column type in the test table; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(kairu::privatefile::Step)

class TestProjectStores : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The two stores differ when nothing usable is found: the file gives the default project, the
    // suite an empty list. "[]" is a valid value, so both return it as empty and nothing is kept
    // aside. If some elements decode, those are used, but the value still counts as damaged.
    void storedValues_data()
    {
        QTest::addColumn<QByteArray>("stored"); // empty: nothing stored
        QTest::addColumn<QList<Project>>("expectedFile");
        QTest::addColumn<QList<Project>>("expectedSuite");
        QTest::addColumn<bool>("keptAside"); // the next save keeps the old value first

        QTest::newRow("nothing stored") << QByteArray() << DEFAULT_PROJECT() << QList<Project>{} << false;
        QTest::newRow("complete list") << list({work, readJson}) << workAndRead() << workAndRead() << false;
        QTest::newRow("one category does not decode")
            << list({work, deleted, readJson}) << workAndRead() << workAndRead() << true;
        QTest::newRow("no category decodes")
            << list({deleted}) << DEFAULT_PROJECT() << QList<Project>{} << true;
        QTest::newRow("not JSON") << QByteArray("[{\"id\":") << DEFAULT_PROJECT() << QList<Project>{} << true;
        QTest::newRow("not a list") << QByteArray(work) << DEFAULT_PROJECT() << QList<Project>{} << true;
        QTest::newRow("empty list") << QByteArray("[]") << QList<Project>{} << QList<Project>{} << false;
    }

    void storedValues()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QList<Project>, expectedFile);
        QFETCH(QList<Project>, expectedSuite);
        QFETCH(bool, keptAside);
        TemporaryDefaults tmp;
        const QString folder = tmp.dir.filePath(u"Default"_qs);
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + u"/Projects.json"_qs;
        const QString key = u"KairuProjects"_qs;
        // An empty column means that neither store has a value at all, which is not the same as a
        // stored "[]".
        if (!stored.isEmpty()) {
            writeFile(path, stored);
            tmp.domain->setData(key, stored);
        }

        ProjectListDiskStorage file(folder);
        ProjectListSuiteRepository suite(key, tmp.domain);
        QCOMPARE(file.get(), expectedFile);
        QCOMPARE(suite.get(), expectedSuite);

        const QList<Project> next = DEFAULT_PROJECT();
        QVERIFY(file.save(next));
        QVERIFY(suite.save(next));
        QCOMPARE(file.get(), next);
        QCOMPARE(suite.get(), next);
        // save() changes what get() returns, but the disk may lag behind, so the write has to be
        // finished before the files are inspected.
        QVERIFY(file.flush());
        QCOMPARE(readFile(path + u".corrupt"_qs), keptAside ? stored : QByteArray());
        QCOMPARE(tmp.domain->dataForKey(key + u".bak"_qs), keptAside ? std::optional(stored) : std::nullopt);
    }

    // A free key is used for each damaged value: .bak first, then .bak.1, so an earlier copy is
    // not replaced. The first value is a string rather than data and is kept as a string.
    void suiteKeepsEveryUnreadableValue()
    {
        TemporaryDefaults tmp;
        const QString key = u"KairuProjects"_qs;
        ProjectListSuiteRepository suite(key, tmp.domain);
        tmp.domain->setString(key, u"not data"_qs);
        QVERIFY(suite.save(workAndRead()));
        // Replaces the good list behind the back of the suite, so save() has to look at the key as
        // it is at that moment.
        tmp.domain->setData(key, list({deleted}));
        QVERIFY(suite.save(workAndRead()));
        QCOMPARE(tmp.domain->stringForKey(key + u".bak"_qs), std::optional(u"not data"_qs));
        QCOMPARE(tmp.domain->dataForKey(key + u".bak.1"_qs), std::optional(list({deleted})));
        QVERIFY(suite.save(workAndRead())); // complete now: nothing more kept
        QVERIFY(!tmp.domain->object(key + u".bak.2"_qs).isValid());
    }

    // A file that exists but cannot be read may hold good data, so get() falls back to the default
    // while saving is refused.
    void unreadableFileIsNeverOverwritten()
    {
        if (::geteuid() == 0)
            QSKIP("file modes do not stop the superuser");
        TemporaryDefaults tmp;
        const QString folder = tmp.dir.path();
        const QString path = folder + u"/Projects.json"_qs;
        writeFile(path, list({work}));
        QFile::setPermissions(path, QFileDevice::WriteOwner);
        ProjectListDiskStorage file(folder);
        QCOMPARE(file.get(), DEFAULT_PROJECT());
        // Has to come before the call that warns; the test also fails if the warning does not
        // appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"cannot read the present file"_qs));
        QVERIFY(!file.saveAndWrite(DEFAULT_PROJECT()).result()); // reported, and nothing written
        // Read access is given back first, as readFile() would otherwise return an empty array.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(readFile(path), list({work}));
    }

    // Searches the raw bytes, because saving and reading back would succeed under any key name
    // used on both sides.
    void categoryJsonUsesSnakeCaseColour()
    {
        TemporaryDefaults tmp;
        ProjectListSuiteRepository suite(u"KairuProjects"_qs, tmp.domain);
        QVERIFY(suite.save(workAndRead()));
        const QByteArray data = *tmp.domain->dataForKey(u"KairuProjects"_qs);
        QVERIFY(data.contains("\"hex_color\":\"three\""));
        QVERIFY(!data.contains("hexColor"));
    }

    // The "$unknown" entry is replaced in its place by a default project and none of its own
    // fields survive. A default already in the list is not merged with it, so the result has two
    // and keeps its length of four.
    void normalisesUnknownIds()
    {
        const Project a{u"A"_qs, u"A"_qs, 3.0, ProjectStatus::active, ColorHash::two};
        const Project b{u"B"_qs, u"B"_qs, std::nullopt, ProjectStatus::archived, ColorHash::five};
        const Project unknown{u"$unknown"_qs, u"Lost"_qs, 1.0, ProjectStatus::archived, ColorHash::nine};
        auto storage = std::make_shared<InMemoryRepository<QList<Project>>>(
            QList<Project>{a, unknown, b, Project::makeDefault()}, DEFAULT_PROJECT());
        ProjectRepository repository(storage);
        QCOMPARE(repository.getAllProjects(),
                 (QList<Project>{a, Project::makeDefault(), b, Project::makeDefault()}));
        QCOMPARE(repository.getProjectById(QString()), std::optional(Project::makeDefault()));
        QCOMPARE(repository.getProjectById(u"$unknown"_qs), std::nullopt);
        QCOMPARE(repository.getProjectById(u"C"_qs), std::nullopt);
    }

    // b has order 9 and c has order 1, yet b stays first: these two classes drop archived projects
    // but do not sort, unlike ProjectService.
    void activeProjectsKeepStoredOrder()
    {
        const Project a{u"A"_qs, u"A"_qs, 0.0, ProjectStatus::archived, ColorHash::one};
        const Project b{u"B"_qs, u"B"_qs, 9.0, ProjectStatus::active, ColorHash::one};
        const Project c{u"C"_qs, u"C"_qs, 1.0, ProjectStatus::active, ColorHash::one};
        auto storage =
            std::make_shared<InMemoryRepository<QList<Project>>>(QList<Project>{a, b, c}, QList<Project>{});
        QCOMPARE(ProjectRepository(storage).getAllActiveProjects(), (QList<Project>{b, c}));
        AppGroupProjectService service(storage);
        QCOMPARE(service.activeProjects(), (QList<Project>{b, c}));
    }

    void appGroupServiceBeforeAnyCopy()
    {
        TemporaryDefaults tmp;
        // A service built without arguments and the static loadProjects() read through what is set
        // on AppGroup, so both settings come first.
        AppGroup::setGroupUserDefault(tmp.domain);
        AppGroup::setProjectsRepository(
            std::make_shared<ProjectListSuiteRepository>(u"KairuProjects"_qs, tmp.domain));
        AppGroupProjectService service;
        QVERIFY(service.projects().isEmpty());
        QVERIFY(service.getActiveProjects(6).isEmpty());
        QCOMPARE(service.getProjectFromProjectIdFallbackToActiveIfNotExists(u"W"_qs), Project::makeDefault());
        // The default returned by the fallback above is made for that call and is not part of the
        // list, so a search by its title finds nothing.
        QCOMPARE(service.getProjectFromProjectName(u"General"_qs), std::nullopt);
        QVERIFY(AppGroupProjectService::loadProjects().isEmpty());

        tmp.domain->setData(u"KairuProjects"_qs, list({work, deleted, readJson}));
        QCOMPARE(AppGroupProjectService::loadProjects(), workAndRead());
        AppGroupProjectService later;
        QCOMPARE(later.getProjectFromProjectName(u" WORK "_qs), std::optional(workAndRead()[0]));
        QCOMPARE(service.projects(), QList<Project>{}); // a service keeps the list of its moment
    }

    void aFailedCategoryWriteShowsAnErrorToast_data();
    void aFailedCategoryWriteShowsAnErrorToast();

    // The id of the stored default finds the renamed entry, but an unknown id gives a newly made
    // default titled General, even though the list holds one called Inbox.
    void appGroupFallbackIsAlwaysGeneral()
    {
        Project renamedDefault = Project::makeDefault();
        renamedDefault.title = u"Inbox"_qs;
        auto storage = std::make_shared<InMemoryRepository<QList<Project>>>(QList<Project>{renamedDefault},
                                                                            QList<Project>{});
        AppGroupProjectService service(storage);
        QCOMPARE(service.getProjectFromProjectIdFallbackToActiveIfNotExists(QString()), renamedDefault);
        QCOMPARE(service.getProjectFromProjectIdFallbackToActiveIfNotExists(u"x"_qs).title, u"General"_qs);
    }
};

// The category service hears of a category file the disk does not take and shows an error toast; the list
// stays as changed, the file keeps the last list it took whole, and gets the new one once the disk takes it.
void TestProjectStores::aFailedCategoryWriteShowsAnErrorToast_data()
{
    QTest::addColumn<privatefile::Step>("step");
    // Whichever of these steps fails, the file in place must still hold the previous list.
    for (privatefile::Step step : {privatefile::Step::createTemporary, privatefile::Step::write,
                                   privatefile::Step::sync, privatefile::Step::rename})
        QTest::newRow(qPrintable(privatefile::toString(step))) << step;
}

void TestProjectStores::aFailedCategoryWriteShowsAnErrorToast()
{
    QFETCH(privatefile::Step, step);
    TemporaryDefaults tmp;
    ManualClock clock;
    ManualScheduler scheduler{clock};
    const QString folder = tmp.dir.filePath(u"Default"_qs);
    auto storage = std::make_shared<ProjectListDiskStorage>(folder);
    RecordingToastManager toasts;
    // Building the service already saves a list to the storage. The two nullptr arguments leave
    // out the widget reloader and the shortcuts updater; toasts is declared earlier and so
    // outlives the service.
    ProjectService service(
        std::make_shared<ProjectRepository>(storage),
        std::make_shared<InMemoryRepository<QList<Project>>>(QList<Project>{}, QList<Project>{}),
        std::make_shared<InMemoryRepository<QString>>(QString(), QString()), scheduler, tmp.domain, nullptr,
        nullptr, &toasts);
    // Gets the starting list onto the disk before any fault is set; the check of the old file
    // contents further down depends on it.
    QVERIFY(storage->flush());
    // Returning a text makes that step fail with it, and nullopt lets the step go on.
    storage->file().setFaultHook([step](privatefile::Step at) -> std::optional<QString> {
        return at == step ? std::optional(u"injected: disk full"_qs) : std::nullopt;
    });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"injected: disk full"_qs));

    service.setProjects(workAndRead());
    // Skips the usual wait, as the manual clock is not advanced in this test.
    service.invalidateNow();
    // The failure is reported asynchronously, so this keeps processing events until the toast
    // arrives or the time runs out.
    QTRY_COMPARE(toasts.messages().size(), 1);
    QCOMPARE(toasts.messages().first().message.arguments(), QStringList{u"injected: disk full"_qs});
    QCOMPARE(service.projects(), workAndRead());
    QCOMPARE(storage->get(), workAndRead());
    const QString path = folder + u"/Projects.json"_qs;
    QCOMPARE(decodeProjectList(readFile(path)).projects, DEFAULT_PROJECT());

    // With the hook removed, flush() alone writes the list still waiting in the storage, without
    // another save, and the success adds no second toast.
    storage->file().setFaultHook({});
    QVERIFY(storage->flush());
    QCOMPARE(decodeProjectList(readFile(path)).projects, workAndRead());
    QCOMPARE(toasts.messages().size(), 1);
}

QTEST_GUILESS_MAIN(TestProjectStores)
#include "test_project_stores.moc"
