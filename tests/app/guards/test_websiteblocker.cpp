#include "app/engine/MachineFixture.h"
#include "app/guards/WebsiteBlocker.h"
#include "app/model/Localization.h"
#include "platform/webfilter/GnomeProxySettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// GNOME's settings on the keyfile backend in the test's own XDG_CONFIG_HOME: never the user's.
QString gsetting(const QString& key)
{
    return GnomeProxySettings().read().value_or(DesktopProxySettings::Values()).value(key);
}

} // namespace

// The blocker over GNOME's settings (gsettings on its keyfile backend) on virtual time, and the session
// machine driving it.
class TestWebsiteBlocker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(qEnvironmentVariable("XDG_CONFIG_HOME").contains(u"kairu-test"));
        if (!GnomeProxySettings().unavailableReason().isEmpty())
            QSKIP("gsettings and gsettings-desktop-schemas are not installed (scripts/install-deps.sh "
                  "installs them)");
    }

    void init()
    {
        QVERIFY(GnomeProxySettings().write({{QStringLiteral("mode"), QStringLiteral("none")},
                                            {QStringLiteral("autoconfig-url"), QString()}}));
    }

    // A phase's end: at once, 2 seconds after the delayed clear, or not at all when the next phase's rules
    // come within those 2 seconds (no gap in blocking).
    void phaseEnds_data()
    {
        QTest::addColumn<QString>(
            "steps"); // u: update, c: delayed clear, d: drop at once, 1: a second passes
        QTest::addColumn<bool>("blocking");
        QTest::newRow("update") << "u" << true;
        QTest::newRow("delayed clear, 1 s") << "uc1" << true;
        QTest::newRow("delayed clear, 2 s") << "uc11" << false;
        QTest::newRow("update within the delay") << "uc1u11" << true;
        QTest::newRow("drop at once") << "ud" << false;
        QTest::newRow("drop cancels the delayed clear, update after it") << "ucdu11" << true;
    }
    void phaseEnds()
    {
        QFETCH(QString, steps);
        QFETCH(bool, blocking);
        ManualClock clock(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
        ManualScheduler scheduler(clock);
        QTemporaryDir state;
        WebsiteBlocker blocker([] { return std::make_unique<GnomeProxySettings>(); }, state.path(),
                               scheduler);
        QSignalSpy settled(&blocker, &WebsiteBlocker::settled);
        blocker.start();
        QTRY_COMPARE(settled.size(), 1);
        QCOMPARE(blocker.unavailableReason(), QString());
        for (const QChar step : steps) {
            switch (step.unicode()) {
            case 'u':
                blocker.updateWebBlockerScript({}, QStringLiteral("Write"), QStringLiteral("Work"),
                                               WebsiteBlockerType::DenyList, QStringLiteral("example.com"),
                                               {});
                break;
            case 'c':
                blocker.clearWebsiteBlocker();
                break;
            case 'd':
                blocker.clearWebsiteBlockerScript();
                break;
            case '1':
                scheduler.advance(std::chrono::seconds(1));
                break;
            }
        }
        QCOMPARE(blocker.isBlocking(), blocking);
        // Once the worker has done every step asked of it.
        QTRY_VERIFY(blocker.isSettled());
        QCOMPARE(QDir(state.path()).entryList({QStringLiteral("*.pac")}, QDir::Files).size(),
                 blocking ? 1 : 0);
        QCOMPARE(gsetting(QStringLiteral("mode")),
                 blocking ? QStringLiteral("auto") : QStringLiteral("none"));
        QCOMPARE(blocker.isSupportedBrowser(QStringLiteral("org.mozilla.firefox")), false);
    }

    // Rules that refuse nothing start no phase; a proxy the user set makes the status line say why.
    void nothingToBlockAndAProxyAlreadySet()
    {
        ManualClock clock(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
        ManualScheduler scheduler(clock);
        QTemporaryDir state;
        WebsiteBlocker blocker([] { return std::make_unique<GnomeProxySettings>(); }, state.path(),
                               scheduler);
        blocker.updateWebBlockerScript({}, {}, QStringLiteral("Work"), WebsiteBlockerType::DenyList,
                                       QStringLiteral("\n \n"), {});
        QVERIFY(!blocker.isBlocking());

        QVERIFY(GnomeProxySettings().write({{QStringLiteral("mode"), QStringLiteral("manual")}}));
        QSignalSpy line(&blocker, &WebsiteBlocker::statusLineChanged);
        blocker.updateWebBlockerScript({}, {}, QStringLiteral("Work"), WebsiteBlockerType::AllowList, {}, {});
        QTRY_VERIFY(blocker.isSettled());
        QCOMPARE(line.size(), 1);
        QVERIFY(blocker.unavailableReason().contains(QStringLiteral("A proxy is already set")));
        QVERIFY(blocker.statusLine().contains(blocker.unavailableReason()));
        QCOMPARE(gsetting(QStringLiteral("mode")), QStringLiteral("manual"));
    }

    // An earlier phase's values that could not be put back yet (here KDE's, which a run on KDE puts back):
    // the status line says so, and no phase starts over their record; once nothing of it waits any more, the
    // next phase starts as usual.
    void pendingRestoreShownAndNeverWrittenOver()
    {
        ManualClock clock(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
        ManualScheduler scheduler(clock);
        QTemporaryDir state;
        const QString record = state.filePath(QStringLiteral("website-blocking.json"));
        const auto writeRecord = [&record](const QByteArray& text) {
            QFile file(record);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        const QByteArray kde =
            QByteArray("{'desktop':'kde','saved':{'ProxyType':'0'},'ours':{'ProxyType':'2'},'pac':''}")
                .replace('\'', '"');
        writeRecord(kde);
        WebsiteBlocker blocker([] { return std::make_unique<GnomeProxySettings>(); }, state.path(),
                               scheduler);
        blocker.start();
        QTRY_VERIFY(blocker.isSettled());
        QVERIFY(blocker.restorePending());
        QCOMPARE(blocker.statusLine(), qtTrId("$website_blocker_restore_pending"));

        const auto update = [&blocker] {
            blocker.updateWebBlockerScript({}, QStringLiteral("Write"), QStringLiteral("Work"),
                                           WebsiteBlockerType::DenyList, QStringLiteral("example.com"), {});
        };
        update();
        QTRY_VERIFY(blocker.isSettled());
        QCOMPARE(gsetting(QStringLiteral("mode")), QStringLiteral("none"));
        QFile kept(record);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), kde);
        kept.close();
        blocker.clearWebsiteBlockerScript();
        QTRY_VERIFY(blocker.isSettled());

        // This desktop's values, already back as they were: the next phase clears the record, then starts.
        writeRecord(QByteArray("{'desktop':'gnome','saved':{'mode':'none','autoconfig-url':''},"
                               "'ours':{'mode':'auto','autoconfig-url':'file:///gone.pac'},'pac':''}")
                        .replace('\'', '"'));
        update();
        QTRY_VERIFY(blocker.isSettled());
        QCOMPARE(gsetting(QStringLiteral("mode")), QStringLiteral("auto"));
        QVERIFY(!blocker.restorePending());
        QCOMPARE(blocker.statusLine(), qtTrId("$website_blocker_works_through_proxy"));
        blocker.clearWebsiteBlockerScript();
        QTRY_VERIFY(blocker.isSettled());
        QCOMPARE(gsetting(QStringLiteral("mode")), QStringLiteral("none"));
        QVERIFY(!QFile::exists(record));
    }

    // The refused page names the session: the category, then the intention without its outer blanks.
    void refusalPageLabel_data()
    {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("label");
        QTest::newRow("intention") << "  Write the report \n"
                                   << "Work: Write the report";
        QTest::newRow("no intention") << ""
                                      << "Work";
        QTest::newRow("a dash") << " — "
                                << "Work";
        QTest::newRow("markup escaped") << "<b>x</b>"
                                        << "Work: &lt;b&gt;x&lt;/b&gt;";
    }
    void refusalPageLabel()
    {
        QFETCH(QString, task);
        QFETCH(QString, label);
        const QString page = QString::fromUtf8(WebsiteBlocker::refusalPage(QStringLiteral("Work"), task));
        QVERIFY2(page.contains(u"<h2>" + label + u"</h2>"), qPrintable(page));
    }

    // The session machine over the real blocker, nothing known in front (as on Wayland): a focus with a deny
    // list points the desktop at the PAC file; a break without blocking puts the setting back.
    void engineDrivesTheBlocker()
    {
        QTemporaryDir state;
        MachineFixture f;
        WebsiteBlocker blocker([] { return std::make_unique<GnomeProxySettings>(); }, state.path(),
                               f.app.scheduler);
        f.websiteBlocker = &blocker;
        f.make();
        QVERIFY(!f.workspace.front);
        Profile profile = SettingModelContainer::DEFAULT_PROFILE();
        profile.setting.enableSessionWebsiteBlocker = true;
        profile.setting.sessionWebsiteToDeny = QStringLiteral("news.example\nhttps://video.example/watch");
        f.container->setProfiles({profile});
        f.reach(SessionState::session);
        QVERIFY(blocker.isBlocking());
        QTRY_VERIFY(blocker.isSettled());
        QCOMPARE(gsetting(QStringLiteral("mode")), QStringLiteral("auto"));
        const QString pac = QUrl(gsetting(QStringLiteral("autoconfig-url"))).toLocalFile();
        QFile file(pac);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("var hosts = [\"video.example\"];"));
        QVERIFY(text.contains("var domains = [\"news.example\"];"));

        // The focus runs out (it keeps blocking at its end), then the break starts.
        f.advance(25 * 60 + 1);
        QVERIFY(f.state() == SessionState::session_end);
        QVERIFY(blocker.isBlocking());
        f.m().event(SessionEvent::takeRest({std::nullopt, std::nullopt, true}));
        QVERIFY(f.state() == SessionState::rest);
        f.advance(3);
        QVERIFY(!blocker.isBlocking());
        QTRY_VERIFY(blocker.isSettled());
        QCOMPARE(gsetting(QStringLiteral("mode")), QStringLiteral("none"));
        QVERIFY(!QFile::exists(pac));
    }
};

int main(int argc, char** argv)
{
    qputenv("GSETTINGS_BACKEND", "keyfile");
    QCoreApplication app(argc, argv);
    installTranslations(app);
    TestWebsiteBlocker test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_websiteblocker.moc"
