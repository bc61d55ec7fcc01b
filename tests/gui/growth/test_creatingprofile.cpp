/*
 * Drives the profile-creation view through its timed sequence on a virtual clock, so a moment can
 * be hit to the millisecond without waiting. Step builds the view on its own animator, scheduler
 * and theme, and its callback records how often and when the view moves on. The tests show the
 * view first, then advance the scheduler and look at lines, check marks and calls. Hiding and
 * removal are checked the same way, including a call still due when the view is gone.
 */
#include "gui/design/ControlFixture.h"
#include "gui/design/TextLoadingToCheckmarkView.h"
#include "gui/design/ViewFixtures.h"
#include "gui/growth/CreatingProfileBasedOnView.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QPointer>
#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;
using Stage = TextLoadingToCheckmarkView::Stage;

namespace {

struct Step
{
    // The callback holds this, so a Step has to stay where it was made. nexts and nextAt are set
    // up after view, so the callback must not run inside the view's constructor.
    explicit Step(int curr = 0)
        : view(new CreatingProfileBasedOnView(time.animator, time.scheduler, *theme.theme, curr, [this] {
              ++nexts;
              nextAt = time.clock.now();
          }))
    {
        view->resize(600, 700);
    }
    // Runs before the members go, so the view is deleted while its animator, scheduler and theme
    // still exist. If a test has deleted the view already, the QPointer is null and this does
    // nothing.
    ~Step() { delete view; }

    // Takes the time since the start, not a step: after advanceTo(3500), advanceTo(7700) moves the
    // clock on by 4200. Times must not go back.
    void advanceTo(qint64 ms)
    {
        time.scheduler.advance(std::chrono::milliseconds(ms - elapsed));
        elapsed = ms;
    }
    // How many lines show, and how many of them carry their check mark.
    int shown() const
    {
        int count = 0;
        while (count < 5 && view->line(count))
            ++count;
        return count;
    }
    int checked() const
    {
        int count = 0;
        for (int i = 0; i < 5; ++i)
            if (auto* line = view->line(i); line && line->stage() == Stage::final)
                ++count;
        return count;
    }

    test::VirtualAnimator time;
    test::ThemeFixture theme;
    QPointer<CreatingProfileBasedOnView> view;
    int nexts = 0;
    QDateTime nextAt;
    qint64 elapsed = 0;
};

} // namespace

class TestCreatingProfile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void sequence_data();
    void sequence();
    void onNextOnceAfterTheFifthCheck();
    void removal_data();
    void removal();
    void texts();
    void screenshots();
};

void TestCreatingProfile::sequence_data()
{
    // Line k shows at 80 + 1450 (k - 1) ms and carries its check 1300 ms later.
    QTest::addColumn<qint64>("at");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("checked");
    QTest::newRow("the heading alone") << qint64(0) << 0 << 0;
    QTest::newRow("still alone") << qint64(79) << 0 << 0;
    QTest::newRow("line 1") << qint64(80) << 1 << 0;
    QTest::newRow("line 1 checked") << qint64(1380) << 1 << 1;
    QTest::newRow("line 2 loading") << qint64(1530) << 2 << 1;
    QTest::newRow("line 3 loading") << qint64(3000) << 3 << 2;
    QTest::newRow("line 4 loading") << qint64(4500) << 4 << 3;
    QTest::newRow("line 5 loading") << qint64(5880) << 5 << 4;
    QTest::newRow("all checked") << qint64(7180) << 5 << 5;
}

void TestCreatingProfile::sequence()
{
    QFETCH(qint64, at);
    QFETCH(int, shown);
    QFETCH(int, checked);
    Step step;
    step.view->show();
    step.advanceTo(at);
    QVERIFY(step.view->heading()->isVisible());
    QCOMPARE(step.shown(), shown);
    QCOMPARE(step.checked(), checked);
    QCOMPARE(step.view->curr(), shown);
    QCOMPARE(step.nexts, 0);
}

void TestCreatingProfile::onNextOnceAfterTheFifthCheck()
{
    Step step;
    const QDateTime start = step.time.clock.now();
    step.view->show();
    step.advanceTo(7179);
    QCOMPARE(step.checked(), 4);
    QCOMPARE(step.nexts, 0);
    // The fifth check comes at 7180 and the call 450 ms later, at 7630; 7629 is the last moment
    // before it.
    step.advanceTo(7629);
    QCOMPARE(step.checked(), 5);
    QCOMPARE(step.nexts, 0);
    step.advanceTo(7630);
    QCOMPARE(step.nexts, 1);
    QCOMPARE(start.msecsTo(step.nextAt), 7630);
    // Hidden and shown again, it neither starts over nor moves on a second time.
    step.view->hide();
    step.view->show();
    step.advanceTo(30000);
    QCOMPARE(step.nexts, 1);
    QCOMPARE(step.view->curr(), 5);
}

void TestCreatingProfile::removal_data()
{
    QTest::addColumn<qint64>("removedAt");
    QTest::addColumn<int>("nexts");
    QTest::newRow("during the first wait") << qint64(40) << 0;
    QTest::newRow("while line 3 loads") << qint64(3000) << 0;
    // 7400 lies between the fifth check at 7180 and the call at 7630, so the call outlives the
    // view and must not rely on it.
    QTest::newRow("during the last wait: it still acts") << qint64(7400) << 1;
}

void TestCreatingProfile::removal()
{
    QFETCH(qint64, removedAt);
    QFETCH(int, nexts);
    Step step;
    step.view->show();
    step.advanceTo(removedAt);
    delete step.view;
    step.advanceTo(20000);
    QCOMPARE(step.nexts, nexts);
    QCOMPARE(step.time.scheduler.pendingCount(), 0);
}

void TestCreatingProfile::texts()
{
    Step step;
    step.view->show();
    // Past 5880, when the fifth line comes; before that line(4) would be null in the loop below.
    step.advanceTo(8000);
    QCOMPARE(step.view->heading()->text(), u"Creating Kairu profile"_qs);
    QCOMPARE(step.view->heading()->textStyle().size, 26.0);
    QStringList lines;
    for (int i = 0; i < 5; ++i)
        lines << step.view->line(i)->findChild<ui::Text*>()->text();
    QCOMPARE(lines,
             (QStringList{u"Analyzing issues"_qs, u"Analyzing goal"_qs, u"Analyzing professions"_qs,
                          u"Analyzing personal preference"_qs, u"Generating personalized profiles"_qs}));
    // The column starts 60 below the frame's content, which starts 64 below the top.
    QCOMPARE(step.view->heading()->mapTo(step.view, QPoint(0, 0)).y(), 64 + 60);
}

void TestCreatingProfile::screenshots()
{
    Step step;
    test::Backdrop host(step.view, 0, 600);
    host.resize(600, 700);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    test::saveScreenshots(host, u"heading-alone"_qs);
    // Each line and each check mark fades in over 0.4 s after it comes.
    step.advanceTo(3500);
    test::saveScreenshots(host, u"line-3-loading"_qs);
    step.advanceTo(7700);
    test::saveScreenshots(host, u"all-checked"_qs);
}

QTEST_MAIN(TestCreatingProfile)
#include "test_creatingprofile.moc"
