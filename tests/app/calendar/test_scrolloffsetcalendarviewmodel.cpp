/*
 * Checks that a scroll offset passes through the view model unfiltered: a value set by call or by
 * property name can be read back at once and goes out with scrollOffsetChanged, with no test for
 * equality on the way. Each test has its own model and spy, so no count carries over.
 */
#include "app/calendar/ScrollOffsetCalendarViewModel.h"

#include <QSignalSpy>
#include <QTest>

using namespace kairu;

class TestScrollOffsetCalendarViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every report is kept as given and announced, a repeated one too: the minimap redraws on each.
    void everyReportIsKeptAndAnnounced()
    {
        ScrollOffsetCalendarViewModel model;
        QCOMPARE(model.scrollOffset(), 0.0);
        QSignalSpy spy(&model, &ScrollOffsetCalendarViewModel::scrollOffsetChanged);

        // Equal neighbours matter here: a setter that skipped unchanged values would leave the spy
        // at 1 instead of 2 when i is 1.
        const QList<double> reports = {-120, -120, 0, 0, 35.5, -1e6, -0.25};
        for (int i = 0; i < reports.size(); ++i) {
            model.setScrollOffset(reports[i]);
            QCOMPARE(model.scrollOffset(), reports[i]);
            QCOMPARE(spy.size(), i + 1);
            QCOMPARE(spy.last().at(0).toDouble(), reports[i]);
        }
    }

    // Views bind to the property by name.
    void propertyAnnouncesThroughItsNotifySignal()
    {
        ScrollOffsetCalendarViewModel model;
        QSignalSpy spy(&model, &ScrollOffsetCalendarViewModel::scrollOffsetChanged);
        QVERIFY(model.setProperty("scrollOffset", -42.0));
        QVERIFY(model.setProperty("scrollOffset", -42.0));
        QCOMPARE(model.property("scrollOffset").toDouble(), -42.0);
        QCOMPARE(spy.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestScrollOffsetCalendarViewModel)
#include "test_scrolloffsetcalendarviewmodel.moc"
