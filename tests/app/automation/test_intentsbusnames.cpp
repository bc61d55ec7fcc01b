/*
 * Checks how a bundle identifier becomes the names a build uses on the session bus. Each table row
 * feeds one identifier to IntentsBusNames::forBundleIdentifier and compares the result with names
 * written out by hand. The names are then held against the bus's own rules, so a row whose
 * expected text was itself illegal would still fail. A second test sets two builds side by side to
 * show that their names cannot collide.
 */
#include "app/automation/types/IntentsBusNames.h"

#include <QDBusObjectPath>
#include <QRegularExpression>
#include <QTest>

using namespace kairu;

namespace {

// The bus's own grammar for well-known names and interfaces: two or more elements of letters, digits and "_",
// none starting with a digit, at most 255 characters.
bool isBusName(const QString& name)
{
    // The plus after the group asks for at least one dot, so "kairu" alone fails while "kairu._"
    // passes.
    static const QRegularExpression grammar(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)+$"));
    return name.size() <= 255 && grammar.match(name).hasMatch();
}

} // namespace

class TestIntentsBusNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void names_data()
    {
        QTest::addColumn<QString>("bundleIdentifier");
        QTest::addColumn<QString>("serviceName");
        QTest::addColumn<QString>("objectPath");
        QTest::newRow("store") << "com.quorvel.kairu"
                               << "com.quorvel.kairu"
                               << "/com/quorvel/kairu";
        QTest::newRow("direct") << "com.quorvel.kairu-direct"
                                << "com.quorvel.kairu_direct"
                                << "/com/quorvel/kairu_direct";
        QTest::newRow("debug") << "com.quorvel.kairu-debug"
                               << "com.quorvel.kairu_debug"
                               << "/com/quorvel/kairu_debug";
        // The digit is kept and gets an underscore in front, so "1example" becomes "_1example" and
        // stays distinct from "example".
        QTest::newRow("element starting with a digit") << "org.1example.kairu"
                                                       << "org._1example.kairu"
                                                       << "/org/_1example/kairu";
        QTest::newRow("characters the bus refuses") << "org.ex ample.kai+ru"
                                                    << "org.ex_ample.kai_ru"
                                                    << "/org/ex_ample/kai_ru";
        QTest::newRow("empty elements dropped") << "org..example."
                                                << "org.example"
                                                << "/org/example";
        // A bus name needs two elements, so a lone one is padded with "_" as its second.
        QTest::newRow("one element") << "kairu"
                                     << "kairu._"
                                     << "/kairu/_";
        QTest::newRow("unknown build") << "Unknown"
                                       << "Unknown._"
                                       << "/Unknown/_";
    }
    void names()
    {
        QFETCH(QString, bundleIdentifier);
        QFETCH(QString, serviceName);
        QFETCH(QString, objectPath);
        const auto names = IntentsBusNames::forBundleIdentifier(bundleIdentifier);
        QCOMPARE(names.serviceName, serviceName);
        QCOMPARE(names.objectPath, objectPath);
        // The interface hangs off the service name, so the rows need no column for it.
        QCOMPARE(names.interfaceName, serviceName + u".Intents1");
        for (const auto& name : {names.serviceName, names.interfaceName, names.widgetsServiceName(),
                                 names.intentsExtensionServiceName()})
            QVERIFY2(isBusName(name), qPrintable(name));
        // QDBusObjectPath clears a path that breaks the object path grammar, so getting the same
        // text back proves the path valid.
        QVERIFY2(QDBusObjectPath(names.objectPath).path() == names.objectPath, qPrintable(names.objectPath));
    }

    // The three processes of one build answer under names of their own that never meet another build's.
    void processesOfOneBuildDiffer()
    {
        const auto store = IntentsBusNames::forBundleIdentifier(QStringLiteral("com.quorvel.kairu"));
        const auto debug = IntentsBusNames::forBundleIdentifier(QStringLiteral("com.quorvel.kairu-debug"));
        const QStringList all{
            store.serviceName, store.widgetsServiceName(), store.intentsExtensionServiceName(),
            debug.serviceName, debug.widgetsServiceName(), debug.intentsExtensionServiceName()};
        // The set drops duplicates, so its size reaches that of the list only when all six names
        // differ.
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), all.size());
        QCOMPARE(store.widgetsServiceName(), QStringLiteral("com.quorvel.kairu.Widgets"));
        QCOMPARE(store.intentsExtensionServiceName(), QStringLiteral("com.quorvel.kairu.IntentsExtension"));
    }
};

QTEST_GUILESS_MAIN(TestIntentsBusNames)
#include "test_intentsbusnames.moc"
