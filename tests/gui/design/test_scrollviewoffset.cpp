/*
 * Checks a scroll view that reports its offset as the negated scroll bar value, once the change
 * has returned, and that places its content 8 points above the top of the scrolled area. The
 * content is 1000 high in a view 300 high, so there is room to scroll.
 */
#include "gui/design/ScrollViewOffset.h"
#include "viewtest/ViewTest.h"

#include <QScrollBar>
#include <QTest>
#include <cmath>

using namespace kairu;

namespace {

class TallContent final : public QWidget
{
public:
    QSize sizeHint() const override { return {200, 1000}; }
};

} // namespace

class TestScrollViewOffset : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scrolledPositionsArriveLaterInOrder();
    void contentSitsEightPointsHigher();
};

void TestScrollViewOffset::scrolledPositionsArriveLaterInOrder()
{
    QList<qreal> seen;
    ScrollViewOffset view([&](qreal offset) { seen << offset; }, std::make_unique<TallContent>());
    view.resize(200, 300);
    view.show();
    QCoreApplication::processEvents();
    QVERIFY(seen.isEmpty()); // at rest nothing changed

    view.verticalScrollBar()->setValue(40);
    view.verticalScrollBar()->setValue(120);
    QCOMPARE(view.offset(), -120.0);
    QVERIFY(seen.isEmpty()); // never inside the change that measured it
    QTRY_COMPARE(seen, (QList<qreal>{-40, -120}));
    // The bar already stands at 120, so this changes nothing, and only the 0 after it adds a
    // report.
    view.verticalScrollBar()->setValue(120);
    view.verticalScrollBar()->setValue(0);
    QTRY_COMPARE(seen, (QList<qreal>{-40, -120, 0}));
    // Negating 0 can yield −0, which compares equal to 0, so the list comparison above cannot tell
    // them apart.
    QVERIFY(!std::signbit(seen.last())); // back at the top reads 0, not −0
}

void TestScrollViewOffset::contentSitsEightPointsHigher()
{
    ScrollViewOffset view([](qreal) {}, std::make_unique<TallContent>());
    view.resize(200, 300);
    view.show();
    QCoreApplication::processEvents();
    QWidget* content = view.content();
    QCOMPARE(content->mapTo(view.viewport(), QPoint()), QPoint(0, -8));
    QCOMPARE(content->height(), 1000);
    // The scrolled widget is 8 shorter than its content, so no empty strip is left at the end: −8
    // − 692 + 1000 = 300 in a viewport 300 high.
    QCOMPARE(view.widget()->height(), 992);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QCOMPARE(content->mapTo(view.viewport(), QPoint()).y() + content->height(), view.viewport()->height());
}

QTEST_MAIN(TestScrollViewOffset)
#include "test_scrollviewoffset.moc"
