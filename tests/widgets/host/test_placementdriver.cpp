// One placement driven through its timeline on virtual time: the one timer it keeps, renewal before an
// outdated entry is drawn, painting only on a change, and nothing running while hidden.
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "widgets/host/PlacementDriver.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;

// Lets a policy be a column of test data, which QTest keeps as a QVariant. It has to stand at
// global scope, ahead of its first use there.
Q_DECLARE_METATYPE(kairu::TimelineReloadPolicy)

namespace {

// Virtual time starts here, and entry dates are counted from it in minutes.
const QDateTime kStart = QDateTime::fromString(QStringLiteral("2026-03-11T09:00:00Z"), Qt::ISODate);

struct CountEntry
{
    QDateTime date;
    int value = 0;
    // Compares the date as well as the value, so the same number at another time is another entry.
    friend bool operator==(const CountEntry&, const CountEntry&) = default;
};

// Answers each request with the timeline the test set last; the value drawn is the label's text.
class ScriptedProvider final : public TimelineProvider<CountEntry>
{
public:
    CountEntry placeholder(const TimelineProviderContext&) override { return {}; }
    void getSnapshot(const TimelineProviderContext&, std::function<void(CountEntry)> completion) override
    {
        completion({});
    }
    void getTimeline(const TimelineProviderContext&,
                     std::function<void(Timeline<CountEntry>)> completion) override
    {
        // Counted before answering, so tests can tell a new request from a mere redraw.
        ++requests;
        // Answers within the call, so a test can look at the result right after renew(). The
        // timeline is copied out and not used up: the same one is given until the test sets
        // another.
        completion(next);
    }
    Timeline<CountEntry> next;
    int requests = 0;
};

std::unique_ptr<QWidget> countLabel(const CountEntry& entry, const WidgetRenderContext& render)
{
    auto label = std::make_unique<QLabel>(QString::number(entry.value));
    // Puts the rendering mode where a test can read it, since the text alone would not show a
    // change of appearance.
    label->setProperty("accented", render.renderingMode() == WidgetRenderingMode::accented);
    return label;
}

Timeline<CountEntry> timelineOf(const QList<int>& minuteOffsets, TimelineReloadPolicy policy, int firstValue)
{
    Timeline<CountEntry> timeline;
    // Values count up from `firstValue`: offsets {0, 10} with 0 give value 0 at 09:00 and value 1
    // at 09:10. The drawn text thus tells which entry is on show, and 100 or more tells that it
    // came from a renewal.
    for (int i = 0; i < minuteOffsets.size(); ++i)
        timeline.entries.append({kStart.addSecs(minuteOffsets[i] * 60LL), firstValue + i});
    timeline.policy = std::move(policy);
    return timeline;
}

struct Rig
{
    Rig() : clock(kStart), scheduler(clock), provider(std::make_shared<ScriptedProvider>())
    {
        Placement placement;
        placement.id = QStringLiteral("7");
        // Nothing is asked for or drawn by the rig itself; each test sets a timeline first and
        // then calls renew().
        driver = std::make_unique<PlacementDriver>(
            placement, std::make_unique<ProviderSource<CountEntry>>(provider, countLabel), scheduler, clock,
            QColor(Qt::red));
    }

    QString drawn() const
    {
        // Gives an empty text when there is no content, as while hidden, because the cast of a
        // null pointer is null.
        auto* label = qobject_cast<QLabel*>(driver->content());
        return label ? label->text() : QString();
    }

    // The order matters: the scheduler is built on the clock, and the driver on both. Members are
    // destroyed in reverse, so the driver goes first, while what it was built on still exists.
    ManualClock clock;
    ManualScheduler scheduler;
    std::shared_ptr<ScriptedProvider> provider;
    std::unique_ptr<PlacementDriver> driver;
};

} // namespace

class TestPlacementDriver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsTimeline_data()
    {
        QTest::addColumn<QList<int>>("offsets");
        QTest::addColumn<TimelineReloadPolicy>("policy");
        QTest::addColumn<int>("advanceMinutes");
        // Includes the request made by the test's own renew(), so 1 means that the driver never
        // asked again by itself.
        QTest::addColumn<int>("expectedRequests");
        QTest::addColumn<int>("expectedFrames");
        QTest::addColumn<QString>("expectedDrawn");
        QTest::addColumn<bool>("expectedWake");

        // The renewal answers with entries valued from 100 on, dated now.
        QTest::newRow("never: no timer, two days pass")
            << QList<int>{0} << TimelineReloadPolicy::never() << 2880 << 1 << 1 << "0" << false;
        // The second entry was already in hand, so drawing it costs a frame but no request.
        // Nothing follows it, so no timer is left.
        QTest::newRow("next entry drawn at its date")
            << QList<int>{0, 10} << TimelineReloadPolicy::never() << 10 << 1 << 2 << "1" << false;
        // One minute short of the second entry: its timer is still waiting.
        QTest::newRow("before the next entry nothing changes")
            << QList<int>{0, 10} << TimelineReloadPolicy::never() << 9 << 1 << 1 << "0" << true;
        // At 10 minutes the entry with value 1 falls due, but it is the last, so the provider is
        // asked first and its 100 is drawn instead. Drawing the 1 on the way would make three
        // frames, not two.
        QTest::newRow("last entry passes: renewed before it is drawn")
            << QList<int>{0, 10} << TimelineReloadPolicy::atEnd() << 10 << 2 << 2 << "100" << false;
        // A single entry has no successor to wait for, so here the timer comes from the policy's
        // date alone.
        QTest::newRow("renewal at a date")
            << QList<int>{0} << TimelineReloadPolicy::after(kStart.addSecs(30 * 60)) << 30 << 2 << 2 << "100"
            << false;
        // The first entry is dated 15 hours ahead, yet it is drawn rather than leaving the widget
        // empty. An hour later nothing is due and the timer is still set.
        QTest::newRow("future entries: the first shows at once")
            << QList<int>{900, 960} << TimelineReloadPolicy::atEnd() << 60 << 1 << 1 << "0" << true;
    }

    void followsTimeline()
    {
        QFETCH(QList<int>, offsets);
        QFETCH(TimelineReloadPolicy, policy);
        QFETCH(int, advanceMinutes);
        QFETCH(int, expectedRequests);
        QFETCH(int, expectedFrames);
        QFETCH(QString, expectedDrawn);
        QFETCH(bool, expectedWake);
        Rig rig;
        rig.provider->next = timelineOf(offsets, policy, 0);
        rig.driver->renew();
        QCOMPARE(rig.driver->frames(), 1);
        QCOMPARE(rig.drawn(), QStringLiteral("0"));
        // The renewal's timeline: one entry, renewed only on the app's ping.
        rig.provider->next = timelineOf({advanceMinutes}, TimelineReloadPolicy::never(), 100);
        // Moves the clock and runs what falls due on the way. The renewal's timeline has to be in
        // place before this, as the provider may be asked during the call.
        rig.scheduler.advance(std::chrono::minutes(advanceMinutes));
        QCOMPARE(rig.provider->requests, expectedRequests);
        QCOMPARE(rig.driver->frames(), expectedFrames);
        QCOMPARE(rig.drawn(), expectedDrawn);
        QCOMPARE(rig.driver->hasWake(), expectedWake);
    }

    void pingPaintsOnlyWhatChanged()
    {
        Rig rig;
        rig.provider->next = timelineOf({0}, TimelineReloadPolicy::never(), 5);
        rig.driver->renew();
        // Kept to compare the pointer later: the same widget means that the content was not even
        // rebuilt.
        QWidget* first = rig.driver->content();
        rig.driver->renew(); // the same entry again
        QCOMPARE(rig.provider->requests, 2);
        // A renewal counts although it painted nothing; only frames() stands still.
        QCOMPARE(rig.driver->renewals(), 2);
        QCOMPARE(rig.driver->frames(), 1);
        QCOMPARE(rig.driver->content(), first);
        // Same date, other value: the difference in value alone must bring a new frame.
        rig.provider->next = timelineOf({0}, TimelineReloadPolicy::never(), 6);
        rig.driver->renew();
        QCOMPARE(rig.driver->frames(), 2);
        QCOMPARE(rig.drawn(), QStringLiteral("6"));
    }

    void appearanceRedraws()
    {
        Rig rig;
        rig.provider->next = timelineOf({0}, TimelineReloadPolicy::never(), 5);
        rig.driver->renew();
        QCOMPARE(rig.driver->content()->property("accented").toBool(), false);
        rig.driver->setAppearance(WidgetAppearance::tinted, QColor(Qt::red));
        QCOMPARE(rig.driver->frames(), 2);
        QCOMPARE(rig.driver->content()->property("accented").toBool(), true);
        // The same appearance and colour once more: nothing changes, so no frame is added.
        rig.driver->setAppearance(WidgetAppearance::tinted, QColor(Qt::red));
        QCOMPARE(rig.driver->frames(), 2);
        QCOMPARE(rig.provider->requests, 1); // the entry is drawn anew, not asked for again
    }

    void hiddenHoldsNothing()
    {
        Rig rig;
        rig.provider->next = timelineOf({0, 10}, TimelineReloadPolicy::never(), 0);
        rig.driver->renew();
        rig.driver->setShown(false);
        // The drawn widget is given up while hidden, not just made invisible.
        QVERIFY(!rig.driver->content());
        rig.scheduler.advance(10min); // the next entry comes due unseen
        QCOMPARE(rig.driver->frames(), 1);
        // On showing, the entry due by now is drawn, value 1 of 09:10, and not the one that was on
        // show when it was hidden.
        rig.driver->setShown(true);
        QCOMPARE(rig.driver->frames(), 2);
        QCOMPARE(rig.drawn(), QStringLiteral("1"));
    }

    void answerToAnOlderRequestIsDropped()
    {
        // A provider that answers later, as one reading the store on its worker would.
        struct LateProvider final : TimelineProvider<CountEntry>
        {
            CountEntry placeholder(const TimelineProviderContext&) override { return {}; }
            void getSnapshot(const TimelineProviderContext&, std::function<void(CountEntry)>) override {}
            void getTimeline(const TimelineProviderContext&,
                             std::function<void(Timeline<CountEntry>)> completion) override
            {
                // Kept in the order asked, so the test can answer the requests in any order it
                // likes.
                pending.append(std::move(completion));
            }
            QList<std::function<void(Timeline<CountEntry>)>> pending;
        };
        // Declared ahead of the driver, so that they are still there when it is destroyed.
        ManualClock clock(kStart);
        ManualScheduler scheduler(clock);
        auto provider = std::make_shared<LateProvider>();
        PlacementDriver driver({}, std::make_unique<ProviderSource<CountEntry>>(provider, countLabel),
                               scheduler, clock, QColor(Qt::red));
        // Two requests are now open and neither is answered.
        driver.renew();
        driver.renew();
        provider->pending[1](timelineOf({0}, TimelineReloadPolicy::never(), 2));
        // The first request is answered last. Taking this answer would put the older value 1 over
        // the newer 2 and make a second frame.
        provider->pending[0](timelineOf({0}, TimelineReloadPolicy::never(), 1));
        QCOMPARE(qobject_cast<QLabel*>(driver.content())->text(), QStringLiteral("2"));
        QCOMPARE(driver.frames(), 1);
    }
};

int main(int argc, char** argv)
{
    // The full QApplication is needed, and before any test runs, because the content drawn here is
    // made of QLabel widgets.
    QApplication app(argc, argv);
    TestPlacementDriver test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_placementdriver.moc"
