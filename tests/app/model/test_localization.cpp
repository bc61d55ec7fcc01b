/*
 * Checks key lookup, argument filling and the undo label against the bundled table. Qt Test runs
 * the slots in declaration order, and that order counts: the first looks up a key with no table
 * installed, the second installs the table on the application object, and the later ones read its
 * texts.
 */
#include "app/model/Localization.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

using namespace kairu;

class TestLocalization : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missingKeyShowsItselfBeforeInstall();
    void bundledTableLoads();
    void presentKeysShowTheirText_data();
    void presentKeysShowTheirText();
    void argumentsFilledInOnePass_data();
    void argumentsFilledInOnePass();
    void undoLabel();
};

// Has to stay ahead of bundledTableLoads(): with the table in place the same key gives "Undo".
void TestLocalization::missingKeyShowsItselfBeforeInstall()
{
    QCOMPARE(localizedString("$undo_action"), QStringLiteral("$undo_action"));
}

void TestLocalization::bundledTableLoads()
{
    // The table is a resource of a static library: it must reach the program without any set-up call.
    QVERIFY(QFile::exists(":/i18n/kairu_en.qm"));
    QVERIFY(installTranslations(*QCoreApplication::instance()));
}

void TestLocalization::presentKeysShowTheirText_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("undo") << "$undo_action"
                          << "Undo";
    QTest::newRow("state") << "$session_paused"
                           << "Session paused";
    QTest::newRow("abandon toast") << "$session_abandoned"
                                   << "Session abandoned";
    QTest::newRow("missing key") << "$no_such_key"
                                 << "$no_such_key";
    QTest::newRow("empty key") << ""
                               << "";
}

void TestLocalization::presentKeysShowTheirText()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(localizedString(key), expected);
}

void TestLocalization::argumentsFilledInOnePass_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    // The key carries %lld twice, yet its text is filled through %1 and %2, as the row with a
    // single argument shows.
    const QString range = QStringLiteral("$acceptable_range_is_between %lld %lld");
    QTest::newRow("two numbers") << range << QStringList{"1", "60"} << "Acceptable range is between 1 and 60";
    // Filling in turn would replace the inserted %2 as well and give "between x and x".
    QTest::newRow("argument holding a marker")
        << range << QStringList{"%2", "x"} << "Acceptable range is between %2 and x";
    QTest::newRow("argument holding its own marker")
        << range << QStringList{"%1", "%1"} << "Acceptable range is between %1 and %1";
    QTest::newRow("too few arguments keep the marker")
        << range << QStringList{"5"} << "Acceptable range is between 5 and %2";
    // The key stands in for the text, and the %1 brought in by the argument is not filled again.
    QTest::newRow("missing key is its own format") << "$missing %1" << QStringList{"a%1"} << "$missing a%1";
}

void TestLocalization::argumentsFilledInOnePass()
{
    QFETCH(QString, key);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QCOMPARE(localized(key, arguments), expected);
}

void TestLocalization::undoLabel()
{
    QCOMPARE(undoString(), QStringLiteral("\u21A9 Undo"));
}

// Creates the QCoreApplication that bundledTableLoads() dereferences.
QTEST_GUILESS_MAIN(TestLocalization)
#include "test_localization.moc"
