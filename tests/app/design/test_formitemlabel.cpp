/*
 * Checks that a form item's label is the text of its key, upper-cased by the rules of the default
 * locale. Translations are installed once on the application; each row then sets its own default
 * QLocale, and cleanup() puts the C locale back after it, so the rows do not depend on their
 * order.
 */
#include "app/design/FormItemLabel.h"
#include "app/model/Localization.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTest>

using namespace kairu;

class TestFormItemLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(installTranslations(*QCoreApplication::instance())); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void upperCasedInTheUsersLanguage_data();
    void upperCasedInTheUsersLanguage();
};

void TestFormItemLabel::upperCasedInTheUsersLanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QTest::newRow("translated") << english << "$undo_action"
                                << "UNDO";
    // A key without a text stands in for it, and is upper-cased just the same, "$" and underscore
    // staying as they are.
    QTest::newRow("no text: the key") << english << "$quit_timer"
                                      << "$QUIT_TIMER";
    // Turkish upper-cases a dotted i to a dotted capital.
    QTest::newRow("no text, Turkish") << turkish << "$quit_timer"
                                      << "$QU\u0130T_T\u0130MER";
    QTest::newRow("empty key") << english << ""
                               << "";
}

void TestFormItemLabel::upperCasedInTheUsersLanguage()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // Has to come before the call: formItemLabel() is given no locale.
    QLocale::setDefault(locale);
    QCOMPARE(formItemLabel(key), expected);
}

QTEST_GUILESS_MAIN(TestFormItemLabel)
#include "test_formitemlabel.moc"
