/*
 * Checks that a cache of laid-out texts shares a layout between equal requests, and that filling
 * it drops the stored entries without harming layouts already handed out. Each data row lays out
 * one fixed text, then asks for its own, and compares the two results with each other and the
 * second with a TextLayout made without the cache. The entry count read afterwards tells a hit
 * from a miss.
 */
#include "platform/ui/TextLayoutCache.h"
#include "viewtest/ViewTest.h"

#include <QTest>

using namespace kairu;
using ui::TextLayout;
using ui::TextLayoutCache;
using ui::TextStyle;

// The data columns carry the style in a QVariant, which needs the type declared. The macro has to
// stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(kairu::ui::TextStyle)

namespace {

TextStyle bold(qreal size)
{
    TextStyle style;
    style.size = size;
    style.weight = ui::FontWeight::bold;
    return style;
}

} // namespace

class TestTextLayoutCache : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    // A text asked for again in the same style and width is the same layout; anything that changes how it
    // is laid out gives a layout of its own, laid out as the text on its own would be.
    void sharesOnlyWhatLaysOutAlike_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextStyle>("style");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("shared");
        const QString name = QStringLiteral("Write the quarterly report for the board");
        TextStyle oneLine = bold(12);
        // Differs from bold(12) in the line limit alone, so its row shows that the limit tells
        // layouts apart.
        oneLine.lineLimit = 1;
        QTest::newRow("same text, style and width") << name << bold(12) << 120.0 << true;
        QTest::newRow("other width") << name << bold(12) << 80.0 << false;
        QTest::newRow("unbounded") << name << bold(12) << TextLayout::unbounded << false;
        QTest::newRow("other size") << name << bold(11) << 120.0 << false;
        QTest::newRow("one line") << name << oneLine << 120.0 << false;
        QTest::newRow("other text") << QStringLiteral("Write") << bold(12) << 120.0 << false;
    }
    void sharesOnlyWhatLaysOutAlike()
    {
        QFETCH(QString, text);
        QFETCH(TextStyle, style);
        QFETCH(qreal, width);
        QFETCH(bool, shared);
        TextLayoutCache cache;
        const auto first =
            cache.layout(QStringLiteral("Write the quarterly report for the board"), bold(12), 120);
        const auto asked = cache.layout(text, style, width);
        QCOMPARE(asked == first, shared);
        // Made without the cache, so a layout returned for the wrong request shows up as another
        // size, line count or truncation.
        const TextLayout alone(text, style, width);
        QCOMPARE(asked->size(), alone.size());
        QCOMPARE(asked->lineCount(), alone.lineCount());
        QCOMPARE(asked->isTruncated(), alone.isTruncated());
        // A hit adds no entry: one layout for the shared row, two for the others.
        QCOMPARE(cache.size(), shared ? 1 : 2);
    }

    // Full, it starts again from nothing; the layouts handed out stay whole.
    void forgetsEverythingWhenFull()
    {
        TextLayoutCache cache(3);
        const auto kept = cache.layout(QStringLiteral("a"), bold(12));
        cache.layout(QStringLiteral("b"), bold(12));
        cache.layout(QStringLiteral("c"), bold(12));
        QCOMPARE(cache.size(), 3);
        // The fourth text meets three entries in a cache of three: all of them go and d alone is
        // stored.
        cache.layout(QStringLiteral("d"), bold(12));
        QCOMPARE(cache.size(), 1);
        QCOMPARE(cache.layout(QStringLiteral("d"), bold(12)), cache.layout(QStringLiteral("d"), bold(12)));
        // The entry for a went with the rest, so it is laid out anew and differs from the one
        // taken before.
        QVERIFY(cache.layout(QStringLiteral("a"), bold(12)) != kept);
        QCOMPARE(kept->size(), TextLayout(QStringLiteral("a"), bold(12)).size());
    }
};


QTEST_MAIN(TestTextLayoutCache)
#include "test_textlayoutcache.moc"
