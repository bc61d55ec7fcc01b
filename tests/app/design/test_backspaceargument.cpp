/*
 * Checks which character backspaceArgument reports for a text and a caret position counted in
 * UTF-16 units. In these rows the answer is the whole visible character that starts one unit
 * before the caret, or an empty string when none starts there.
 */
#include "app/design/types/KeydownHandler.h"

#include <QTest>

using namespace kairu;

class TestBackspaceArgument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void whatBackspaceRemoves_data();
    void whatBackspaceRemoves();
};

void TestBackspaceArgument::whatBackspaceRemoves_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position"); // the caret, or the start of the selection
    QTest::addColumn<QString>("expected");
    const QString emoji = QStringLiteral("\U0001F600");                  // two UTF-16 units
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469"); // two emoji joined: one character
    const QString eAcute = QStringLiteral("e\u0301");                    // e and a combining acute accent
    QTest::newRow("after ab") << "ab" << 2 << "b";
    QTest::newRow("at the start") << "ab" << 0 << "";
    QTest::newRow("empty text") << "" << 0 << "";
    QTest::newRow("cd selected in abcd") << "abcd" << 2 << "b";
    // The text has 1 + 2 units, so caret 3 looks at unit 2, the second half of the emoji, where no
    // character starts.
    QTest::newRow("right after an emoji") << "a" + emoji << 3 << "";
    QTest::newRow("before an emoji") << "a" + emoji << 1 << "a";
    QTest::newRow("after a combining mark") << "x" + eAcute << 3 << "";
    // Caret 2 looks at unit 1, the letter e. The character starts there, so the accent behind the
    // caret comes along.
    QTest::newRow("between letter and mark: the whole character") << "x" + eAcute << 2 << eAcute;
    QTest::newRow("inside a joined emoji") << family << int(family.size()) << "";
    QTest::newRow("past the end") << "ab" << 5 << "";
}

void TestBackspaceArgument::whatBackspaceRemoves()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QString, expected);
    QCOMPARE(backspaceArgument(text, position), expected);
}

QTEST_GUILESS_MAIN(TestBackspaceArgument)
#include "test_backspaceargument.moc"
