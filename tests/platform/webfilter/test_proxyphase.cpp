#include "platform/webfilter/GnomeProxySettings.h"
#include "platform/webfilter/KdeProxySettings.h"
#include "platform/webfilter/ProxyPhase.h"
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <iostream>

using namespace kairu;
using Values = DesktopProxySettings::Values;

namespace {

const QByteArray page = "<p>Blocked</p>";

std::unique_ptr<DesktopProxySettings>
settingsOf(const QString& desktop, QDBusConnection bus = QDBusConnection(QStringLiteral("none")))
{
    if (desktop == u"gnome")
        return std::make_unique<GnomeProxySettings>();
    return std::make_unique<KdeProxySettings>(std::move(bus));
}

// The user's values as a desktop's own settings tool would leave them.
Values userValues(const QString& desktop, const QString& mode, const QString& url)
{
    if (desktop == u"gnome")
        return {{QStringLiteral("mode"), mode}, {QStringLiteral("autoconfig-url"), url}};
    const QString type = mode == u"none"   ? QStringLiteral("0")
                         : mode == u"auto" ? QStringLiteral("2")
                                           : QStringLiteral("1");
    return {{QStringLiteral("ProxyType"), type}, {QStringLiteral("Proxy Config Script"), url}};
}

QString modeKey(const QString& desktop)
{
    return desktop == u"gnome" ? QStringLiteral("mode") : QStringLiteral("ProxyType");
}

QString urlKey(const QString& desktop)
{
    return desktop == u"gnome" ? QStringLiteral("autoconfig-url") : QStringLiteral("Proxy Config Script");
}

// gsettings behind a stand-in that counts its runs and fails, hangs or answers success without doing anything
// at the run a plan names: a settings daemon that times out, a session bus that goes away.
class FlakySettingsProgram
{
public:
    FlakySettingsProgram()
    {
        QFile script(path());
        if (!script.open(QIODevice::WriteOnly))
            qFatal("cannot write the stand-in settings program");
        script.write("#!/bin/sh\n"
                     "dir=$(dirname \"$0\")\n"
                     "n=$(( $(cat \"$dir/count\" 2>/dev/null || echo 0) + 1 ))\n"
                     "echo $n > \"$dir/count\"\n"
                     "case \"$(cat \"$dir/plan\" 2>/dev/null)\" in\n"
                     "\"$n fail\") echo 'stand-in failure' >&2; exit 1;;\n"
                     "\"$n hang\") exec sleep 600;;\n"
                     "\"$n ignore\") exit 0;;\n"
                     "always) echo 'stand-in failure' >&2; exit 1;;\n"
                     "esac\n"
                     "exec gsettings \"$@\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString path() const { return m_dir.filePath(QStringLiteral("gsettings-stand-in")); }
    // The `step`-th run from now does `fault`; 0: none.
    void plan(int step, const QString& fault)
    {
        write(QStringLiteral("count"), "0");
        write(QStringLiteral("plan"), QStringLiteral("%1 %2").arg(step).arg(fault).toUtf8());
    }
    // Every run from now fails.
    void failAlways() { write(QStringLiteral("plan"), "always"); }
    std::unique_ptr<DesktopProxySettings> settings() const
    {
        // Short enough that a hung run costs the test little, long enough for a loaded machine.
        return std::make_unique<GnomeProxySettings>(path(), std::chrono::seconds(5));
    }

private:
    void write(const QString& name, const QByteArray& content)
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write the stand-in's plan");
    }
    QTemporaryDir m_dir;
};

// The PAC file a restore file names.
QString pacOfRecord(const QString& restoreFile)
{
    QFile file(restoreFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("pac")).toString();
}

// Run as a helper process: a phase started and held until the process is killed.
int holdPhase(const QString& desktop, const QString& folder)
{
    ProxyPhase phase(settingsOf(desktop), folder);
    const QString reason =
        phase.apply(HostRules::fromList(HostRules::Mode::deny, QStringLiteral("a.example")), page);
    std::cout << (reason.isEmpty() ? "ready" : qPrintable(reason)) << std::endl;
    for (;;)
        QThread::sleep(10);
}

} // namespace

// KIO's programs as they listen for the notice that their configuration changed.
class NoticeCounter : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void count(const QString&) { ++count_; }

public:
    int count_ = 0;
};

class TestProxyPhase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Never the user's: the test's own XDG folders hold both desktops' settings.
        QVERIFY(qEnvironmentVariable("XDG_CONFIG_HOME").contains(u"kairu-test"));
        QCOMPARE(qgetenv("GSETTINGS_BACKEND"), QByteArray("keyfile"));
        if (GnomeProxySettings().unavailableReason() != QString())
            QSKIP("gsettings and gsettings-desktop-schemas are not installed (scripts/install-deps.sh "
                  "installs them)");
    }

    void desktops_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::newRow("gnome") << "gnome";
        QTest::newRow("kde") << "kde";
    }

    // A phase points the setting at its PAC file and the proxy; its end puts back what the user had, here an
    // autoconfig address of their own kept while the mode was "none".
    void setAndRestored_data() { desktops_data(); }
    void setAndRestored()
    {
        QFETCH(QString, desktop);
        auto settings = settingsOf(desktop);
        const Values before =
            userValues(desktop, QStringLiteral("none"), QStringLiteral("http://wpad.lan/own.pac"));
        QVERIFY(settings->write(before));
        QTemporaryDir folder;
        ProxyPhase phase(settingsOf(desktop), folder.path());
        QCOMPARE(phase.apply(HostRules::fromList(HostRules::Mode::deny, QStringLiteral("a.example")), page),
                 QString());
        const Values during = *settings->read();
        QCOMPARE(during.value(urlKey(desktop)), QUrl::fromLocalFile(phase.pacFile()).toString());
        QCOMPARE(during.value(modeKey(desktop)),
                 desktop == u"gnome" ? QStringLiteral("auto") : QStringLiteral("2"));
        QFile pac(phase.pacFile());
        QVERIFY(pac.open(QIODevice::ReadOnly));
        QVERIFY(pac.readAll().contains(
            QByteArray("PROXY 127.0.0.1:" + QByteArray::number(phase.port()) + "; DIRECT")));
        QCOMPARE(pac.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        QCOMPARE(QFile(phase.restoreFile()).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());

        // New rules: a new file name, so browsers read it again; the old one goes.
        const QString first = phase.pacFile();
        QCOMPARE(phase.apply(HostRules::fromList(HostRules::Mode::deny, QStringLiteral("b.example")), page),
                 QString());
        QVERIFY(phase.pacFile() != first);
        QVERIFY(!QFile::exists(first));
        QCOMPARE(settings->read()->value(urlKey(desktop)), QUrl::fromLocalFile(phase.pacFile()).toString());

        const QString last = phase.pacFile();
        phase.end();
        QCOMPARE(*settings->read(), before);
        QVERIFY(!QFile::exists(last));
        QVERIFY(!QFile::exists(phase.restoreFile()));
        QVERIFY(!phase.isActive());
    }

    // The user changes the setting during a phase: their change stays.
    void userChangeKept_data() { desktops_data(); }
    void userChangeKept()
    {
        QFETCH(QString, desktop);
        auto settings = settingsOf(desktop);
        QVERIFY(settings->write(userValues(desktop, QStringLiteral("none"), QString())));
        QTemporaryDir folder;
        ProxyPhase phase(settingsOf(desktop), folder.path());
        QCOMPARE(phase.apply(HostRules::fromList(HostRules::Mode::allow, QString()), page), QString());
        Values changed = *settings->read();
        changed.insert(urlKey(desktop), QStringLiteral("http://proxy.lan/mine.pac"));
        QVERIFY(settings->write(changed));
        phase.end();
        const Values after = *settings->read();
        QCOMPARE(after.value(urlKey(desktop)), QStringLiteral("http://proxy.lan/mine.pac"));
        // The mode was still ours: it goes back.
        QCOMPARE(after.value(modeKey(desktop)),
                 userValues(desktop, QStringLiteral("none"), {}).value(modeKey(desktop)));
    }

    // A proxy the user set is never replaced: no phase, a reason, nothing written.
    void manualProxyRefused_data() { desktops_data(); }
    void manualProxyRefused()
    {
        QFETCH(QString, desktop);
        auto settings = settingsOf(desktop);
        const Values manual = userValues(desktop, QStringLiteral("manual"), QString());
        QVERIFY(settings->write(manual));
        QTemporaryDir folder;
        ProxyPhase phase(settingsOf(desktop), folder.path());
        QVERIFY(!phase.unavailableReason().isEmpty());
        QVERIFY(!phase.apply(HostRules::fromList(HostRules::Mode::deny, QStringLiteral("a.example")), page)
                     .isEmpty());
        QVERIFY(!phase.isActive());
        QCOMPARE(*settings->read(), manual);
        QVERIFY(QDir(folder.path()).isEmpty());
        QVERIFY(settings->write(userValues(desktop, QStringLiteral("none"), QString())));
    }

    // A run killed in a phase leaves the setting pointed at its file; the next start puts it back and removes
    // the files.
    void killedRunRestoredAtNextStart_data() { desktops_data(); }
    void killedRunRestoredAtNextStart()
    {
        QFETCH(QString, desktop);
        auto settings = settingsOf(desktop);
        const Values before = userValues(desktop, QStringLiteral("none"), QString());
        QVERIFY(settings->write(before));
        QTemporaryDir folder;
        QProcess helper;
        helper.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--hold-phase"), desktop, folder.path()});
        QVERIFY(helper.waitForReadyRead(20'000));
        QCOMPARE(helper.readLine().trimmed(), QByteArray("ready"));
        helper.kill(); // SIGKILL: nothing of the helper's runs after this
        QVERIFY(helper.waitForFinished());
        const QString pacUrl = settings->read()->value(urlKey(desktop));
        QVERIFY(pacUrl.startsWith(u"file://"));
        QVERIFY(QFile::exists(QUrl(pacUrl).toLocalFile()));

        ProxyPhase next(settingsOf(desktop), folder.path());
        next.restoreLeftOver();
        QCOMPARE(*settings->read(), before);
        QVERIFY(!QFile::exists(QUrl(pacUrl).toLocalFile()));
        QVERIFY(!QFile::exists(next.restoreFile()));
    }

    // The settings program fails, hangs or pretends at one step of putting the user's values back, at a
    // phase's end, at quit or at the start after a crash: the restore file (and the PAC file the setting may
    // still name) stays, the status says so, and the next chance puts the values back and only then removes
    // them.
    void restoreRetriedUntilTheValuesAreBack_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("fault");
        // The steps: read mode and address, write address and mode, read both back.
        for (const QString& when : {QStringLiteral("end"), QStringLiteral("quit"), QStringLiteral("crash")})
            for (int step = 1; step <= 6; ++step)
                QTest::addRow("%s, run %d fails", qPrintable(when), step) << when << step << "fail";
        for (int step = 1; step <= 6; ++step)
            QTest::addRow("end, run %d hangs", step) << "end" << step << "hang";
        for (int step : {3, 4})
            QTest::addRow("end, run %d answers success and writes nothing", step)
                << "end" << step << "ignore";
    }
    void restoreRetriedUntilTheValuesAreBack()
    {
        QFETCH(QString, when);
        QFETCH(int, step);
        QFETCH(QString, fault);
        GnomeProxySettings plain;
        const Values before = userValues(QStringLiteral("gnome"), QStringLiteral("none"),
                                         QStringLiteral("http://wpad.lan/own.pac"));
        QVERIFY(plain.write(before));
        QTemporaryDir folder;
        FlakySettingsProgram program;
        const HostRules rules = HostRules::fromList(HostRules::Mode::deny, QStringLiteral("a.example"));
        const QString record = folder.filePath(QStringLiteral("website-blocking.json"));

        if (when == u"crash") {
            QProcess helper;
            helper.start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--hold-phase"), QStringLiteral("gnome"), folder.path()});
            QVERIFY(helper.waitForReadyRead(20'000));
            QCOMPARE(helper.readLine().trimmed(), QByteArray("ready"));
            helper.kill();
            QVERIFY(helper.waitForFinished());
            ProxyPhase next(program.settings(), folder.path());
            program.plan(step, fault);
            QVERIFY(!next.restoreLeftOver());
            QVERIFY(next.restorePending());
            QVERIFY(next.unavailableReason().contains(u"could not be put back"));
            program.failAlways(); // this run's quit gets no further
        } else {
            auto phase = std::make_unique<ProxyPhase>(program.settings(), folder.path());
            QCOMPARE(phase->apply(rules, page), QString());
            program.plan(step, fault);
            if (when == u"end") {
                phase->end();
                QVERIFY(phase->restorePending());
                QVERIFY(phase->unavailableReason().contains(u"could not be put back"));
                // A phase asked for meanwhile never writes over the record it would need, nor does this
                // run's quit get further.
                program.failAlways();
                QVERIFY(!phase->apply(rules, page).isEmpty());
                QVERIFY(!phase->isActive());
            }
            phase.reset(); // quit
        }
        QVERIFY(QFile::exists(record));
        const QString pac = pacOfRecord(record);
        QVERIFY(QFile::exists(pac));

        // The next chance, with the program working again: a phase's end, a start, a new phase.
        program.plan(0, {});
        ProxyPhase next(program.settings(), folder.path());
        if (when == u"end") {
            next.end();
        } else if (when == u"quit") {
            QVERIFY(next.restoreLeftOver());
        } else {
            QCOMPARE(next.apply(rules, page), QString());
            QCOMPARE(plain.read()->value(QStringLiteral("autoconfig-url")),
                     QUrl::fromLocalFile(next.pacFile()).toString());
            next.end();
        }
        QCOMPARE(*plain.read(), before);
        QVERIFY(!QFile::exists(record));
        QVERIFY(!QFile::exists(pac));
        QVERIFY(!next.restorePending());
        QCOMPARE(next.unavailableReason(), QString());
        QVERIFY(QDir(folder.path()).isEmpty());
    }

    // KDE's programs hear that kioslaverc changed; the other groups and keys of the file stay as they were.
    void kdeFileKeptAndNoticeSent()
    {
        if (!kairu::test::PrivateBus::available())
            QSKIP("dbus-daemon is not installed (scripts/install-deps.sh installs it)");
        kairu::test::PrivateBus bus;
        QVERIFY(bus.start());
        QDBusConnection listener = bus.connect(QStringLiteral("listener"));
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("kioslaverc"));
        QFile original(file);
        QVERIFY(original.open(QIODevice::WriteOnly));
        original.write("[Proxy Settings]\nNoProxyFor=lan\nProxyType=0\n\n[Cache]\nMaxCacheSize=100\n");
        original.close();
        NoticeCounter notices;
        QVERIFY(listener.connect(
            QString(), QStringLiteral("/KIO/Scheduler"), QStringLiteral("org.kde.KIO.Scheduler"),
            QStringLiteral("reparseSlaveConfiguration"), &notices, SLOT(count(QString))));
        KdeProxySettings settings(bus.connect(QStringLiteral("app")), file);
        QVERIFY(settings.write(settings.pointingAt(QUrl::fromLocalFile(QStringLiteral("/tmp/x y.pac")))));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        QVERIFY2(text.contains("NoProxyFor=lan\n") && text.contains("[Cache]\nMaxCacheSize=100\n"),
                 text.constData());
        QVERIFY(text.contains("ProxyType=2\n"));
        QVERIFY(text.contains("Proxy Config Script=file:///tmp/x%20y.pac\n"));
        QCOMPARE(settings.read()->value(QStringLiteral("Proxy Config Script")),
                 QStringLiteral("file:///tmp/x%20y.pac"));
        QTRY_COMPARE(notices.count_, 1);
    }
};

int main(int argc, char** argv)
{
    qputenv("GSETTINGS_BACKEND", "keyfile");
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--hold-phase") == 0)
        return holdPhase(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestProxyPhase test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_proxyphase.moc"
