/*
 * Checks how a bundle identifier maps to an edition and its names, and how single build settings
 * are read, kept or refused. The edition tests run in this process, which poses as the direct
 * edition. Reading is tested in children: readOnce starts this same executable with changed KAIRU_
 * variables and "--print" with a member name, main looks the name up in printable(), and the
 * parent judges exit status, output and error text.
 */
#include "Environment/AppConstant.h"
#include "Environment/ProcessEnvironment.h"

#include <QProcess>
#include <QtTest>
#include <functional>

using namespace kairu;

namespace {

using Variant = AppConstant::Variant;

// What a child started with "--print <name>" writes: one member of the build settings, read in a fresh
// process so that each read is its first.
const QMap<QString, std::function<QString()>>& printable()
{
    // Functions, not values: building the map reads no setting, so a missing one stops the child
    // only when its own member is asked for.
    static const QMap<QString, std::function<QString()>> members{
        {QStringLiteral("baseAPIURL"), [] { return ProcessEnv::baseAPIURL(); }},
        {QStringLiteral("bundleIdentifier"), [] { return ProcessEnv::bundleIdentifier(); }},
        {QStringLiteral("wsUrl"), [] { return ProcessEnv::wsUrl(); }},
        {QStringLiteral("URL_SCHEME"), [] { return ProcessEnv::URL_SCHEME(); }},
        {QStringLiteral("hasServerAddresses"),
         [] { return ProcessEnv::hasServerAddresses() ? QStringLiteral("yes") : QStringLiteral("no"); }},
        {QStringLiteral("versionNumber"), [] { return AppConstant::versionNumber(); }},
        {QStringLiteral("buildNumber"), [] { return AppConstant::buildNumber(); }},
    };
    return members;
}

} // namespace

class TestBuildSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a bundle identifier, the edition expected from it, and the two names that
    // edition goes by in the usage events and towards the server.
    void editions_data()
    {
        QTest::addColumn<QString>("bundle");
        QTest::addColumn<Variant>("source");
        QTest::addColumn<QString>("instrumentation");
        QTest::addColumn<QString>("network");
        QTest::newRow("store") << "com.quorvel.kairu" << Variant::AppStore << "AppStore"
                               << "app_store";
        QTest::newRow("direct") << "com.quorvel.kairu-direct" << Variant::Direct << "Direct"
                                << "direct";
        // The usage events count the debug build as the store edition; the server is told apart.
        QTest::newRow("debug") << "com.quorvel.kairu-debug" << Variant::AppStore << "AppStore"
                               << "debug";
        // The edition is expected to go by the start of the identifier, the network name by a full
        // match: with ".widget" added it is still AppStore, but "Unknown" to the server.
        QTest::newRow("store prefix, other suffix")
            << "com.quorvel.kairu.widget" << Variant::AppStore << "AppStore"
            << "Unknown";
        // This identifier also starts with the store's "com.quorvel.kairu", so the direct edition
        // has to win over the store.
        QTest::newRow("direct extension") << "com.quorvel.kairu-direct.widget" << Variant::Direct << "Direct"
                                          << "Unknown";
        QTest::newRow("missing") << "Unknown" << Variant::Unknown << "Unknown"
                                 << "Unknown";
        QTest::newRow("other app") << "org.example.timer" << Variant::Unknown << "Unknown"
                                   << "Unknown";
        QTest::newRow("case differs") << "com.quorvel.Kairu" << Variant::Unknown << "Unknown"
                                      << "Unknown";
    }

    void editions()
    {
        QFETCH(QString, bundle);
        QFETCH(Variant, source);
        QFETCH(QString, instrumentation);
        QFETCH(QString, network);
        QVERIFY(AppConstant::sourceFor(bundle) == source);
        // The usage name is derived from the edition, so it cannot tell debug from store; the
        // network name is taken straight from the identifier and can.
        QCOMPARE(AppConstant::instrumentationSourceFor(AppConstant::sourceFor(bundle)), instrumentation);
        QCOMPARE(AppConstant::networkSourceFor(bundle), network);
    }

    // This process runs as the direct edition (see main): every substring test sees the store prefix.
    void runningEdition()
    {
        QCOMPARE(AppConstant::bundleIdentifier(), AppConstant::KAIRU_DIRECT_BUNDLE_ID);
        QVERIFY(AppConstant::isBundleIdKairuAppStore());
        QVERIFY(AppConstant::isBundleIdKairuDirect());
        QVERIFY(!AppConstant::isBundleIdKairuDebug());
        // The store test and the direct test both hold here, so the edition must not be decided by
        // the store test alone.
        QVERIFY(AppConstant::source() == Variant::Direct);
        QCOMPARE(AppConstant::instrumentationSource(), QStringLiteral("Direct"));
        QCOMPARE(AppConstant::networkSource(), QStringLiteral("direct"));
    }

    void readOnce_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QStringList>("overrides"); // KEY=value; an empty value removes the setting
        QTest::addColumn<QString>("printed");       // empty: the process stops
        QTest::addColumn<QString>("stopMessage");

        const QStringList server{u"BASE_API_URL=http://127.0.0.1:9"_qs, u"WS_URL=ws://127.0.0.1:9"_qs};
        QTest::newRow("base address") << "baseAPIURL" << server << "http://127.0.0.1:9"
                                      << "";
        QTest::newRow("base address missing") << "baseAPIURL" << QStringList{u"BASE_API_URL="_qs} << ""
                                              << "Base URL API not set on this environment";
        QTest::newRow("websocket missing") << "wsUrl" << QStringList{u"WS_URL="_qs} << ""
                                           << "WebSocket URL not set on this environment";
        QTest::newRow("scheme") << "URL_SCHEME" << QStringList{} << "kairu"
                                << "";
        QTest::newRow("scheme missing") << "URL_SCHEME" << QStringList{u"URL_SCHEME="_qs} << ""
                                        << "URLScheme not set on this environment";
        QTest::newRow("bundle missing") << "bundleIdentifier" << QStringList{u"CFBundleIdentifier="_qs} << ""
                                        << "Bundle identifier not set on this environment";
        // Without either address the app runs offline, and asking never stops it.
        QTest::newRow("both addresses") << "hasServerAddresses" << server << "yes"
                                        << "";
        // server.first() is the BASE_API_URL entry, so just the websocket address is lacking; one
        // address of the two is not enough for "yes".
        QTest::newRow("no websocket address")
            << "hasServerAddresses" << QStringList{server.first(), u"WS_URL="_qs} << "no"
            << "";
        QTest::newRow("no addresses")
            << "hasServerAddresses" << QStringList{u"BASE_API_URL="_qs, u"WS_URL="_qs} << "no"
            << "";
        QTest::newRow("version") << "versionNumber" << QStringList{u"CFBundleShortVersionString=2.4"_qs}
                                 << "v2.4"
                                 << "";
        // The "v" is put before the fallback as well, while the build number below has no prefix.
        QTest::newRow("version missing")
            << "versionNumber" << QStringList{u"CFBundleShortVersionString="_qs} << "vUnknown"
            << "";
        QTest::newRow("build missing") << "buildNumber" << QStringList{u"CFBundleVersion="_qs} << "Unknown"
                                       << "";
    }

    void readOnce()
    {
        QFETCH(QString, member);
        QFETCH(QStringList, overrides);
        QFETCH(QString, printed);
        QFETCH(QString, stopMessage);

        // The child inherits this process's environment, including the direct bundle identifier
        // set in main; a row's entries replace just the settings they name.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& entry : overrides) {
            const qsizetype at = entry.indexOf(u'=');
            environment.insert(u"KAIRU_"_qs + entry.left(at), entry.mid(at + 1));
        }
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {u"--print"_qs, member});
        QVERIFY(child.waitForFinished(60'000));
        if (stopMessage.isEmpty()) {
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            QCOMPARE(child.exitCode(), 0);
            // The whole output is compared, so the child has to write the value without a line
            // break.
            QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), printed);
        } else {
            // A stop may show as a crash or as a plain non-zero exit, so either counts. The
            // message tells it from another failure, such as exit code 2 for an unknown member
            // name.
            QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
            QVERIFY(child.readAllStandardOutput().isEmpty());
            QVERIFY(child.readAllStandardError().contains(stopMessage.toUtf8()));
        }
    }
};

int main(int argc, char** argv)
{
    // Handled before the qputenv below: a child that set the identifier itself would overwrite the
    // row's own value, and "bundle missing" could not be tested.
    if (argc == 3 && qstrcmp(argv[1], "--print") == 0) {
        // An unknown name yields an empty function, and calling that would throw.
        const auto member = printable().value(QString::fromLatin1(argv[2]));
        if (!member)
            return 2;
        // A required setting that is missing stops the process in this first read, before anything
        // is written to stdout.
        const QString value = member();
        // Read twice: the second read is the kept value, not a second look at the settings.
        std::fputs(member() == value ? qPrintable(value) : "changed", stdout);
        return 0;
    }
    // Set before the tests read it, since the value read first is kept for the rest of the
    // process.
    qputenv("KAIRU_CFBundleIdentifier", "com.quorvel.kairu-direct");
    QCoreApplication app(argc, argv);
    TestBuildSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_buildsettings.moc"
