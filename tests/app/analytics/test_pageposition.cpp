/*
 * Drives a PagePosition through single steps, shifts and jumps, and checks both the index it ends
 * on and the signals it sends. A data row gives a start index, a page count and a move; the test
 * applies that move to a fresh position and compares the recorded flags with the row's list.
 */
#include "app/analytics/types/PagePosition.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kairu;

class TestPagePosition : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Steps stay on the pages; shifts and jumps follow the pages the owner inserted, without animation.
    void moves_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("move");
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<bool>>("announced"); // the animation flag of each change signal
        QTest::newRow("next") << 2 << 5 << "next" << 3 << QList<bool>{true};
        QTest::newRow("next on the last page") << 4 << 5 << "next" << 4 << QList<bool>{};
        QTest::newRow("next with no pages") << 0 << 0 << "next" << 0 << QList<bool>{};
        QTest::newRow("previous") << 2 << 5 << "previous" << 1 << QList<bool>{true};
        QTest::newRow("previous on the first page") << 0 << 5 << "previous" << 0 << QList<bool>{};
        // The shift is relative and the jump absolute, both by the constant 2 in moves(): from
        // page 1 a shift ends on 3, while from page 4 the jump ends on 2.
        QTest::newRow("shift by two") << 1 << 7 << "shift" << 3 << QList<bool>{false};
        QTest::newRow("jump") << 4 << 7 << "jump" << 2 << QList<bool>{false};
        QTest::newRow("jump to where it is") << 2 << 5 << "jump" << 2 << QList<bool>{};
    }

    void moves()
    {
        QFETCH(int, start);
        QFETCH(int, pages);
        QFETCH(QString, move);
        QFETCH(QList<bool>, announced);
        PagePosition position(start);
        position.setPageCount(pages);
        // The spy attaches only after the page count is set, so a signal from the setup could not
        // enter the flags.
        QSignalSpy changed(&position, &PagePosition::changed);
        if (move == u"next")
            position.next();
        else if (move == u"previous")
            position.previous();
        else if (move == u"shift")
            position.shift(2);
        else
            position.jump(2);
        QTEST(position.index(), "index");
        QList<bool> flags;
        for (const QList<QVariant>& args : changed)
            flags.append(args[0].toBool());
        // Comparing whole lists checks the number of signals as well as their flags; an empty list
        // demands silence.
        QCOMPARE(flags, announced);
    }
};

QTEST_GUILESS_MAIN(TestPagePosition)
#include "test_pageposition.moc"
