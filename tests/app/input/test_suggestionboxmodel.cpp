/*
 * Checks the selection rules of a suggestion list: where the selection starts, how arrow keys,
 * hovering and new items move it, and which signals follow. The tests fill a small box with
 * one-letter strings, drive it with calls and compare the index, the selected item or signal
 * counts. An index of -1 stands for no selection, and minIndex() is the value that resetting the
 * index or wrapping downwards returns to. Tests about the pointer share a FakeCursorManager with
 * the box, which counts hides and lets the test report a mouse move; others pass a null manager.
 */
#include "FakeCursorManager.h"

#include "app/input/types/SuggestionBoxModel.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

namespace {

using Box = SuggestionBoxModel<QString>;

// letters(3) gives a, b, c and letters(0) an empty list, so a test can predict the item at an
// index: index 2 is "c". Lists of different counts share their first items, which makes a shrunk
// list easy to stage.
QList<QString> letters(int count)
{
    QList<QString> items;
    for (int i = 0; i < count; ++i)
        items.append(QString(QChar(char16_t(u'a' + i))));
    return items;
}

// A list that shows only its first two items: every rule must see the shorter list.
class FirstTwoBox final : public Box
{
public:
    using Box::Box;
    const QList<QString>& items() const override
    {
        // The shortened list has to live in a member because items() returns a reference;
        // returning mid(0, 2) directly would hand the caller a reference to a destroyed temporary.
        m_shown = Box::items().mid(0, 2);
        return m_shown;
    }

private:
    // Mutable because items() is const yet refills it. Each call overwrites it, so a reference
    // obtained earlier shows the latest result.
    mutable QList<QString> m_shown;
};

} // namespace

// Qt Test runs a slot once for each row added by its namesake ending in _data, and QFETCH reads a
// column by name and type, so a column and its QFETCH have to change together. A failed QCOMPARE
// or QVERIFY leaves the slot at once.
class TestSuggestionBoxModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsAtMinIndexWithoutLookingAtItems_data()
    {
        QTest::addColumn<int>("itemCount");
        QTest::addColumn<std::optional<bool>>("firstItemAsDefaultIndex");
        QTest::addColumn<int>("expected");
        QTest::newRow("absent flag") << 3 << std::optional<bool>() << -1;
        QTest::newRow("flag off") << 3 << std::optional(false) << -1;
        QTest::newRow("flag on") << 3 << std::optional(true) << 0;
        // The start index comes from the flag alone: it is 0 even though an empty list has no item
        // 0.
        QTest::newRow("flag on, no items") << 0 << std::optional(true) << 0;
    }

    void startsAtMinIndexWithoutLookingAtItems()
    {
        QFETCH(int, itemCount);
        QFETCH(std::optional<bool>, firstItemAsDefaultIndex);
        QFETCH(int, expected);
        Box box({letters(itemCount), firstItemAsDefaultIndex, nullptr});
        QCOMPARE(box.selectedIndex(), expected);
        QCOMPARE(box.minIndex(), expected);
        QVERIFY(!box.cursorManager()->isCursorHidden()); // a null manager: every hover selects
        // With no items this hovers -1, which is accepted as "nothing selected" and moves the
        // index from 0 to -1. With three items it hovers the last one, 2.
        box.onHover(itemCount - 1);
        QCOMPARE(box.selectedIndex(), itemCount - 1);
    }

    // One key from a given selection, as the text field forwards it.
    void keyboardWalk_data()
    {
        QTest::addColumn<int>("itemCount");
        QTest::addColumn<bool>("firstItemAsDefaultIndex");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("handled");
        QTest::newRow("3: -1 down") << 3 << false << -1 << true << 0 << true;
        QTest::newRow("3: 2 down wraps to none") << 3 << false << 2 << true << -1 << true;
        QTest::newRow("3: 0 up") << 3 << false << 0 << false << -1 << true;
        QTest::newRow("3: -1 up wraps to last") << 3 << false << -1 << false << 2 << true;
        QTest::newRow("3 first: -1 down") << 3 << true << -1 << true << 0 << true;
        QTest::newRow("3 first: 2 down wraps to first") << 3 << true << 2 << true << 0 << true;
        // Up and Down are not mirror images when the first item is the default: Down from 2 wraps
        // to 0, yet Up from 0 still reaches -1.
        QTest::newRow("3 first: 0 up reaches none") << 3 << true << 0 << false << -1 << true;
        QTest::newRow("3 first: -1 up wraps to last") << 3 << true << -1 << false << 2 << true;
        // In a one-item list a plain step moves the selection but returns false, leaving the key
        // to the text field. A wrap in the same list returns true, as the next row shows.
        QTest::newRow("1: -1 down selects, not handled") << 1 << false << -1 << true << 0 << false;
        QTest::newRow("1: 0 down wraps") << 1 << false << 0 << true << -1 << true;
        QTest::newRow("1: 0 up clears, not handled") << 1 << false << 0 << false << -1 << false;
        QTest::newRow("1: -1 up wraps") << 1 << false << -1 << false << 0 << true;
        QTest::newRow("1 first: 0 down wraps to first") << 1 << true << 0 << true << 0 << true;
        // The last index of an empty list is -1, so Down counts as being at the end and returns to
        // minIndex(), while Up from -1 wraps to that same -1.
        QTest::newRow("empty: down") << 0 << false << -1 << true << -1 << true;
        QTest::newRow("empty first: down") << 0 << true << 0 << true << 0 << true;
        QTest::newRow("empty: up") << 0 << false << -1 << false << -1 << true;
        QTest::newRow("empty first: up from 0") << 0 << true << 0 << false << -1 << true;
        QTest::newRow("empty first: up from -1") << 0 << true << -1 << false << -1 << true;
        // A stale index is not clamped first. 5 lies past the last index 2, so Down wraps to -1,
        // whereas Up only subtracts one and lands on 4, still outside the list.
        QTest::newRow("stale 5 of 3: down wraps") << 3 << false << 5 << true << -1 << true;
        QTest::newRow("stale 5 of 3: up steps") << 3 << false << 5 << false << 4 << true;
    }

    void keyboardWalk()
    {
        QFETCH(int, itemCount);
        QFETCH(bool, firstItemAsDefaultIndex);
        QFETCH(int, start);
        QFETCH(bool, down);
        QFETCH(int, expected);
        QFETCH(bool, handled);
        auto cursor = std::make_shared<FakeCursorManager>();
        Box box({letters(itemCount), firstItemAsDefaultIndex, cursor});
        // setSelectedIndex() stores the value without a range check, which lets the stale rows
        // start at 5; setIndex() would refuse it.
        box.setSelectedIndex(start);
        QCOMPARE(down ? box.resolveDown() : box.resolveUp(), handled);
        QCOMPARE(box.selectedIndex(), expected);
        QCOMPARE(cursor->hides, 0); // the keys never touch the pointer
    }

    void setSuggestionsPutsTheSelectionBack_data()
    {
        QTest::addColumn<bool>("firstItemAsDefaultIndex");
        QTest::addColumn<int>("newCount");
        QTest::addColumn<int>("expected");
        QTest::addColumn<std::optional<QString>>("selected");
        QTest::newRow("plain list") << false << 3 << -1 << std::optional<QString>();
        QTest::newRow("first as default") << true << 3 << 0 << std::optional(u"a"_qs);
        // Index 0 has no item behind it here, so getSelectedItem() answers nullopt.
        QTest::newRow("first as default, empty") << true << 0 << 0 << std::optional<QString>();
    }

    void setSuggestionsPutsTheSelectionBack()
    {
        QFETCH(bool, firstItemAsDefaultIndex);
        QFETCH(int, newCount);
        QFETCH(int, expected);
        QFETCH(std::optional<QString>, selected);
        Box box({letters(4), firstItemAsDefaultIndex, nullptr});
        // Moves off the start index so that the reset is visible. Index 2 is still valid in a new
        // list of three, so the return to minIndex() is more than a range correction.
        box.setIndex(2);
        box.setSuggestions(letters(newCount));
        QCOMPARE(box.selectedIndex(), expected);
        QCOMPARE(box.getSelectedItem(), selected);
    }

    void selectionAcceptsMinusOneAndIndexesOnly_data()
    {
        QTest::addColumn<bool>("firstItemAsDefaultIndex");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expected");
        QTest::newRow("-1") << false << -1 << -1;
        QTest::newRow("-1 with first as default") << true << -1 << -1;
        QTest::newRow("last") << false << 2 << 2;
        QTest::newRow("item count") << false << 3 << 1;
        QTest::newRow("-2") << false << -2 << 1;
    }

    void selectionAcceptsMinusOneAndIndexesOnly()
    {
        QFETCH(bool, firstItemAsDefaultIndex);
        QFETCH(int, index);
        QFETCH(int, expected);
        Box box({letters(3), firstItemAsDefaultIndex, nullptr});
        // Starting from 1 tells refusing from clamping: a clamped 3 would end at 2 and a clamped
        // -2 at -1, while a refused index leaves 1.
        box.setIndex(1);
        box.setIndex(index);
        QCOMPARE(box.selectedIndex(), expected);
    }

    void getSelectedItemNeedsAnIndexOfTheList()
    {
        Box box({letters(3), false, nullptr});
        QCOMPARE(box.getSelectedItem(), std::nullopt);
        box.setIndex(2);
        QCOMPARE(box.getSelectedItem(), std::optional(u"c"_qs));
        box.setItems(letters(2)); // stale: the items shrank under the selection
        QCOMPARE(box.selectedIndex(), 2);
        QCOMPARE(box.getSelectedItem(), std::nullopt);
    }

    void recalculateFallsBackToMinIndex_data()
    {
        QTest::addColumn<bool>("firstItemAsDefaultIndex");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain list") << false << -1;
        QTest::newRow("first as default") << true << 0;
    }

    void recalculateFallsBackToMinIndex()
    {
        QFETCH(bool, firstItemAsDefaultIndex);
        QFETCH(int, expected);
        Box box({letters(5), firstItemAsDefaultIndex, nullptr});
        box.setIndex(1);
        box.recalculateSelectedIndex();
        QCOMPARE(box.selectedIndex(), 1); // still inside: unchanged
        box.setIndex(4);
        box.setItems(letters(2));
        box.recalculateSelectedIndex();
        QCOMPARE(box.selectedIndex(), expected); // not the new last item
    }

    void resetClearsEvenTheDefaultSelection()
    {
        Box box({letters(3), true, nullptr});
        box.setIndex(2);
        box.reset();
        QCOMPARE(box.selectedIndex(), -1);
        QVERIFY(box.items().isEmpty());
        // reset() goes to -1 whatever the flag says, but resetIndex() goes to minIndex(), so 0
        // comes back although the list is now empty.
        box.resetIndex();
        QCOMPARE(box.selectedIndex(), 0);
    }

    void hoverSelectsOnlyAfterThePointerMoved()
    {
        auto cursor = std::make_shared<FakeCursorManager>();
        Box box({{}, false, cursor});
        box.setSuggestions(letters(3));
        QCOMPARE(cursor->hides, 1);
        box.onHover(1); // the list appeared under a resting pointer
        QCOMPARE(box.selectedIndex(), -1);
        cursor->mouseMoved();
        box.onHover(1);
        QCOMPARE(box.selectedIndex(), 1);
        box.onHover(3); // past the list: ignored like any bad index
        QCOMPARE(box.selectedIndex(), 1);

        box.setSuggestions(box.items()); // the same list still hides the pointer
        QCOMPARE(cursor->hides, 2);
        // The -1 below comes from setSuggestions() resetting the earlier 1. This hover changes
        // nothing, since no mouse move has followed the second hide.
        box.onHover(2);
        QCOMPARE(box.selectedIndex(), -1);

        // Neither the keys, nor setIndex, nor reset touch the pointer.
        box.resolveDown();
        box.resolveUp();
        box.setIndex(0);
        box.reset();
        QCOMPARE(cursor->hides, 2);
    }

    void everyAssignmentIsAnnounced()
    {
        Box box({letters(2), false, nullptr});
        // Qt's moc does not support class templates, so the signals are named through
        // SuggestionBoxModelSignals and not through Box.
        QSignalSpy selected(&box, &SuggestionBoxModelSignals::selectedIndexChanged);
        QSignalSpy items(&box, &SuggestionBoxModelSignals::itemsChanged);
        box.setIndex(-1); // unchanged value
        box.setItems(box.items());
        QCOMPARE(selected.count(), 1);
        QCOMPARE(items.count(), 1);
        box.setSuggestions(letters(2)); // the items, then the reset index, then nothing to recalculate
        QCOMPARE(items.count(), 2);
        QCOMPARE(selected.count(), 2);
    }

    void overriddenItemsGovernEveryRule()
    {
        // The box stores five items but shows two. A rule that read the stored list would betray
        // itself: the last index would be 4, and setIndex(2) would be accepted.
        FirstTwoBox box({letters(5), false, nullptr});
        QCOMPARE(box.maxCount(), 1);
        box.setIndex(2);
        QCOMPARE(box.selectedIndex(), -1);
        box.resolveUp();
        QCOMPARE(box.selectedIndex(), 1);
        QCOMPARE(box.getSelectedItem(), std::optional(u"b"_qs));
        box.resolveDown();
        QCOMPARE(box.selectedIndex(), -1);
        // Index 3 exists among the five stored items but not among the two shown, so recalculating
        // has to drop it.
        box.setSelectedIndex(3);
        box.recalculateSelectedIndex();
        QCOMPARE(box.selectedIndex(), -1);
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include has to follow because the
// Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TestSuggestionBoxModel)
#include "test_suggestionboxmodel.moc"
