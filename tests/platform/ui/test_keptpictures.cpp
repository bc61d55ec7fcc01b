// The pictures views draw once and paint again: kept by key within a size, let go on release, and never in Qt's
// pixmap cache, whose clean-up timer would wake an idle process every half minute.
#define Q_TEST_QPIXMAPCACHE
#include <QPixmapCache>

#include "platform/ui/FreedMemory.h"
#include "platform/ui/KeptPictures.h"
#include "platform/ui/Paint.h"

#include <QTest>

using namespace kairu;

namespace {

QPixmap filled(int width, int height, QColor color)
{
    QPixmap picture(width, height);
    picture.fill(color);
    return picture;
}

} // namespace

class TestKeptPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { ui::releaseKeptPictures(); }
    void keptByKey_data();
    void keptByKey();
    void leastRecentlyUsedGoesFirst();
    void releasedPicturesAreGone();
    void shadowsStayOutOfQtsPixmapCache();
};

void TestKeptPictures::keptByKey_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("kept");
    QTest::newRow("small") << 16 << true;
    QTest::newRow("a window's width") << 1200 << true;
    // 2,000 × 2,000 × 4 bytes is more than the whole cache holds.
    QTest::newRow("larger than the cache") << 2000 << false;
}

void TestKeptPictures::keptByKey()
{
    QFETCH(int, side);
    QFETCH(bool, kept);
    ui::keepPicture(u"a"_qs, filled(side, side, Qt::red));
    ui::keepPicture(u"b"_qs, filled(8, 8, Qt::blue));
    QPixmap found;
    QCOMPARE(ui::findKeptPicture(u"a"_qs, &found), kept);
    if (kept)
        QCOMPARE(found.toImage().pixelColor(side / 2, side / 2), QColor(Qt::red));
    QVERIFY(ui::findKeptPicture(u"b"_qs, &found));
    QCOMPARE(found.toImage().pixelColor(4, 4), QColor(Qt::blue));
    QVERIFY(!ui::findKeptPicture(u"c"_qs, &found));
}

void TestKeptPictures::leastRecentlyUsedGoesFirst()
{
    // Three pictures of 4 MB each in a cache of 10 MB: the one not looked at since goes.
    ui::keepPicture(u"first"_qs, filled(1024, 1024, Qt::red));
    ui::keepPicture(u"second"_qs, filled(1024, 1024, Qt::green));
    QPixmap found;
    QVERIFY(ui::findKeptPicture(u"first"_qs, &found));
    ui::keepPicture(u"third"_qs, filled(1024, 1024, Qt::blue));
    QVERIFY(ui::findKeptPicture(u"first"_qs, &found));
    QVERIFY(!ui::findKeptPicture(u"second"_qs, &found));
    QVERIFY(ui::findKeptPicture(u"third"_qs, &found));
}

void TestKeptPictures::releasedPicturesAreGone()
{
    ui::keepPicture(u"a"_qs, filled(16, 16, Qt::red));
    ui::releaseKeptPictures();
    QPixmap found;
    QVERIFY(!ui::findKeptPicture(u"a"_qs, &found));
}

void TestKeptPictures::shadowsStayOutOfQtsPixmapCache()
{
    QPixmapCache::clear();
    const QPixmap first = ui::shadowPixmap(QSizeF(120, 40), 8, QColor(0, 0, 0, 80), 12, 1);
    const QPixmap again = ui::shadowPixmap(QSizeF(120, 40), 8, QColor(0, 0, 0, 80), 12, 1);
    QCOMPARE(again.cacheKey(), first.cacheKey()); // kept, not drawn again
    QCOMPARE(QPixmapCache::totalUsed(), 0);
}

QTEST_MAIN(TestKeptPictures)
#include "test_keptpictures.moc"
