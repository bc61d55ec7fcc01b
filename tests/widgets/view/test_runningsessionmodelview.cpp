/*
 * Checks the running-session widget: its texts for the session states, its timer, its layout per
 * widget family, its link, its repaints and its colours. A test builds a session snapshot with
 * times counted from 10:00 UTC and hands it to a view. The text tests ask that view directly; the
 * others turn it into a real widget through a harness with a hand-driven clock and scheduler and a
 * channel that records opened URLs. As harness time moves only when a test moves it, repaint
 * counts can be exact. A slot ending in _data fills the table that the slot of the same name reads
 * row by row.
 */
#include "RecordingAppChannel.h"

#include "app/automation/types/URLSchemeGenerator.h"
#include "app/design/Palette.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"
#include "widgets/view/LiveTimerText.h"
#include "widgets/view/RunningSessionView.h"
#include "widgets/view/RunningSessionWidget.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTest>

using namespace kairu;
using State = RunningSessionModel::State;

// QTest columns carry their values in a QVariant, so these enums are declared as metatypes. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(kairu::RunningSessionModelState)
Q_DECLARE_METATYPE(kairu::WidgetFamily)
Q_DECLARE_METATYPE(kairu::WidgetRenderingMode)

namespace {

// Given in UTC so that the results don't depend on the machine's time zone. Other times are
// seconds after it: 300 is 10:05, 1500 is 10:25.
const QDateTime kTen = QDateTime::fromString(QStringLiteral("2026-03-11T10:00:00Z"), Qt::ISODate);

// Builds a session that starts at 10:00 and is planned for 1500 seconds, so without pauses it ends
// at 10:25. pauseBuffer holds the seconds lost to earlier pauses and moves that end back;
// pauseDate is when the current pause began and counts in the paused rows.
RunningSessionModel snapshot(State state, const QString& title = QStringLiteral("Write the report"),
                             double pauseBuffer = 0, QDateTime pauseDate = kTen)
{
    Project project;
    project.id = QStringLiteral("P1");
    project.title = QStringLiteral("Work");
    project.hexColor = ColorHash::three;
    // The values are matched by position. Start and pause time are both QDateTime, so swapping
    // them would still compile.
    return RunningSessionModel{project, state, title, kTen, pauseDate, pauseBuffer, 1500};
}

// Counts the paint events of one widget and keeps the regions its parent repainted.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget& watched) { watched.installEventFilter(this); }
    int paints = 0;

protected:
    // Runs before the widget sees the event. Returning false passes it on, so the widget still
    // paints while it is counted.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Members are initialised in declaration order: the scheduler takes the clock, and the services
// take all three members above them. The tests declare the harness before the widget, so the
// widget is destroyed first.
struct Harness
{
    ManualClock clock{kTen.addSecs(300)};
    ManualScheduler scheduler{clock};
    test::RecordingAppChannel channel;
    WidgetViewServices services{channel, scheduler, clock};
};

} // namespace

class TestRunningSessionModelView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        URLSchemeGenerator::setROOT_URL(QStringLiteral("kairu://"));
    }

    // Lines that come from a translation are compared through qtTrId, so these rows hold whether
    // or not a translation is loaded. The captions are compared with literal strings.
    void textsByState_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("live");
        QTest::newRow("idle") << State::idle << "Write" << qtTrId("$whats_your_focus") << "$today" << false;
        QTest::newRow("pause") << State::pause << "Write"
                               << "Write"
                               << "paused" << false;
        QTest::newRow("session") << State::session << "Write"
                                 << "Write"
                                 << "$time_remaining" << true;
        QTest::newRow("session, no title") << State::session << ""
                                           << "\u2014"
                                           << "$time_remaining" << true;
        QTest::newRow("session_end") << State::session_end << "Write"
                                     << "Write"
                                     << "$has_elapsed" << true;
        // The break states have a fixed line: this row passes a title, the next an empty one, and
        // neither affects the text.
        QTest::newRow("rest, whatever the title")
            << State::rest << "Write" << qtTrId("$taking_a_break") << "$time_remaining" << true;
        QTest::newRow("rest_end") << State::rest_end << "" << qtTrId("$break_ended") << "$has_elapsed"
                                  << true;
    }

    void textsByState()
    {
        QFETCH(State, state);
        QFETCH(QString, title);
        QFETCH(QString, line);
        QFETCH(QString, caption);
        QFETCH(bool, live);
        const RunningSessionModelView view(snapshot(state, title), 0,
                                           RunningSessionModelView::Variant::medium());
        QCOMPARE(view.compactDescriptionText(), line);
        QCOMPARE(view.descriptionLabel(), caption);
        QCOMPARE(view.isTimerLive(), live);
    }

    void timerLine_data()
    {
        QTest::addColumn<RunningSessionModel>("model");
        QTest::addColumn<double>("total");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("timerDate");
        QTest::addColumn<QString>("text");
        const QDateTime none;
        // The end is 1500 + 60 = 1560 seconds after 10:00. At 300 seconds 1260 are left, which
        // reads 21:00.
        QTest::newRow("counts down to the end pushed back by the pauses")
            << snapshot(State::session, "x", 60) << 0.0 << kTen.addSecs(300) << kTen.addSecs(1560) << "21:00";
        QTest::newRow("break counts down alike")
            << snapshot(State::rest, "x", 0) << 0.0 << kTen.addSecs(1499) << kTen.addSecs(1500) << "00:01";
        // Once over, the count runs from the start plus the pauses, not from the planned end: 1860
        // - 60 = 1800 seconds, or 30:00.
        QTest::newRow("counts up after the end from start plus pauses")
            << snapshot(State::session_end, "x", 60) << 0.0 << kTen.addSecs(1860) << kTen.addSecs(60)
            << "30:00";
        // 1500 planned minus 600 run leaves 900 seconds. The current time of 4000 seconds is far
        // past the planned end and must not matter.
        QTest::newRow("paused 10 minutes in: 15:00") << snapshot(State::pause, "x", 0, kTen.addSecs(600))
                                                     << 0.0 << kTen.addSecs(4000) << none << "15:00";
        // The pause begins 600.7 seconds in and leaves 899.3. Cut to 899 this reads 14:59;
        // rounding up would give 15:00.
        QTest::newRow("paused remainder truncated toward zero")
            << snapshot(State::pause, "x", 0, kTen.addMSecs(600'700)) << 0.0 << kTen << none << "14:59";
        // Idle shows the total passed to the view, in seconds. A zero part is dropped, so 7200
        // reads 2h and 1500 reads 25min, but a total of 0 still reads 0min.
        QTest::newRow("idle, nothing today") << snapshot(State::idle) << 0.0 << kTen << none << "0min";
        QTest::newRow("idle, minutes") << snapshot(State::idle) << 1500.0 << kTen << none << "25min";
        QTest::newRow("idle, whole hours") << snapshot(State::idle) << 7200.0 << kTen << none << "2h";
        QTest::newRow("idle, both") << snapshot(State::idle) << 7500.0 << kTen << none << "2h 5min";
    }

    void timerLine()
    {
        QFETCH(RunningSessionModel, model);
        QFETCH(double, total);
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, timerDate);
        QFETCH(QString, text);
        const RunningSessionModelView view(model, total, RunningSessionModelView::Variant::small());
        // A timer that doesn't run has no date. value_or turns that into a default QDateTime,
        // equal to the invalid one in the table, so one comparison serves both kinds of row.
        QCOMPARE(view.timerDate().value_or(QDateTime()), timerDate);
        QCOMPARE(view.timerText(now), text);
        if (!timerDate.isValid()) // frozen: an hour later it reads the same
            QCOMPARE(view.timerText(now.addSecs(3600)), text);
    }

    // The large family shows that variant and size are separate: it takes the medium variant but
    // keeps its own height of 376.
    void familyMapping_data()
    {
        QTest::addColumn<WidgetFamily>("family");
        QTest::addColumn<bool>("small");
        QTest::addColumn<QSize>("size");
        QTest::newRow("small") << WidgetFamily::systemSmall << true << QSize(170, 170);
        QTest::newRow("medium") << WidgetFamily::systemMedium << false << QSize(364, 170);
        QTest::newRow("any other: medium") << WidgetFamily::systemLarge << false << QSize(364, 376);
    }

    void familyMapping()
    {
        QFETCH(WidgetFamily, family);
        QFETCH(bool, small);
        QFETCH(QSize, size);
        Harness h;
        const RunningSessionView view(family, RunningSessionEntry{kTen, snapshot(State::idle), 0});
        const RunningSessionView_ content = view.body();
        QCOMPARE(content.model.variant.isSmall(), small);
        auto widget = content.body(h.services);
        QCOMPARE(widget->size(), size);
        // The small variant doesn't create the abandon slot at all, so a lookup by name has to
        // allow for null.
        QCOMPARE(widget->findChild<QWidget*>(QStringLiteral("abandonSlot")) != nullptr, !small);
    }

    // A click on the surface opens the app's main screen; the timer never follows a press that ends
    // elsewhere.
    void clickOpensTheLink()
    {
        Harness h;
        const RunningSessionModelView view(snapshot(State::session), 0,
                                           RunningSessionModelView::Variant::medium());
        auto widget = view.systemView(h.services, WidgetRenderContext(WidgetFamily::systemMedium));
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        QTest::mouseClick(widget.get(), Qt::LeftButton, {}, QPoint(200, 90));
        QCOMPARE(h.channel.openedUrls, QList<QUrl>{QUrl(QStringLiteral("kairu:///main"))});
        // A click on a child has to lead to the same link, or the title would be a dead spot in
        // the surface.
        auto* title = widget->findChild<QWidget*>(QStringLiteral("title"));
        QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(h.channel.openedUrls.size(), 2);
        QTest::mouseRelease(widget.get(), Qt::LeftButton, {}, QPoint(200, 90)); // no press before it
        QCOMPARE(h.channel.openedUrls.size(), 2);
    }

    void repaintsOverTenMinutes_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<int>("expected");
        QTest::newRow("session: once a second") << State::session << 600;
        QTest::newRow("rest_end: once a second") << State::rest_end << 600;
        QTest::newRow("idle: never") << State::idle << 0;
        QTest::newRow("pause: never") << State::pause << 0;
    }

    void repaintsOverTenMinutes()
    {
        QFETCH(State, state);
        QFETCH(int, expected);
        Harness h;
        // Steps of one second from here land on 301.4, 302.4 and so on up to 900.4, so each
        // crosses exactly one full second. The planned end at 1500 isn't reached.
        h.clock.set(kTen.addMSecs(300'400)); // between two seconds: the first repaint waits for the next one
        const RunningSessionModelView view(snapshot(state), 3600, RunningSessionModelView::Variant::medium());
        auto widget = view.systemView(h.services, WidgetRenderContext(WidgetFamily::systemMedium));
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        auto* timer = widget->findChild<LiveTimerText*>(QStringLiteral("timer"));
        QVERIFY(timer);
        // Handles the paints caused by showing the window before the counters are attached, as
        // they would add to the expected number.
        QCoreApplication::processEvents();
        PaintCounter timerPaints(*timer);
        PaintCounter titlePaints(*widget->findChild<QWidget*>(QStringLiteral("title")));
        const QString before = timer->currentText();
        // Events are handled after each step because Qt merges pending updates of a widget:
        // advancing all 600 seconds at once would give far fewer paints than ticks.
        for (int second = 0; second < 600; ++second) {
            h.scheduler.advance(std::chrono::seconds(1));
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QCOMPARE(timerPaints.paints, expected);
        QCOMPARE(titlePaints.paints, 0); // only the timer's own rectangle
        QCOMPARE(timer->currentText() != before, expected > 0);
    }

    // Tinted by the host: the chip and the buttons join the accent colour, the texts take the primary tint;
    // drawn in full colour nothing is tinted.
    void accentGroup_data()
    {
        QTest::addColumn<WidgetRenderingMode>("mode");
        QTest::addColumn<bool>("tinted");
        QTest::newRow("accented") << WidgetRenderingMode::accented << true;
        QTest::newRow("full colour") << WidgetRenderingMode::fullColor << false;
    }

    void accentGroup()
    {
        QFETCH(WidgetRenderingMode, mode);
        QFETCH(bool, tinted);
        Harness h;
        const RunningSessionView view(WidgetFamily::systemMedium,
                                      RunningSessionEntry{kTen, snapshot(State::session), 0});
        auto widget = view.body().body(h.services, mode);
        const QImage image = grabView(*widget, ui::Appearance::light);
        const auto boxOf = [&](const char* name) {
            auto* part = widget->findChild<QWidget*>(QString::fromLatin1(name));
            return QRect(part->mapTo(widget.get(), QPoint()), part->size());
        };
        // Taken from an accented context in both rows, since the full-colour row needs the same
        // colour to show that it is absent.
        const QColor accent = WidgetRenderContext(WidgetFamily::systemMedium, WidgetRenderingMode::accented)
                                  .color(Qt::black, true);
        QCOMPARE(findColor(image, boxOf("actionRow"), accent, 40).has_value(), tinted);
        const QColor black = ui::color(DSBlack(), widget.get());
        QCOMPARE(findColor(image, boxOf("timer"), black, 30).has_value(), !tinted);
        QCOMPARE(findColor(image, boxOf("title"), black, 30).has_value(), !tinted);
    }

    void screenshots_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("name");
        QTest::newRow("idle") << State::idle << "idle";
        QTest::newRow("pause") << State::pause << "pause";
        QTest::newRow("session") << State::session << "session";
        QTest::newRow("session_end") << State::session_end << "session_end";
        QTest::newRow("rest") << State::rest << "rest";
        QTest::newRow("rest_end") << State::rest_end << "rest_end";
    }

    // Both sizes in both appearances: the white container, the chip, title and timer inside the padding.
    void screenshots()
    {
        QFETCH(State, state);
        QFETCH(QString, name);
        for (const WidgetFamily family : {WidgetFamily::systemSmall, WidgetFamily::systemMedium}) {
            for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
                Harness h;
                // The empty title brings out the fallback line, the pause at 600 seconds gives
                // 15:00 for the paused state, and the total of 7500 gives 2h 5min for idle.
                const RunningSessionView view(
                    family,
                    RunningSessionEntry{kTen, snapshot(state, QString(), 0, kTen.addSecs(600)), 7500});
                auto widget = view.body().body(h.services);
                const QImage image = grabView(*widget, appearance);
                const QColor white = ui::color(DSWhite(), widget.get());
                // Both points lie in the padding, near opposite corners, where no content may
                // reach. An empty string means that the points match.
                QCOMPARE(
                    checkPixels(
                        image, {{QStringLiteral("container"), {2, 2}, white},
                                {QStringLiteral("padding"), {image.width() - 8, image.height() - 8}, white}}),
                    QString());
                // Something is drawn inside the padding at the top left (the chip) and the bottom left
                // (timer).
                QVERIFY(!findColor(image, QRect(16, 16, 60, 20), white, 0) ||
                        coveredPixels(image.copy(16, 16, 60, 20)) > 0);
                auto* timer = widget->findChild<QWidget*>(QStringLiteral("timer"));
                // Mapped into widget coordinates to compare with the image. QRect::bottom() is the
                // last row inside the box, so at a height of 170 it may be 154 at most.
                const QRect timerBox(timer->mapTo(widget.get(), QPoint()), timer->size());
                QVERIFY(timerBox.left() >= 16);
                QVERIFY(timerBox.bottom() <= image.height() - 16);
                QVERIFY(timerBox.top() > image.height() / 2);
                saveScreenshot(*widget, QStringLiteral("%1-%2").arg(name, family == WidgetFamily::systemSmall
                                                                              ? QStringLiteral("small")
                                                                              : QStringLiteral("medium")));
            }
        }
    }
};

// Creates the application object that widgets need, then runs the slots. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestRunningSessionModelView)
#include "test_runningsessionmodelview.moc"
