/*
 * Pins down the order arithmetic of SortableList and its drag and drop states. A moved item gets
 * the midpoint between its new neighbours, or 4096 beyond the end it goes to; where the gap is too
 * narrow or a needed order is absent, the whole list is renumbered in steps of 4096. The first
 * tests call these calculations directly. The later ones start a drag, enter a row and end the
 * drop, then read what the list reported from the Fixture's record.
 */
#include "app/design/SortableList.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kairu;

namespace {

// The comparison covers the order as well as the id, so a test that compares whole items also
// notices a changed order.
struct Item
{
    QString id;
    std::optional<double> order;
    friend bool operator==(const Item&, const Item&) = default;
};

using Orders = QList<std::optional<double>>;
using Updates = QList<UpdateOrder>;

// Items "A", "B", … with the given orders, in that display order.
QList<Item> items(const Orders& orders)
{
    QList<Item> list;
    for (qsizetype i = 0; i < orders.size(); ++i)
        list.append({QString(QChar(char16_t(u'A' + i))), orders[i]});
    return list;
}

// One call of the list's callback. An index of -1 stands for a drag that began outside the list
// (from) or for no row entered (to).
struct Drop
{
    int from;
    int to;
    Updates updates;
};

// A list over the items as given (in ascending order, so creation keeps them), recording each drop it
// reports.
struct Fixture
{
    // The callback captures this, so a Fixture must stay where it was built. The drops are
    // declared before the list and therefore exist before it and outlive it.
    explicit Fixture(const Orders& orders)
        : list(SortableList<Item>::SuggestionBoxModelParams{items(orders), std::nullopt, nullptr},
               [this](int from, int to, const Updates& updates) {
                   drops.append({from, to, updates});
               })
    {
    }

    QList<Drop> drops;
    SortableList<Item> list;
};

// The updates of a full renumbering, each letter being an id in its new place: "BCA" gives B = 0,
// C = 4096 and A = 8192. Items whose order happens not to change are listed too.
Updates renumbering(const QString& ids)
{
    Updates updates;
    for (qsizetype i = 0; i < ids.size(); ++i)
        updates.append({QString(ids[i]), double(i) * 4096});
    return updates;
}

// Text for failure messages, such as "A=6144 B=none". QString::number() keeps six significant
// digits, so orders that differ beyond them look alike here although the comparison told them
// apart.
QString describe(const Updates& updates)
{
    QStringList parts;
    for (const auto& u : updates)
        parts << u.id + QLatin1Char('=') + (u.order ? QString::number(*u.order) : QStringLiteral("none"));
    return parts.join(QLatin1Char(' '));
}

} // namespace

Q_DECLARE_METATYPE(Orders)
Q_DECLARE_METATYPE(Updates)

class TestSortableList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recalculateOrder_data()
    {
        QTest::addColumn<Orders>("orders");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<Updates>("expected");
        const Orders three{0.0, 4096.0, 8192.0};
        // Without A the list is B, C; place 1 lies between them, so A gets (4096 + 8192) / 2 =
        // 6144.
        QTest::newRow("first down one: midpoint") << three << 0 << 1 << Updates{{"A", 6144.0}};
        // Beyond the first item: 0 - 4096. The move to the end mirrors it with 8192 + 4096 =
        // 12288.
        QTest::newRow("last to the front") << three << 2 << 0 << Updates{{"C", -4096.0}};
        QTest::newRow("first to the end") << three << 0 << 2 << Updates{{"A", 12288.0}};
        QTest::newRow("second to the front") << three << 1 << 0 << Updates{{"B", -4096.0}};
        QTest::newRow("second to the end") << three << 1 << 2 << Updates{{"B", 12288.0}};
        // Moving up, the neighbours are the rows at to - 1 and to, here 0 and 4096; moving down
        // they are the rows at to and to + 1.
        QTest::newRow("up between the first two")
            << Orders{0.0, 4096.0, 8192.0, 12288.0} << 3 << 1 << Updates{{"D", 2048.0}};
        // A move that changes nothing and one with an invalid index both give an empty list, so
        // the result does not tell them apart.
        QTest::newRow("same place") << three << 1 << 1 << Updates{};
        QTest::newRow("from out of range") << three << 3 << 1 << Updates{};
        QTest::newRow("to out of range") << three << 1 << -1 << Updates{};
        // The limit lies above 0.24 and at most at 0.25. The values here are exact in binary, so
        // comparing 10.125 for equality is sound.
        QTest::newRow("gap of 0.25 is split")
            << Orders{0.0, 10.0, 10.25, 30.0} << 0 << 1 << Updates{{"A", 10.125}};
        QTest::newRow("gap of 0.2 renumbers the moved order")
            << Orders{0.0, 10.0, 10.2, 30.0} << 0 << 1 << renumbering("BACD");
        QTest::newRow("gap of 0.24 renumbers")
            << Orders{0.0, 10.0, 10.24, 30.0} << 3 << 2 << renumbering("ABDC");
        // A is dragged onto C's place: B stays first, which an exchange of A and C would not keep.
        QTest::newRow("narrow gap: the list in the dragged order")
            << Orders{0.0, 10.0, 10.1, 10.2, 30.0} << 0 << 2 << renumbering("BCADE");
        // An absent order counts as 0 when the Fixture's list is sorted. The orders in these rows
        // are chosen so that such an item keeps its place and the letters still match the
        // positions.
        QTest::newRow("front without order renumbers")
            << Orders{std::nullopt, 4096.0, 8192.0} << 2 << 0 << renumbering("CAB");
        QTest::newRow("end without order renumbers")
            << Orders{-8192.0, -4096.0, std::nullopt} << 0 << 2 << renumbering("BCA");
        // The end the item leaves has an order, but C, the neighbour below its new place, has
        // none, so there is no midpoint to take.
        QTest::newRow("neighbour without order renumbers")
            << Orders{-9000.0, -4096.0, std::nullopt, 9000.0} << 0 << 1 << renumbering("BACD");
    }

    void recalculateOrder()
    {
        QFETCH(Orders, orders);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(Updates, expected);
        Fixture f(orders);
        const Updates updates = f.list.recalculateOrder(from, to);
        QVERIFY2(updates == expected, qPrintable(describe(updates)));
    }

    // The order for a new item behind the one at the index, with the updates that other items need
    // first. For rows with present = false the order and updates are fillers.
    void addOrderAfter_data()
    {
        QTest::addColumn<Orders>("orders");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("present");
        QTest::addColumn<double>("order");
        QTest::addColumn<Updates>("further");
        QTest::newRow("after the last") << Orders{0.0, 4096.0} << 1 << true << 8192.0 << Updates{};
        // An absent order counts as 0, hence 0 + 4096.
        QTest::newRow("after a last without order")
            << Orders{-5.0, std::nullopt} << 1 << true << 4096.0 << Updates{};
        QTest::newRow("past the end") << Orders{0.0, 4096.0} << 2 << false << 0.0 << Updates{};
        QTest::newRow("negative index") << Orders{0.0} << -1 << false << 0.0 << Updates{};
        QTest::newRow("between two") << Orders{0.0, 4096.0} << 0 << true << 2048.0 << Updates{};
        // A midpoint needs an order on both sides. With one absent, the result is the anchor's
        // order, or 0 without one, plus 4096: here 4096, and in the next row -100 + 4096 = 3996.
        QTest::newRow("anchor without order")
            << Orders{std::nullopt, 100.0} << 0 << true << 4096.0 << Updates{};
        QTest::newRow("next without order")
            << Orders{-100.0, std::nullopt} << 0 << true << 3996.0 << Updates{};
        // The gap of 0.1 is too narrow, so A, B and C become 0, 4096 and 8192 first; the new order
        // is then (4096 + 8192) / 2 = 6144. It fits only together with the renumbering returned
        // beside it.
        QTest::newRow("narrow gap renumbers first")
            << Orders{0.0, 10.0, 10.1} << 1 << true << 1.5 * 4096 << renumbering("ABC");
    }

    void addOrderAfter()
    {
        QFETCH(Orders, orders);
        QFETCH(int, index);
        QFETCH(bool, present);
        QFETCH(double, order);
        QFETCH(Updates, further);
        Fixture f(orders);
        const auto result = f.list.addOrderAfter(index);
        QCOMPARE(result.has_value(), present);
        if (!present)
            return;
        // The first part carries the id of the item at the index, next to the order computed for
        // the place behind it.
        QCOMPARE(result->first.id, f.list.items()[index].id);
        QCOMPARE(result->first.order, std::optional(order));
        QVERIFY2(result->second == further, qPrintable(describe(result->second)));
    }

    void newOrderAtTheEnd_data()
    {
        QTest::addColumn<Orders>("orders");
        QTest::addColumn<double>("order");
        QTest::newRow("empty") << Orders{} << 0.0;
        QTest::newRow("after 8192") << Orders{0.0, 8192.0} << 12288.0;
        // Gives 0, whereas addOrderAfter() on the same last item gives 4096.
        QTest::newRow("last without order") << Orders{-5.0, std::nullopt} << 0.0;
    }

    void newOrderAtTheEnd()
    {
        QFETCH(Orders, orders);
        QFETCH(double, order);
        Fixture f(orders);
        QCOMPARE(f.list.getNewOrder(), order);
    }

    void resetAllOrderKeepsTheListOrder()
    {
        Fixture f({5.0, 7.0, 9.0});
        QCOMPARE(f.list.resetAllOrder(), renumbering("ABC"));
    }

    // Sorted ascending by order, an item without order counting as 0; equal orders keep their places.
    void creationSortsByOrder()
    {
        const QList<Item> given{{"A", 10.0}, {"B", std::nullopt}, {"C", -5.0}, {"D", 0.0}, {"E", 3.0}};
        SortableList<Item> list({given, std::nullopt, nullptr}, {});
        QStringList ids;
        for (const Item& item : list.items())
            ids << item.id;
        // B and D both count as 0 and stay in the order given, so the sort has to be stable.
        QCOMPARE(ids, (QStringList{"C", "B", "D", "E", "A"}));
        QCOMPARE(list.selectedIndex(), -1);
        // The second parameter asks for a selection on creation: true selects index 0 of the
        // sorted list, nullopt leaves -1.
        SortableList<Item> selecting({given, true, nullptr}, {});
        QCOMPARE(selecting.selectedIndex(), 0);
    }

    // A drop is reported unless the row is the dragged one itself, and the entered row becomes the
    // selection in each case, even when that is -1. Updates come only with two valid, different
    // rows: D between 0 and 4096 gets 2048.
    void dropReportsAndSelects_data()
    {
        QTest::addColumn<int>("dragged");
        QTest::addColumn<int>("entered");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<Updates>("updates");
        QTest::addColumn<int>("selected");
        QTest::newRow("onto another row") << 3 << 1 << true << Updates{{"D", 2048.0}} << 1;
        QTest::newRow("onto its own row") << 2 << 2 << false << Updates{} << 2;
        QTest::newRow("no row entered") << 1 << -1 << true << Updates{} << -1;
        QTest::newRow("drag from elsewhere") << -1 << 2 << true << Updates{} << 2;
    }

    void dropReportsAndSelects()
    {
        QFETCH(int, dragged);
        QFETCH(int, entered);
        QFETCH(bool, reported);
        QFETCH(Updates, updates);
        QFETCH(int, selected);
        Fixture f({0.0, 4096.0, 8192.0, 12288.0});
        if (dragged >= 0)
            f.list.onDragStart(dragged);
        if (entered >= 0) {
            // Each row's drop target turns the drag events into calls on the list.
            const DragDropDelegate row = f.list.dropDelegate(entered);
            row.dropEntered();
            // Leaving a row sets the state back to Idle but keeps its drop index; entering again
            // resumes the drag before the drop.
            row.dropExited();
            QVERIFY(f.list.state() == SortableList<Item>::State::Idle);
            QCOMPARE(f.list.dropIndex(), entered);
            row.dropEntered();
            QVERIFY(row.performDrop());
        } else {
            // With no row entered there is no drop target to go through, so the end is called
            // directly.
            f.list.onDropEnd();
        }
        QCOMPARE(f.drops.size(), reported ? 1 : 0);
        if (reported) {
            QCOMPARE(f.drops[0].from, dragged);
            QCOMPARE(f.drops[0].to, entered);
            QVERIFY2(f.drops[0].updates == updates, qPrintable(describe(f.drops[0].updates)));
        }
        QCOMPARE(f.list.selectedIndex(), selected);
        // Whatever the outcome of the drop, the whole drag state is cleared, the dragged item
        // included.
        QCOMPARE(f.list.dropIndex(), -1);
        QCOMPARE(f.list.dragIndex(), -1);
        QVERIFY(!f.list.dragItem());
        QVERIFY(f.list.state() == SortableList<Item>::State::Idle);
    }

    void dragFollowsStartAndEnter()
    {
        Fixture f({0.0, 4096.0});
        QSignalSpy states(&f.list, &SortableListSignals::stateChanged);
        f.list.onDragStart(1);
        QCOMPARE(f.list.dragItem(), std::optional(Item{"B", 4096.0}));
        QVERIFY(f.list.state() == SortableList<Item>::State::Dragging);
        // An index outside the list is kept as the drag index, but there is no item for it.
        f.list.onDragStart(5);
        QVERIFY(!f.list.dragItem());
        QCOMPARE(f.list.dragIndex(), 5);
        f.list.resetStates();
        // Entering a row without a start is enough for Dragging, as with a drag that began
        // elsewhere.
        f.list.onDropEnter(0);
        QVERIFY(f.list.state() == SortableList<Item>::State::Dragging);
        // Each of the four calls above is expected to be announced.
        QCOMPARE(states.count(), 4);
    }

    // A reset forgets the drag and the items but keeps the dragged item.
    void resetKeepsTheDraggedItem()
    {
        Fixture f({0.0, 4096.0});
        f.list.setIndex(1);
        f.list.onDragStart(0);
        f.list.onDropEnter(1);
        f.list.reset();
        QVERIFY(f.list.items().isEmpty());
        QCOMPARE(f.list.selectedIndex(), -1);
        QCOMPARE(f.list.dropIndex(), -1);
        QCOMPARE(f.list.dragIndex(), -1);
        QVERIFY(f.list.state() == SortableList<Item>::State::Idle);
        // Unlike after a drop, an item here does not mean that a drag is running; the state tells
        // that.
        QCOMPARE(f.list.dragItem(), std::optional(Item{"A", 0.0}));
    }

    void selectionAcceptsOnlyIndexesOfTheList_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("selected");
        QTest::newRow("-1") << -1 << -1;
        QTest::newRow("last") << 2 << 2;
        QTest::newRow("past the end") << 3 << 1;
        QTest::newRow("-2") << -2 << 1;
    }

    void selectionAcceptsOnlyIndexesOfTheList()
    {
        QFETCH(int, index);
        QFETCH(int, selected);
        Fixture f({0.0, 1.0, 2.0});
        // Starting from 1 separates the outcomes: an ignored index leaves 1, while -1 clears the
        // selection.
        f.list.setIndex(1);
        f.list.setIndex(index);
        QCOMPARE(f.list.selectedIndex(), selected);
    }
};

QTEST_GUILESS_MAIN(TestSortableList)
#include "test_sortablelist.moc"
