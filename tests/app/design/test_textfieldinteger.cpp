/*
 * Checks how typed text becomes a whole number in a range. parseWholeNumber() is tested for what
 * counts as a 64-bit number at all; judgeIntegerText() for the value to use instead, a bound or
 * the default, and for the flag that the text was not acceptable. The last test checks the toast
 * that names the range.
 */
#include "app/design/TextFieldInteger.h"
#include "app/model/Localization.h"

#include <QCoreApplication>
#include <QTest>

using namespace kairu;

class TestTextFieldInteger : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The toast test compares a finished sentence, so the translations are put in place before any
    // test runs.
    void initTestCase() { QVERIFY(installTranslations(*QCoreApplication::instance())); }
    void wholeNumbers_data();
    void wholeNumbers();
    void judgement_data();
    void judgement();
    void toastNamesTheRange();
};

void TestTextFieldInteger::wholeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<qint64>("value");
    QTest::newRow("digits") << "150" << true << qint64(150);
    // Leading zeros do not switch to octal; the text is read as decimal.
    QTest::newRow("plus and leading zeros") << "+007" << true << qint64(7);
    QTest::newRow("minus") << "-42" << true << qint64(-42);
    QTest::newRow("largest") << "9223372036854775807" << true << std::numeric_limits<qint64>::max();
    QTest::newRow("lowest") << "-9223372036854775808" << true << std::numeric_limits<qint64>::min();
    // Both limits of qint64 are numbers, and one more is none: it must neither wrap round to the
    // lowest value nor stop at the largest.
    QTest::newRow("one past the largest") << "9223372036854775808" << false << qint64(0);
    // Twenty nines are too large even for an unsigned 64-bit number.
    QTest::newRow("twenty nines") << QString(20, u'9') << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("sign alone") << "-" << false << qint64(0);
    QTest::newRow("two signs") << "+-1" << false << qint64(0);
    QTest::newRow("trailing letter") << "12a" << false << qint64(0);
    QTest::newRow("blank inside") << "1 000" << false << qint64(0);
    // QString::toLongLong() alone would skip the blank and return 5, so acceptance has to be
    // stricter than that.
    QTest::newRow("leading blank") << " 5" << false << qint64(0);
    QTest::newRow("decimal point") << "1.0" << false << qint64(0);
    // Digits of other scripts are refused, though QChar::isDigit() is true for them.
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0661\u0662") << false << qint64(0);
}

void TestTextFieldInteger::wholeNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(qint64, value);
    const std::optional<qint64> parsed = parseWholeNumber(text);
    // For text that is no number the value column is a filler and is not compared.
    QCOMPARE(parsed.has_value(), isNumber);
    if (isNumber)
        QCOMPARE(*parsed, value);
}

void TestTextFieldInteger::judgement_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("defaultValue");
    QTest::addColumn<bool>("violated");
    QTest::addColumn<qint64>("value");
    // The range 1...120 throughout.
    QTest::newRow("in range") << "15" << qint64(25) << false << qint64(15);
    // Both bounds belong to the range, so 120 is no violation.
    QTest::newRow("bounds are in") << "120" << qint64(25) << false << qint64(120);
    QTest::newRow("above: the upper bound") << "150" << qint64(25) << true << qint64(120);
    QTest::newRow("below: the lower bound") << "0" << qint64(25) << true << qint64(1);
    QTest::newRow("no number: the default") << "12a" << qint64(25) << true << qint64(25);
    QTest::newRow("empty: the default") << "" << qint64(25) << true << qint64(25);
    // Text too large for qint64 counts as no number, so it yields the default 25 and not the upper
    // bound 120, unlike "150".
    QTest::newRow("overflow: the default") << QString(20, u'9') << qint64(25) << true << qint64(25);
    // A default outside the range is clamped into it, never reported as it is.
    QTest::newRow("default below the range") << "" << qint64(0) << true << qint64(1);
    QTest::newRow("default above the range") << "x" << qint64(500) << true << qint64(120);
}

void TestTextFieldInteger::judgement()
{
    QFETCH(QString, text);
    QFETCH(qint64, defaultValue);
    QFETCH(bool, violated);
    QFETCH(qint64, value);
    const TextFieldIntegerParams params{{1, 120}, {}, defaultValue};
    // Flag and value are compared together: a right value with a wrong flag fails as well.
    QCOMPARE(judgeIntegerText(text, params), (IntegerTextJudgement{violated, value}));
}

void TestTextFieldInteger::toastNamesTheRange()
{
    const ToastMessage toast = rangeViolationToast({1, 120});
    // Without a title the toast stays in a ToastQueue for the shorter time, 3 s instead of 6 s.
    QCOMPARE(toast.title, std::nullopt);
    QVERIFY(!toast.action);
    QCOMPARE(toast.message, QStringLiteral("Acceptable range is between 1 and 120"));
    // The queue tells toasts apart by their message: another range is another toast.
    QVERIFY(rangeViolationToast({1, 60}).message != toast.message);
}

QTEST_GUILESS_MAIN(TestTextFieldInteger)
#include "test_textfieldinteger.moc"
