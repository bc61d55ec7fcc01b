#include "Environment/AppConstant.h"
#include "app/automation/types/DebugMode.h"

#include <QTest>

using namespace kairu;

class TestDebugMode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Before anything reads the build settings: this run is the direct edition, compiled without NDEBUG.
    void initTestCase() { qputenv("KAIRU_CFBundleIdentifier", "com.quorvel.kairu-direct"); }

    void bundleIdentifiers_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("debug");
        QTest::newRow("debug build") << "com.quorvel.kairu-debug" << true;
        QTest::newRow("inside a longer identifier") << "org.example.com.quorvel.kairu-debug.local" << true;
        QTest::newRow("store edition") << "com.quorvel.kairu" << false;
        QTest::newRow("direct edition") << "com.quorvel.kairu-direct" << false;
        QTest::newRow("letter case differs") << "com.quorvel.Kairu-Debug" << false;
        QTest::newRow("empty") << "" << false;
    }
    void bundleIdentifiers()
    {
        QFETCH(QString, identifier);
        QFETCH(bool, debug);
        QCOMPARE(isDebugBundleIdentifier(identifier), debug);
    }

    // The flag follows the running bundle, not how the program was compiled.
    void followsTheRunningBundle()
    {
        QCOMPARE(AppConstant::bundleIdentifier(), QStringLiteral("com.quorvel.kairu-direct"));
        QVERIFY(!DEBUG_MODE());
    }
};

QTEST_GUILESS_MAIN(TestDebugMode)
#include "test_debugmode.moc"
