// The lazy stack's kept sections: widgets their owner keeps and hands out again, as a long list's rows are.
#include "gui/design/LLazyVStack.h"
#include "platform/ui/Sync.h"
#include "viewtest/ViewTest.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace kairu;

namespace {

constexpr int rowHeight = 30;

// A widget that counts the times it was hidden.
class Row final : public QWidget
{
public:
    int hidden = 0;
    QSize sizeHint() const override { return {40, rowHeight}; }

protected:
    void hideEvent(QHideEvent*) override { ++hidden; }
};

// A stack of 100 kept rows in a scroll area 300 high: ten rows show, the rest are out of reach.
struct KeptRows
{
    KeptRows()
    {
        for (int i = 0; i < 100; ++i) {
            rows << new Row;
            rows.last()->setObjectName(QString::number(i));
        }
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(stack);
        column->addStretch(1);
        area.setWidgetResizable(true);
        area.setWidget(content);
        area.resize(200, 300);
        show(rows);
    }
    ~KeptRows()
    {
        // Rows never placed were never the stack's.
        for (const QPointer<Row>& row : std::as_const(rows))
            if (row && !row->parentWidget())
                delete row.data();
    }

    void show(const QList<QPointer<Row>>& shown)
    {
        QList<LLazyVStack::Section> sections;
        for (const QPointer<Row>& row : shown)
            sections.append({row->objectName(), {}, [row] { return row.data(); }, rowHeight, true});
        stack->setSections(std::move(sections));
        ui::flush();
    }
    // Scrolled, and a few turns of the event loop for what the stack deletes over turns.
    void scrollTo(int value)
    {
        area.verticalScrollBar()->setValue(value);
        ui::flush();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Each row's state by index: 'v' on screen, 'h' hidden but kept, '.' never placed, 'x' deleted.
    QString states(int from, int to) const
    {
        QString text;
        for (int i = from; i < to; ++i)
            text += !rows[i] ? u'x' : !rows[i]->parentWidget() ? u'.' : rows[i]->isVisible() ? u'v' : u'h';
        return text;
    }

    QScrollArea area;
    LLazyVStack* stack = new LLazyVStack;
    QList<QPointer<Row>> rows;
};

} // namespace

class TestLLazyVStack : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    // Rows out of reach are hidden and kept; scrolled back, the same rows show again.
    void keptRowsOutliveTheirReach()
    {
        KeptRows f;
        f.area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.area));
        ui::flush();
        QCOMPARE(f.states(0, 3), u"vvv"_qs);
        QCOMPARE(f.states(97, 100), u"..."_qs);
        f.scrollTo(f.area.verticalScrollBar()->maximum());
        QCOMPARE(f.states(0, 3), u"hhh"_qs);
        QCOMPARE(f.states(97, 100), u"vvv"_qs);
        QCOMPARE(f.rows[99]->y(), 99 * rowHeight);
        f.scrollTo(0);
        QCOMPARE(f.states(0, 3), u"vvv"_qs);
        QCOMPARE(f.states(97, 100), u"hhh"_qs);
    }

    // New sections leave the rows still in reach on screen, never hidden for a moment; the rows they leave
    // out, or put out of reach, are hidden.
    void rowsInReachStayThroughNewSections()
    {
        KeptRows f;
        f.area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.area));
        ui::flush();
        QList<QPointer<Row>> changed = f.rows;
        changed.removeAt(1);
        changed.move(1, changed.size() - 1); // the third row goes to the end
        f.show(changed);
        QCOMPARE(f.states(0, 5), u"vhhvv"_qs);
        QCOMPARE(f.rows[0]->hidden, 0);
        QCOMPARE(f.rows[3]->y(), rowHeight);
        QCOMPARE(f.rows[3]->hidden, 0);
    }

    // Built rows follow the stack's width.
    void keptRowsFollowTheWidth()
    {
        KeptRows f;
        f.area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.area));
        ui::flush();
        QCOMPARE(f.rows[0]->width(), f.stack->width());
        const int before = f.stack->width();
        f.area.resize(320, 300);
        ui::flush();
        QCOMPARE(f.stack->width(), before + 120);
        QCOMPARE(f.rows[0]->width(), f.stack->width());
    }
};

QTEST_MAIN(TestLLazyVStack)
#include "test_llazyvstack.moc"
