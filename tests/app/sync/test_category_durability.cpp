// A category change, made here or received, lasts as soon as it counts: a process stopped right after it
// (killed, terminated, or quitting) finds it again at the next start, and both devices end with it. The
// process is this executable started again in a child mode ("--change-then <folder> <origin> <kind> <how>").
#include "CommitFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

using namespace kairu;
using namespace kairu::test;

namespace {

const QString work = QStringLiteral("W");

Project workCategory()
{
    return CommitFixture::category(work, QStringLiteral("Work"));
}

QString replyPath(const QString& folder)
{
    return folder + QStringLiteral("/reply.json");
}

// The change of `kind` made on `device` as a change of its own; whether it was taken.
bool change(CommitFixture& device, const QString& kind)
{
    if (kind == u"add")
        return device.repository
            .addProject(CommitFixture::category(QStringLiteral("N"), QStringLiteral("New")))
            .has_value();
    if (kind == u"edit") {
        Project edited = workCategory();
        edited.title = QStringLiteral("Deep work");
        return device.repository.updateProject(edited, workCategory()).has_value();
    }
    return device.repository.deleteProject(work).has_value();
}

// Every category as "id title", by id.
QStringList categoriesById(const CommitFixture& device)
{
    QStringList out = device.categories();
    out.sort();
    return out;
}

QStringList expectedAfter(const QString& kind)
{
    if (kind == u"add")
        return {u" General"_qs, u"N New"_qs, u"W Work"_qs};
    if (kind == u"edit")
        return {u" General"_qs, u"W Deep work"_qs};
    return {u" General"_qs};
}

// Both devices start with the default category and "Work", which no event names.
void startWithWork(const QString& folder)
{
    ProjectListDiskStorage storage(folder + QStringLiteral("/categories"));
    QVERIFY(await(storage.saveAndWrite({Project::makeDefault(), workCategory()})));
}

void startWithWork(CommitFixture& device)
{
    device.projectService->setProjects({Project::makeDefault(), workCategory()});
}

// Child mode: the device of `folder` makes the change (or receives the reply waiting in `folder`), says
// "changed", then ends as `how` says; the parent kills it for "SIGKILL" and "SIGTERM".
int changeThen(const QString& folder, const QString& origin, const QString& kind, const QString& how)
{
    CommitFixture device(folder, true);
    await(device.dataController->integrityChecked());
    if (origin == u"local") {
        if (!change(device, kind))
            return 2;
    } else {
        QFile file(replyPath(folder));
        if (!file.open(QIODevice::ReadOnly))
            return 3;
        const auto response = PostResponse::decode(file.readAll());
        if (!response || !await(device.repository.commitRemoteEvents(*response)))
            return 4;
    }
    std::printf("changed\n");
    std::fflush(stdout);
    if (how == u"quit")
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    // Past the quit, nothing of the fixture's destructors may write what the quit did not.
    ::_exit(0);
}

} // namespace

class TestCategoryDurability : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aChangeLastsWhenTheProcessStopsRightAfterIt_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("how");
        for (const char* origin : {"local", "remote"})
            for (const char* kind : {"add", "edit", "delete"})
                for (const char* how : {"SIGKILL", "SIGTERM", "quit"})
                    QTest::addRow("%s %s, %s", origin, kind, how)
                        << QString::fromLatin1(origin) << QString::fromLatin1(kind)
                        << QString::fromLatin1(how);
    }

    void aChangeLastsWhenTheProcessStopsRightAfterIt()
    {
        QFETCH(QString, origin);
        QFETCH(QString, kind);
        QFETCH(QString, how);
        QTemporaryDir here;
        startWithWork(here.path());
        CommitFixture there;
        startWithWork(there);
        if (origin == u"remote") {
            QVERIFY(change(there, kind));
            QList<EventSourceDBDTO> events;
            for (const EventSource& event : there.log())
                events << received(event);
            QFile file(replyPath(here.path()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(*encoder().encode(reply(events)));
        }

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--change-then"_qs, here.path(), origin, kind, how});
        QVERIFY(child.waitForStarted());
        while (!child.canReadLine())
            QVERIFY2(child.waitForReadyRead(120'000), "the child made no change");
        QCOMPARE(child.readLine(), QByteArray("changed\n"));
        if (how == u"SIGKILL")
            child.kill();
        else if (how == u"SIGTERM")
            child.terminate();
        QVERIFY(child.waitForFinished(120'000));
        if (how == u"quit")
            QCOMPARE(child.exitCode(), 0);

        CommitFixture restarted(here.path(), true);
        QVERIFY(await(restarted.repository.applyPendingEvents()));
        QCOMPARE(categoriesById(restarted), expectedAfter(kind));
        if (origin == u"local") {
            QList<EventSourceDBDTO> events;
            for (const EventSource& event : restarted.log())
                events << received(event);
            QVERIFY(await(there.repository.commitRemoteEvents(reply(events))));
        }
        QCOMPARE(categoriesById(there), expectedAfter(kind));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 6 && qstrcmp(argv[1], "--change-then") == 0)
        return changeThen(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                          QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[5]));
    TestCategoryDurability test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_category_durability.moc"
