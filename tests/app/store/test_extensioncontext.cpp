// The shared data as the widget process reads it: this test writes as the app does (its store and its suite
// in the app group that the build settings name) and starts itself again as the extension, which finds the
// same container from the same build settings and reads it through the read-only stack.
#include "SessionStoreFixture.h"

#include "app/store/AppGroup.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/DataController.h"
#include "app/store/ExtensionContext.h"
#include "app/store/ReadOnlyDataController.h"
#include "platform/defaults/UserDefaults.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// Both processes set their ManualClock to this instant, so neither side depends on the real time.
const QDateTime kNow = QDateTime::fromString(QStringLiteral("2026-03-11T12:00:00Z"), Qt::ISODate);

// The extension's side: what it reads, and whether its writes were refused, on one line.
int runExtension()
{
    ExtensionContext& extension = ExtensionContext::shared();
    ManualClock clock(kNow);
    const int projects = int(AppGroup::projectsRepository()->get().size());
    // Without a context the count is -1, which cannot be mistaken for the 0 of an empty store.
    const int sessions =
        extension.context()
            ? int(BaseSessionTaskCoreDataRepository(*extension.context(), clock).getAll().size())
            : -1;
    const bool suiteRefused =
        !extension.suite()->setString(QStringLiteral("RunningSession"), QStringLiteral("x"));
    // Stays true when there is no context to write through. The -1 above still makes the line
    // differ from the expected one, so a store that did not open cannot pass for one that refused.
    bool storeRefused = true;
    if (extension.context()) {
        BaseSessionTaskCoreDataRepository repo(*extension.context(), clock);
        storeRefused =
            !repo.add(sessionTask(QStringLiteral("w"), "2026-03-11T09:00:00Z", "2026-03-11T09:10:00Z"),
                      QStringLiteral("1"));
    }
    // The parent compares both lines word for word: the container path, then the counts. The two
    // flags stand side by side, suite first, so "refused=11" means both writes were refused and
    // "refused=10" that the store took its write.
    QTextStream(stdout) << extension.containerFolder() << u'\n'
                        << QStringLiteral("projects=%1 sessions=%2 refused=%3%4")
                               .arg(projects)
                               .arg(sessions)
                               .arg(int(suiteRefused))
                               .arg(int(storeRefused))
                        << u'\n';
    return 0;
}

// An unreadable file gives an empty array, which equals no 32-byte digest.
QByteArray digestOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Gives paths relative to the folder: its own files first, then those of each subfolder by
// recursion, as "sub/file". Both listings are sorted by name, so an unchanged folder gives an
// equal list each time.
QStringList storedFiles(const QString& folder)
{
    QStringList files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        // SQLite's shared-memory index of a WAL store, which any reader maps.
        if (!info.fileName().endsWith(QLatin1String("-shm")))
            files.append(info.fileName());
    }
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        for (const QString& inner : storedFiles(info.filePath()))
            files.append(info.fileName() + u'/' + inner);
    return files;
}

} // namespace

class TestExtensionContext : public QObject
{
    Q_OBJECT

private:
    // Runs this same executable with the argument that main() turns into runExtension(). A child
    // that does not finish within a minute or exits with another code than 0 gives an empty list,
    // which fails the caller's comparison, and its error output goes to the test log.
    QStringList runExtensionProcess()
    {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--extension")});
        if (!child.waitForFinished(60'000) || child.exitCode() != 0) {
            qWarning().noquote() << child.readAllStandardError();
            return {};
        }
        // The output ends in a newline; skipping empty parts leaves exactly the two lines.
        return QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

private Q_SLOTS:
    void anotherProcessReadsWhatTheAppWroteAndChangesNothing()
    {
        // The app's side, in the container its build settings name.
        const QString container = AppGroup::groupURL();
        auto store = ObjectStore::open(DataController::appGroupURL(), kairuStoreSchema());
        QVERIFY(store);
        Context context(*store);
        ManualClock clock(kNow);
        BaseSessionTaskCoreDataRepository repo(context, clock);
        QVERIFY(repo.add(sessionTask(QStringLiteral("a"), "2026-03-11T08:00:00Z", "2026-03-11T08:25:00Z"),
                         QStringLiteral("1")));
        QVERIFY(repo.add(sessionTask(QStringLiteral("b"), "2026-03-11T09:00:00Z", "2026-03-11T09:25:00Z"),
                         QStringLiteral("1")));
        QVERIFY(context.save());
        Project work;
        work.id = QStringLiteral("P1");
        work.title = QStringLiteral("Work");
        QVERIFY(AppGroup::projectsRepository()->save({work}));
        QVERIFY(AppGroup::groupUserDefault()->flush());

        // Taken after the save and the flush, so the app's own writes are already in the files and
        // a later difference comes from the time the child ran.
        const QStringList filesBefore = storedFiles(container);
        const QByteArray storeBefore = digestOf(DataController::appGroupURL());
        const QByteArray suiteBefore = digestOf(AppGroup::groupUserDefault()->filePath());

        const QStringList lines = runExtensionProcess();
        // One project is P1, two sessions are a and b.
        QCOMPARE(lines, (QStringList{container, QStringLiteral("projects=1 sessions=2 refused=11")}));
        QCOMPARE(storedFiles(container), filesBefore);
        QCOMPARE(digestOf(DataController::appGroupURL()), storeBefore);
        QCOMPARE(digestOf(AppGroup::groupUserDefault()->filePath()), suiteBefore);
    }
};

int main(int argc, char** argv)
{
    // Decided before QTest sees the arguments, because "--extension" is not one of its options.
    if (argc == 2 && qstrcmp(argv[1], "--extension") == 0) {
        QCoreApplication app(argc, argv);
        return runExtension();
    }
    QCoreApplication app(argc, argv);
    TestExtensionContext test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_extensioncontext.moc"
