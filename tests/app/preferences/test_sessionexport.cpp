// The export from a real store in a temporary folder to a file picked in a stand-in save dialog: what is
// selected and filtered, what the dialog is asked, and that a cancel writes nothing and a failed write is
// reported with the old file left as it was.
#include "app/settings/AppStateFixture.h"

#include "app/design/types/ToastManagable.h"
#include "app/preferences/SessionExporter.h"
#include "app/settings/Defaults.h"
#include "app/store/BackgroundSessionTaskCoreDataRepository.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/DataController.h"
#include "app/store/ProjectService.h"
#include "platform/objectstore/Context.h"

#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// Answers every request with `answer` on the next turn, as a dialog would, and notes the requests and how
// many answers the exporter has finished with.
class StandInSavePanel final : public SavePanelPresentable
{
public:
    // The answer is copied when the request comes in, so a test has to set `answer` before it
    // starts the export. The completion never runs inside this call, only on a later turn of the
    // event loop.
    void present(const SavePanelRequest& request, Completion completion) override
    {
        requests.append(request);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, completion, answer = answer] {
                // The count goes up only after the completion has returned, which is what lets
                // run() take a higher count as an answer already handled.
                completion(answer);
                ++answered;
            },
            Qt::QueuedConnection);
    }
    // An expected value holding an empty optional stands for a cancel, so a test that leaves this
    // field alone gets a cancelled dialog. A path means a file was chosen, and an unexpected
    // string carries the reason why the place can't be used.
    SavePanelAnswer answer = std::optional<QString>();
    QList<SavePanelRequest> requests;
    int answered = 0;
};

QDateTime at(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// The marker keeps a file that can't be opened apart from an empty one. names() turns it into an
// empty list, since it drops the first line, so a file not written yet just fails the comparison
// until a retry finds it.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Members are built in the order they are declared and destroyed in reverse, so their order
// matters: the folder comes before the store that keeps its files there, and the exporter comes
// last, so it goes away while the services it was given still exist.
struct ExportFixture
{
    explicit ExportFixture(ExportFileWriter fileWriter = ExportFileWriter())
    {
        store.integrityChecked().waitForFinished();
        BaseSessionTaskCoreDataRepository writer_(store.context(), app.clock);
        const auto add = [&](const char* id, const char* start, const char* end, SessionTaskType type,
                             const char* category) {
            (void)writer_.add(SessionTaskStruct{QString::fromLatin1(id),
                                                QString::fromLatin1(id),
                                                QString(),
                                                at(start),
                                                at(end),
                                                type,
                                                QString::fromLatin1(category),
                                                {}},
                              u"1"_qs);
        };
        // Project B owns both a focus session and a break, which lets a test see that hiding B
        // drops one and keeps the other. The end of `early` and the start of `late` are the exact
        // bounds used by the range test.
        add("early", "2024-03-01T08:00:00Z", "2024-03-01T08:25:00Z", SessionTaskType::fullFocus, "A");
        add("hidden", "2024-03-01T09:00:00Z", "2024-03-01T09:25:00Z", SessionTaskType::fullFocus, "B");
        add("break", "2024-03-01T10:00:00Z", "2024-03-01T10:05:00Z", SessionTaskType::rest, "B");
        add("late", "2024-03-02T08:00:00Z", "2024-03-02T08:25:00Z", SessionTaskType::fullFocus, "A");
        (void)store.context().save();
        app.make();
        projects = generateMockProjectService(
            app.scheduler, Defaults::standard(),
            {Project{u"A"_qs, u"Alpha"_qs, 0, ProjectStatus::active, ColorHash::one},
             Project{u"B"_qs, u"Beta"_qs, 1, ProjectStatus::active, ColorHash::two}});
        // The filter is passed as a function that reads the field at each call, so a test can
        // change `filter` after the fixture is built. The function holds `this`, so the fixture
        // must not move afterwards.
        exporter = std::make_unique<SessionExporter>(SessionExporter::Services{
            sessions, *projects, [this] { return filter; }, panel, toasts, std::move(fileWriter)});
    }

    // Runs an export and waits until the dialog was answered and the export has ended (the file written on
    // the dialog's answer), or the export failed before asking.
    void run(std::optional<QDateTime> start, std::optional<QDateTime> end, ExportType type)
    {
        const int before = panel.answered;
        exporter->exportTo(start, end, type);
        // The retry loop runs the event loop, without which the queued answer would not be
        // delivered. A timeout marks the test failed but leaves only this function. A toast from
        // an earlier run would end the wait at once; each test here runs one export per fixture.
        QTRY_VERIFY_WITH_TIMEOUT(panel.answered > before || !toasts.messages().isEmpty(), 20'000);
    }

    QTemporaryDir dir;
    DataController store{dir.filePath(u"Kairu.sqlite"_qs), dir.filePath(u"old/Kairu.sqlite"_qs)};
    AppStateFixture app{at("2024-03-05T00:00:00Z")};
    BackgroundSessionTaskCoreDataRepository sessions{store.backgroundContext(), app.clock};
    std::unique_ptr<ProjectService> projects;
    AnalyticsFilter filter;
    StandInSavePanel panel;
    RecordingToastManager toasts;
    std::unique_ptr<SessionExporter> exporter;
};

// The names in the CSV's first column, in order.
QStringList names(const QByteArray& csv)
{
    // Splitting at newlines and commas works only because the fixture's names hold neither, nor
    // quotes, and its notes are empty. The first line dropped is the header.
    QStringList lines = QString::fromUtf8(csv).split(u'\n', Qt::SkipEmptyParts);
    lines.removeFirst();
    QStringList out;
    for (const QString& line : lines)
        out << line.section(u',', 0, 0).remove(u'"');
    return out;
}

} // namespace

class TestSessionExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qputenv("TZ", "UTC"); }
    void exportsTheSelectionToTheChosenFile_data();
    void exportsTheSelectionToTheChosenFile();
    void aCancelWritesNothing();
    void aFailedWriteIsReportedAndKeepsTheOldFile();
    void anUnusablePlaceIsReportedAndWritesNothing();
};

void TestSessionExport::exportsTheSelectionToTheChosenFile_data()
{
    QTest::addColumn<std::optional<QDateTime>>("start");
    QTest::addColumn<std::optional<QDateTime>>("end");
    QTest::addColumn<QStringList>("hiddenCategories");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("proposedName");

    const std::optional<QDateTime> none;
    QTest::newRow("everything, newest first")
        << none << none << QStringList() << QStringList{u"late"_qs, u"break"_qs, u"hidden"_qs, u"early"_qs}
        << u"Kairu.csv"_qs;
    // Both bounds only touch a session: 08:25 is when `early` ends and 08:00 the next day is when
    // `late` starts, and both are still exported. The name ends in the day before the end bound,
    // so an end of 2 March gives 2024_03_01 even at 08:00.
    QTest::newRow("the first day, touching its ends")
        << std::optional(at("2024-03-01T08:25:00Z")) << std::optional(at("2024-03-02T08:00:00Z"))
        << QStringList() << QStringList{u"late"_qs, u"break"_qs, u"hidden"_qs, u"early"_qs}
        << u"Kairu_2024_03_01_2024_03_01.csv"_qs;
    QTest::newRow("a hidden category keeps its break")
        << none << none << QStringList{u"B"_qs} << QStringList{u"late"_qs, u"break"_qs, u"early"_qs}
        << u"Kairu.csv"_qs;
    // Breaks are hidden by a key of their own in the same set as the project ids, so the break
    // goes while B's focus session stays.
    QTest::newRow("breaks hidden") << none << none << QStringList{REST_KEY}
                                   << QStringList{u"late"_qs, u"hidden"_qs, u"early"_qs} << u"Kairu.csv"_qs;
}

void TestSessionExport::exportsTheSelectionToTheChosenFile()
{
    QFETCH(std::optional<QDateTime>, start);
    QFETCH(std::optional<QDateTime>, end);
    QFETCH(QStringList, hiddenCategories);
    QFETCH(QStringList, names);
    QFETCH(QString, proposedName);

    ExportFixture f;
    f.filter.projectIdsToHide = QSet<QString>(hiddenCategories.begin(), hiddenCategories.end());
    const QString path = f.dir.filePath(u"export.csv"_qs);
    f.panel.answer = path;
    f.run(start, end, ExportType::CSV);

    QCOMPARE(f.panel.requests.size(), 1);
    QCOMPARE(f.panel.requests.first(),
             (SavePanelRequest{u"Save Exported Sessions"_qs, u"Save"_qs, proposedName}));
    // The `::` picks the helper function, which the fetched column of the same name hides here.
    QTRY_COMPARE(::names(contents(path)), names);
    QVERIFY(f.toasts.messages().isEmpty());
}

void TestSessionExport::aCancelWritesNothing()
{
    ExportFixture f;
    f.run(std::nullopt, std::nullopt, ExportType::JSON);
    QCOMPARE(f.panel.requests.size(), 1);
    QCOMPARE(f.panel.requests.first().proposedName, u"Kairu.json"_qs);
    QCOMPARE(QDir(f.dir.path()).entryList({u"*.json"_qs}, QDir::Files), QStringList());
    QVERIFY(f.toasts.messages().isEmpty());
}

void TestSessionExport::aFailedWriteIsReportedAndKeepsTheOldFile()
{
    // Half the bytes reach the device before the failure, so the test covers a write that broke
    // off midway and not only one that never began.
    ExportFixture f(ExportFileWriter([](QIODevice& device, QByteArrayView bytes) -> qint64 {
        device.write(bytes.data(), bytes.size() / 2);
        return -1; // the disk is full
    }));
    const QString path = f.dir.filePath(u"export.json"_qs);
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    f.panel.answer = path;
    f.run(std::nullopt, std::nullopt, ExportType::JSON);

    QTRY_COMPARE(f.toasts.messages().size(), 1);
    const ToastMessage& toast = f.toasts.messages().first();
    QCOMPARE(toast.title, std::optional(DisplayText(u"$export_failed"_qs)));
    QVERIFY(toast.message.isVerbatim());
    QVERIFY(!toast.message.text().isEmpty());
    QCOMPARE(contents(path), QByteArray("old"));
}

void TestSessionExport::anUnusablePlaceIsReportedAndWritesNothing()
{
    ExportFixture f;
    const QString reason = u"The chosen place is not a file on this computer, so nothing was written."_qs;
    f.panel.answer = tl::make_unexpected(reason);
    f.run(std::nullopt, std::nullopt, ExportType::CSV);

    QCOMPARE(f.toasts.messages().size(), 1);
    QCOMPARE(f.toasts.messages().first().title, std::optional(DisplayText(u"$export_failed"_qs)));
    QCOMPARE(f.toasts.messages().first().message, DisplayText::verbatim(reason));
    QCOMPARE(QDir(f.dir.path()).entryList({u"*.csv"_qs}, QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TestSessionExport)
#include "test_sessionexport.moc"
