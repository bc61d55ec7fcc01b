#include "platform/ui/HeightCachingColumn.h"
#include "viewtest/ViewTest.h"

#include <QTest>
#include <algorithm>

using namespace kairu;
using ui::HeightCachingColumn;

namespace {

// A row whose height follows its width as wrapped text does: `area` square points, at least one 10-point
// line. Counts how often it is measured.
class Wrapping final : public QWidget
{
public:
    explicit Wrapping(int area) : m_area(area)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void setArea(int area)
    {
        m_area = area;
        updateGeometry();
    }
    int height(int width) const { return std::max(10, (m_area + width - 1) / width); }

    QSize sizeHint() const override { return {100, height(100)}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        ++measured;
        return height(width);
    }

    mutable int measured = 0;

private:
    int m_area;
};

HeightCachingColumn* tightColumn(QWidget* owner = nullptr)
{
    auto* column = new HeightCachingColumn(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

const QList<int> widths{300, 200, 450};

} // namespace

class TestHeightCachingColumn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    // Rows stacked without gaps: the column's height (and minimum) at a width is the sum of its rows'
    // heights there, after any of them changed. A row in a nested column tells the column at once; one in a
    // child widget tells it when the child's layout request comes, as in the toolkit's own column.
    void heightFollowsTheRows_data()
    {
        QTest::addColumn<int>("changed");
        QTest::addColumn<int>("area");
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("own row grows") << 0 << 20000 << true;
        QTest::newRow("own row shrinks") << 0 << 500 << true;
        QTest::newRow("row of a nested column") << 1 << 20000 << true;
        QTest::newRow("row of a child widget's column") << 2 << 20000 << false;
    }
    void heightFollowsTheRows()
    {
        QFETCH(int, changed);
        QFETCH(int, area);
        QFETCH(bool, atOnce);
        QWidget top;
        HeightCachingColumn* outer = tightColumn(&top);
        auto* own = new Wrapping(6000);
        outer->addWidget(own);
        HeightCachingColumn* inner = tightColumn();
        outer->addLayout(inner);
        auto* nested = new Wrapping(3000);
        inner->addWidget(nested);
        auto* box = new QWidget;
        auto* inBox = new Wrapping(9000);
        tightColumn(box)->addWidget(inBox);
        outer->addWidget(box);
        const QList<Wrapping*> rows{own, nested, inBox};
        top.resize(300, 400);
        top.show();
        QCoreApplication::processEvents();

        const auto expectSums = [&] {
            for (const int width : widths) {
                int sum = 0;
                for (const Wrapping* row : rows)
                    sum += row->height(width);
                QCOMPARE(outer->heightForWidth(width), sum);
                QCOMPARE(outer->minimumHeightForWidth(width), sum);
            }
        };
        expectSums();
        rows[changed]->setArea(area);
        if (atOnce)
            expectSums();
        QCoreApplication::processEvents();
        expectSums();
    }

    // Asked again for widths it was asked before, a tree of columns measures none of its rows again, however
    // the widths alternate.
    void widthsAskedBeforeMeasureNothing()
    {
        QWidget top;
        HeightCachingColumn* outer = tightColumn(&top);
        QList<Wrapping*> rows;
        for (int group = 0; group < 3; ++group) {
            auto* box = new QWidget;
            HeightCachingColumn* column = tightColumn(box);
            for (int row = 0; row < 3; ++row) {
                rows << new Wrapping(1000 * (group + row + 1));
                column->addWidget(rows.last());
            }
            outer->addWidget(box);
        }
        top.resize(300, 400);
        top.show();
        QCoreApplication::processEvents();
        for (const int width : widths) {
            outer->heightForWidth(width);
            outer->minimumHeightForWidth(width);
        }
        const auto measured = [&] {
            int sum = 0;
            for (const Wrapping* row : rows)
                sum += row->measured;
            return sum;
        };
        const int before = measured();
        for (int round = 0; round < 3; ++round) {
            for (const int width : widths) {
                outer->heightForWidth(width);
                outer->minimumHeightForWidth(width);
                top.heightForWidth(width);
            }
        }
        QCOMPARE(measured(), before);
    }
};

QTEST_MAIN(TestHeightCachingColumn)
#include "test_heightcachingcolumn.moc"
