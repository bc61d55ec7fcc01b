/*
 * Tests small list and string helpers, for the most part with tables of inputs and expected
 * results. The rows concentrate on the edges: positions outside a list, empty input, a chunk size
 * of zero, and letters made of more than one UTF-16 unit. Several test slots have the same name as
 * the helper they call, which is why those calls are written with the kairu:: prefix.
 */
#include "app/model/Collections.h"
#include "app/model/StringHelpers.h"

#include <QTest>
#include <cmath>
#include <vector>

using namespace kairu;

using OptionalIndex = std::optional<qsizetype>;
using OptionalInt = std::optional<int>;
// Needed so that QVariant can carry the optional values through addColumn and QFETCH. With them a
// row can say "no index" or "no result" directly, without a reserved number.
Q_DECLARE_METATYPE(OptionalIndex)
Q_DECLARE_METATYPE(OptionalInt)
Q_DECLARE_METATYPE(QList<QList<int>>)

class TestHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void safeAt_data();
    void safeAt();
    void backSafeAt_data();
    void backSafeAt();
    void backAndIndices();
    void average();
    void chunked_data();
    void chunked();
    void mutateEachStopsAtFirstError();
    void itemWithIndices();
    void firstLetterCase_data();
    void firstLetterCase();
    void leftPad_data();
    void leftPad();
    void hexadecimal_data();
    void hexadecimal();
};

namespace {
const QList<int> tens{10, 20, 30};
}

// Valid positions are 0 to 2. A position outside that range, or no position at all, gives an empty
// optional.
void TestHelpers::safeAt_data()
{
    QTest::addColumn<OptionalIndex>("index");
    QTest::addColumn<OptionalInt>("expected");
    QTest::newRow("first") << OptionalIndex(0) << OptionalInt(10);
    QTest::newRow("last") << OptionalIndex(2) << OptionalInt(30);
    QTest::newRow("one past the end") << OptionalIndex(3) << OptionalInt();
    QTest::newRow("negative") << OptionalIndex(-1) << OptionalInt();
    QTest::newRow("no index") << OptionalIndex() << OptionalInt();
}

void TestHelpers::safeAt()
{
    QFETCH(OptionalIndex, index);
    QFETCH(OptionalInt, expected);
    // Without the prefix the name would find this test slot, which hides the free function inside
    // the class.
    QCOMPARE(kairu::safeAt(tens, index), expected);
    // std::vector has an unsigned size, unlike QList, so this also checks that -1 is refused and
    // not turned into a huge position.
    QCOMPARE(kairu::safeAt(std::vector<int>{10, 20, 30}, index), expected);
}

// Counting starts at 1 from the end: n = 1 is position 3 - 1 = 2, the value 30, and n = 3 is
// position 0. That makes n = 0 point one past the end, so it gives nothing.
void TestHelpers::backSafeAt_data()
{
    QTest::addColumn<OptionalIndex>("n");
    QTest::addColumn<OptionalInt>("expected");
    QTest::newRow("last") << OptionalIndex(1) << OptionalInt(30);
    QTest::newRow("first") << OptionalIndex(3) << OptionalInt(10);
    QTest::newRow("zero") << OptionalIndex(0) << OptionalInt();
    QTest::newRow("above the count") << OptionalIndex(4) << OptionalInt();
    QTest::newRow("negative") << OptionalIndex(-1) << OptionalInt();
    QTest::newRow("absent") << OptionalIndex() << OptionalInt();
}

void TestHelpers::backSafeAt()
{
    QFETCH(OptionalIndex, n);
    QFETCH(OptionalInt, expected);
    QCOMPARE(kairu::backSafeAt(tens, n), expected);
    // An empty list has no valid n, so the rows that find an item above must come back empty here.
    QCOMPARE(kairu::backSafeAt(QList<int>{}, n), OptionalInt());
}

void TestHelpers::backAndIndices()
{
    QCOMPARE(backAt(tens, 1), 30);
    QCOMPARE(backAt(tens, 3), 10);
    // Order and repetition follow the requested positions: 2, 0, 2 gives 30, 10, 30. The
    // parentheses around the expected list keep its commas from splitting the macro's arguments.
    QCOMPARE(atIndices(tens, 2, 0, 2), (QList<int>{30, 10, 30}));
    // The positions can also come as a list, and an empty one gives an empty result.
    QCOMPARE(atIndices(tens, QList<qsizetype>{1}), QList<int>{20});
    QCOMPARE(atIndices(tens, QList<qsizetype>{}), QList<int>{});
}

void TestHelpers::average()
{
    // Integers must not be averaged with integer division, which would give 1 here and 0 for the
    // next pair.
    QCOMPARE(kairu::average(QList<int>{1, 2}), 1.5);
    QCOMPARE(kairu::average(QList<qint64>{-3, 4}), 0.5);
    // An empty list has no average and yields NaN. NaN is not equal to itself, hence isnan() and
    // no comparison.
    QVERIFY(std::isnan(kairu::average(QList<int>{})));
    const float f = kairu::average(QList<float>{1.0f, 2.0f});
    QCOMPARE(f, 1.5f);
    QVERIFY(std::isnan(kairu::average(QList<double>{})));
}

void TestHelpers::chunked_data()
{
    QTest::addColumn<QList<int>>("items");
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<QList<int>>>("expected");
    // What is left over forms a shorter last chunk, while an exact multiple leaves no empty chunk
    // behind.
    QTest::newRow("five by two") << QList<int>{1, 2, 3, 4, 5} << 2 << QList<QList<int>>{{1, 2}, {3, 4}, {5}};
    QTest::newRow("exact multiple") << QList<int>{1, 2, 3, 4} << 2 << QList<QList<int>>{{1, 2}, {3, 4}};
    QTest::newRow("size above count") << QList<int>{1, 2} << 5 << QList<QList<int>>{{1, 2}};
    QTest::newRow("empty") << QList<int>{} << 2 << QList<QList<int>>{};
    // A size of zero needs its own answer, since a walk advancing by zero would never reach the
    // end.
    QTest::newRow("size zero gives nothing") << QList<int>{1, 2} << 0 << QList<QList<int>>{};
}

void TestHelpers::chunked()
{
    QFETCH(QList<int>, items);
    QFETCH(int, size);
    QFETCH(QList<QList<int>>, expected);
    QCOMPARE(kairu::chunked(items, size), expected);
}

void TestHelpers::mutateEachStopsAtFirstError()
{
    QList<int> items{1, 2, 3, 4};
    // A body without a result visits the whole list. Adding ten times the position turns 1, 2, 3,
    // 4 into 1, 12, 23, 34, which the second walk starts from.
    mutateEach(items, [](qsizetype i, int& item) { item += int(i) * 10; });
    QCOMPARE(items, (QList<int>{1, 12, 23, 34}));

    // A failing body stops the walk; what it already changed stays changed.
    QList<int> visited;
    const tl::expected<void, QString> result =
        mutateEach(items, [&](qsizetype i, int& item) -> tl::expected<void, QString> {
            visited.append(int(i));
            // Positions 0 and 1 hold 1 and 12 and are set to 0. Position 2 holds 23, so the body
            // returns before writing to it, and position 3 is never visited.
            if (item > 20)
                return tl::unexpected(QStringLiteral("too big at %1").arg(i));
            item = 0;
            return {};
        });
    QVERIFY(!result);
    QCOMPARE(result.error(), QStringLiteral("too big at 2"));
    QCOMPARE(visited, (QList<int>{0, 1, 2}));
    QCOMPARE(items, (QList<int>{0, 0, 23, 34}));

    QList<int> empty;
    // The body would fail if it ran, so a successful result proves that an empty list never calls
    // it.
    QVERIFY(mutateEach(empty, [](qsizetype, int&) -> tl::expected<void, QString> {
        return tl::unexpected(QStringLiteral("never called"));
    }));
}

void TestHelpers::itemWithIndices()
{
    const QList<std::pair<qsizetype, QString>> expected{{0, "a"}, {1, "b"}};
    QCOMPARE(kairu::itemWithIndices(QStringList{"a", "b"}), expected);
    QVERIFY(kairu::itemWithIndices(QStringList{}).isEmpty());
}

void TestHelpers::firstLetterCase_data()
{
    // The lower column is the expected result of lowering the upper column, not the original text.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    // The capital W has to survive in both directions, as just the first letter is touched.
    QTest::newRow("word") << "hello World"
                          << "Hello World"
                          << "hello World";
    QTest::newRow("capitalised") << "Focus"
                                 << "Focus"
                                 << "focus";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("one letter") << "a"
                                << "A"
                                << "a";
    // A digit has no case, and the helper must not move on to the first real letter.
    QTest::newRow("digit first") << "1abc"
                                 << "1abc"
                                 << "1abc";
    // A combining accent belongs to its letter.
    QTest::newRow("decomposed accent") << "e\u0301t\u00e9"
                                       << "E\u0301t\u00e9"
                                       << "e\u0301t\u00e9";
    // A letter outside the BMP is two UTF-16 units; it must be cased whole.
    QTest::newRow("surrogate pair") << QString::fromUtf8("\xf0\x90\x90\xa8x")
                                    << QString::fromUtf8("\xf0\x90\x90\x80x")
                                    << QString::fromUtf8("\xf0\x90\x90\xa8x");
}

void TestHelpers::firstLetterCase()
{
    QFETCH(QString, text);
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    QCOMPARE(uppercasingFirstLatter(text), upper);
    QCOMPARE(lowercasingFirstLatter(upper), lower);

    // The in-place versions must agree with the copying ones. The steps build on each other: the
    // string is raised first and that result is then lowered.
    QString inPlace = text;
    uppercaseFirstLetter(inPlace);
    QCOMPARE(inPlace, upper);
    lowercaseFirstLetter(inPlace);
    QCOMPARE(inPlace, lower);
}

void TestHelpers::leftPad_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    // The width is a minimum. Text that already reaches it comes back unchanged and is never cut,
    // as "1234" with width 3 shows.
    QTest::addColumn<QString>("pad");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zeros") << "7" << 3 << QString() << "007";
    QTest::newRow("already wide") << "1234" << 3 << QString() << "1234";
    QTest::newRow("exact width") << "123" << 3 << QString() << "123";
    // Two characters are missing and each is replaced by the whole pad, so the result has five
    // characters and exceeds the width.
    QTest::newRow("long pad repeats per missing character") << "7" << 3 << "ab"
                                                            << "abab7";
    QTest::newRow("empty text") << "" << 2 << QString() << "00";
    // The letter and its accent take two UTF-16 units but count as one character, so two zeros are
    // added. Counting units would add one.
    QTest::newRow("decomposed accent counts once") << "e\u0301" << 3 << QString() << "00e\u0301";
}

void TestHelpers::leftPad()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, pad);
    QFETCH(QString, expected);
    // A null pad marks the rows that test the call without a pad argument, which fills with zeros.
    QCOMPARE(pad.isNull() ? kairu::leftPad(text, width) : kairu::leftPad(text, width, pad), expected);
}

void TestHelpers::hexadecimal_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    // Each byte gives two lowercase digits, so 0x0a keeps its leading zero.
    QTest::newRow("two bytes") << QByteArray("\x0a\xff", 2) << "0aff";
    // The length is passed explicitly because a QByteArray built from the pointer alone would stop
    // at the zero byte and be empty.
    QTest::newRow("zero byte kept") << QByteArray("\x00\x01", 2) << "0001";
    QTest::newRow("empty") << QByteArray() << "";
}

void TestHelpers::hexadecimal()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(toHexadecimalString(bytes), expected);
}

QTEST_GUILESS_MAIN(TestHelpers)
#include "test_helpers.moc"
