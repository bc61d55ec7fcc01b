/*
 * Checks how the app group's name follows from the bundle identifier and the team prefix, and how
 * values are kept in the group's shared suite. Pure functions are tested with values passed in,
 * while the container tests read build settings that main() overrides through the environment
 * before any test runs. The case of a missing prefix ends the process, so the program starts
 * itself again with --group-name and watches that child fail.
 */
#include "Environment/ProcessEnvironment.h"
#include "app/store/AppGroup.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace kairu;

class TestAppGroup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The direct edition and its widget share one group, so both reach the same data. The other
    // identifiers, the empty and unknown ones included, fall back to the store's group.
    void groupOfBundle_data()
    {
        QTest::addColumn<QString>("bundle");
        QTest::addColumn<QString>("group");
        QTest::newRow("direct widget") << "com.quorvel.kairu-direct.widget"
                                       << "group.com.quorvel.lumetra-direct";
        QTest::newRow("direct") << "com.quorvel.kairu-direct"
                                << "group.com.quorvel.lumetra-direct";
        QTest::newRow("store") << "com.quorvel.kairu"
                               << "group.com.quorvel.lumetra";
        QTest::newRow("debug") << "com.quorvel.kairu-debug"
                               << "group.com.quorvel.lumetra";
        QTest::newRow("absent") << "Unknown"
                                << "group.com.quorvel.lumetra";
        QTest::newRow("empty") << ""
                               << "group.com.quorvel.lumetra";
    }

    void groupOfBundle()
    {
        QFETCH(QString, bundle);
        QFETCH(QString, group);
        QCOMPARE(AppGroup::rootGroupNameFor(bundle), group);
    }

    // An override is the setting's name with KAIRU_ in front. It fills a setting that is empty in
    // the build, replaces one that has a value, and removes the setting when it is itself empty.
    void buildSettingsWithOverrides()
    {
        const QList<QPair<QString, QString>> builtIn{
            {QStringLiteral("TeamIdentifierPrefix"), QStringLiteral("KAIRU.")},
            {QStringLiteral("BASE_API_URL"), QString()},
            {QStringLiteral("URL_SCHEME"), QStringLiteral("kairu")},
            {QStringLiteral("WS_URL"), QStringLiteral("ws://built.in")}};
        // Starts empty, so the variables that main() sets for the real process do not reach this
        // case.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("KAIRU_BASE_API_URL"), QStringLiteral("http://127.0.0.1:8080"));
        environment.insert(QStringLiteral("KAIRU_URL_SCHEME"), QString()); // an empty override removes it
        // Names must match in full: this one begins like WS_URL but is no built-in setting, so it
        // neither changes WS_URL nor adds an entry.
        environment.insert(QStringLiteral("KAIRU_WS_URL_EXTRA"), QStringLiteral("ignored"));
        const auto settings = ProcessEnv::resolve(builtIn, environment);
        QCOMPARE(settings.value(QStringLiteral("TeamIdentifierPrefix")), QStringLiteral("KAIRU."));
        QCOMPARE(settings.value(QStringLiteral("BASE_API_URL")), QStringLiteral("http://127.0.0.1:8080"));
        QVERIFY(!settings.contains(QStringLiteral("URL_SCHEME")));
        QCOMPARE(settings.value(QStringLiteral("WS_URL")), QStringLiteral("ws://built.in"));
        // Four built-in settings less the removed URL_SCHEME.
        QCOMPARE(settings.size(), 3);
    }

    // The prefix brings its own dot, so joining adds none: "ABCDE12345." and "group.x" give
    // "ABCDE12345.group.x". Without a prefix there is no name at all, rather than a bare group.
    void groupNameJoinsPrefixAsIs()
    {
        QCOMPARE(AppGroup::groupNameFor(QStringLiteral("ABCDE12345."), QStringLiteral("group.x")),
                 std::optional(QStringLiteral("ABCDE12345.group.x")));
        QCOMPARE(AppGroup::groupNameFor(std::nullopt, QStringLiteral("group.x")), std::nullopt);
    }

    // The build's settings, overridden through the environment, pick the container and suite.
    void containerFromBuildSettings()
    {
        // TEAM9. and the direct bundle identifier both come from main(), the second by way of the
        // mapping tested above.
        QCOMPARE(AppGroup::groupName(), QStringLiteral("TEAM9.group.com.quorvel.lumetra-direct"));
        QVERIFY(AppGroup::groupURL().endsWith(QStringLiteral("/TEAM9.group.com.quorvel.lumetra-direct")));
        QVERIFY(QFileInfo(AppGroup::groupURL()).isDir());
        // The added slash makes sure the suite's file is inside the folder and not beside it under
        // a longer name.
        QVERIFY(AppGroup::groupUserDefault()->filePath().startsWith(AppGroup::groupURL() + u'/'));
    }

    // Follows a value from its default through saving, reading by another object and clearing.
    void suiteRepositories()
    {
        const auto suite = AppGroup::groupUserDefault();
        QCOMPARE(AppGroup::hasShortcutEnabledRepository()->get(), false);
        AppGroup::hasShortcutEnabledRepository()->save(true);
        // Repositories store JSON text, so a bool is kept as the bytes "true" and not as a bool.
        QCOMPARE(suite->object(QStringLiteral("hasShortcutEnabled")), QVariant(QByteArray("true")));
        // Another process's view of the same suite sees the value.
        QCOMPARE(UserDefaultsRepository<bool>(QStringLiteral("hasShortcutEnabled"), false,
                                              std::make_shared<UserDefaults>(suite->filePath()))
                     .get(),
                 true);
        // Written as raw JSON, to test the parsing apart from the saving. The key read after it
        // has no value and gives nullopt, not an empty list.
        suite->setData(QStringLiteral("KairuProjects"), R"(["a"])");
        QCOMPARE(AppGroup::parseData<QList<QString>>(QStringLiteral("KairuProjects")),
                 std::optional(QList<QString>{QStringLiteral("a")}));
        QCOMPARE(AppGroup::parseData<QList<QString>>(QStringLiteral("User")), std::nullopt);

        // Empties the suite itself, so the repository falls back to its default of false.
        AppGroup::resetAll();
        QVERIFY(suite->dictionaryRepresentation().isEmpty());
        QCOMPARE(AppGroup::hasShortcutEnabledRepository()->get(), false);
    }

    // The reader accepts an identifier stored as bare text as well as the quoted JSON that save()
    // writes, so a value in the plain form stays readable.
    void actorIdReadsPlainText()
    {
        QTemporaryDir dir;
        auto standard = std::make_shared<UserDefaults>(dir.path() + QStringLiteral("/standard.json"));
        // Replaces the domain for the whole process with one in a temporary folder.
        UserDefaults::setStandard(standard);
        setActorIdRepository(nullptr); // made again over the replaced standard domain
        QCOMPARE(actorIdRepository()->get(), QString());
        standard->setString(QStringLiteral("actorId"), QStringLiteral("ACTOR-7"));
        QCOMPARE(actorIdRepository()->get(), QStringLiteral("ACTOR-7"));
        actorIdRepository()->save(QStringLiteral("ACTOR-8"));
        QCOMPARE(standard->object(QStringLiteral("actorId")), QVariant(QByteArray("\"ACTOR-8\"")));
    }

    void missingTeamPrefixStops()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child inherits this process's variables, TEAM9. among them; the empty override then
        // removes the prefix.
        environment.insert(QStringLiteral("KAIRU_TeamIdentifierPrefix"), QString());
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--group-name")});
        QVERIFY(child.waitForFinished(60'000));
        // A crash counts as stopping, and the exit code has a meaning only when there was none.
        QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
        // Proves that the child stopped for the expected reason and not for some other failure.
        QVERIFY(child.readAllStandardError().contains("Team prefix is not set"));
    }
};

int main(int argc, char** argv)
{
    // The child's branch comes before the variables are set below; otherwise the prefix would be
    // put back and the child would find it.
    if (argc == 2 && qstrcmp(argv[1], "--group-name") == 0)
        return AppGroup::groupName().isEmpty() ? 1 : 0;
    // Set before any test reads the build settings, which decide the container used by the suite
    // tests.
    qputenv("KAIRU_TeamIdentifierPrefix", "TEAM9.");
    qputenv("KAIRU_CFBundleIdentifier", "com.quorvel.kairu-direct");
    QCoreApplication app(argc, argv);
    TestAppGroup test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_appgroup.moc"
