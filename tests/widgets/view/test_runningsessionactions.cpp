// The running-session widget's round buttons: which ones each state shows in each size, and clicks on the
// painted widget reaching a stand-in app (this program run with "--fake-app") that a private bus starts.
#include "RecordingAppChannel.h"

#include "app/automation/types/IntentsBusNames.h"
#include "app/automation/types/URLSchemeGenerator.h"
#include "app/design/Palette.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Theme.h"
#include "platform/widgetkit/DesktopAppChannel.h"
#include "support/FakeApp.h"
#include "support/PrivateBus.h"
#include "viewtest/ViewTest.h"
#include "widgets/view/CircularIconButton.h"
#include "widgets/view/RunningSessionView.h"
#include "widgets/view/RunningSessionWidget.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using State = RunningSessionModel::State;

// Makes the types usable as data columns. The macro needs the enum's own name, since it is used
// outside the namespace.
Q_DECLARE_METATYPE(kairu::RunningSessionModelState)
Q_DECLARE_METATYPE(kairu::WidgetFamily)

namespace {

// The start of the sample session and the base for the clock, so that times in the tests are
// relative to one fixed UTC instant instead of the machine's clock.
const QDateTime kTen = QDateTime::fromString(QStringLiteral("2026-03-11T10:00:00Z"), Qt::ISODate);
// Both the test process and the fake app derive their bus names from this identifier. If the two
// sides used different values, the call would never find the service.
const QString kBundle = QStringLiteral("com.example.kairu-widget-buttons");

// A session that runs from 10:00 to 10:10. The category's colour is the same whatever id is
// passed, which lets iconColour show that the id alone switches the icons to grey.
RunningSessionModel snapshot(State state, const QString& categoryId = QStringLiteral("P1"))
{
    Project project;
    project.id = categoryId;
    project.title = QStringLiteral("Work");
    project.hexColor = ColorHash::three;
    return RunningSessionModel{project, state, QStringLiteral("Write"), kTen, kTen.addSecs(600), 0, 1500};
}

// Returns the buttons of the action row from left to right. The sort is needed because
// findChildren follows the object tree, not the screen. The widget must contain a child named
// actionRow, since the result of the lookup is used directly, and x() is relative to a button's
// parent, so the order means something only once the row is laid out.
QList<CircularIconButton*> actionButtons(QWidget& widget)
{
    auto* row = widget.findChild<QWidget*>(QStringLiteral("actionRow"));
    QList<CircularIconButton*> buttons = row->findChildren<CircularIconButton*>();
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    return buttons;
}

// The app's intents interface in miniature: one line per intent it performs, after "started".
test::FakeApp::Behaviour fakeApp()
{
    // The first lambda turns a call into the line to record, here its first argument, the intent's
    // type name; a call without arguments would give an empty line. The second answers with an
    // empty string, and that answer is what ends the button's pending state in the widget process.
    return {IntentsBusNames::forBundleIdentifier(kBundle), QStringLiteral("PerformIntent"),
            [](const QDBusMessage& message) { return message.arguments().value(0).toString().toUtf8(); },
            [](const QDBusMessage& message) { return message.createReply(QString()); }, true};
}

} // namespace

// Covers the buttons from two sides. Most tests put a recording channel behind the widget and
// inspect layout, colours or recorded intents in this process. clicksReachTheApp instead sends
// real D-Bus calls to a second process, which can report back only through a file, so that test
// reads the file's lines.
class TestRunningSessionActions : public QObject
{
    Q_OBJECT

private:
    // Declared before the bus so that it is destroyed after it: the service file and the record
    // stay in place for as long as the bus object exists.
    QTemporaryDir m_dir;
    test::PrivateBus m_bus;
    IntentsBusNames m_names = IntentsBusNames::forBundleIdentifier(kBundle);
    QString m_appRecord;
    // Five minutes into the ten-minute sample session. The scheduler below is built on this clock,
    // so the clock has to be declared first.
    ManualClock m_clock{kTen.addSecs(300)};
    ManualScheduler m_scheduler{m_clock};

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        URLSchemeGenerator::setROOT_URL(QStringLiteral("kairu://"));
        // Without a bus daemon only the bus setup is left out. The tests with a recording channel
        // still run, and clicksReachTheApp skips itself.
        if (!test::PrivateBus::available())
            return;
        m_appRecord = m_dir.filePath(QStringLiteral("app-record"));
        const QString services = m_dir.filePath(QStringLiteral("services"));
        QVERIFY(QDir().mkpath(services));
        // The service file has to exist before the bus starts on this directory, because it tells
        // the daemon which program to launch for the name.
        QVERIFY(test::writeFakeAppService(services, m_names.serviceName, m_appRecord));
        QVERIFY2(m_bus.startActivating(services), "dbus-daemon did not start");
    }

    // The small size shows only the last button of the medium row, and never the abandon button.
    // In medium, abandon is there in every state but idle. The play icon stands for two intents,
    // resuming in pause and starting the recent session elsewhere, so icons and intents are listed
    // separately. Each tag also becomes a screenshot name.
    void rows_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<WidgetFamily>("family");
        QTest::addColumn<QStringList>("icons");
        QTest::addColumn<QStringList>("intents");
        QTest::addColumn<bool>("abandon");
        const auto small = WidgetFamily::systemSmall;
        const auto medium = WidgetFamily::systemMedium;
        const QString stop = QStringLiteral("StopWorkingAppIntent");
        const QString coffee = QStringLiteral("TakeABreakAppIntent");
        const QString toggle = QStringLiteral("TogglePauseSessionAppIntent");
        const QString recent = QStringLiteral("StartRecentSessionAppIntent");
        QTest::newRow("idle, small") << State::idle << small << QStringList{"play"} << QStringList{recent}
                                     << false;
        QTest::newRow("idle, medium")
            << State::idle << medium << QStringList{"play"} << QStringList{recent} << false;
        QTest::newRow("pause, small")
            << State::pause << small << QStringList{"play"} << QStringList{toggle} << false;
        QTest::newRow("pause, medium")
            << State::pause << medium << QStringList{"play"} << QStringList{toggle} << true;
        QTest::newRow("session, small")
            << State::session << small << QStringList{"coffee"} << QStringList{coffee} << false;
        QTest::newRow("session, medium") << State::session << medium << QStringList{"log-out", "coffee"}
                                         << QStringList{stop, coffee} << true;
        QTest::newRow("session_end, small")
            << State::session_end << small << QStringList{"coffee"} << QStringList{coffee} << false;
        QTest::newRow("session_end, medium")
            << State::session_end << medium << QStringList{"log-out", "coffee"} << QStringList{stop, coffee}
            << true;
        QTest::newRow("rest, small") << State::rest << small << QStringList{"play"} << QStringList{recent}
                                     << false;
        QTest::newRow("rest, medium")
            << State::rest << medium << QStringList{"log-out", "play"} << QStringList{stop, recent} << true;
        QTest::newRow("rest_end, small")
            << State::rest_end << small << QStringList{"play"} << QStringList{recent} << false;
        QTest::newRow("rest_end, medium") << State::rest_end << medium << QStringList{"log-out", "play"}
                                          << QStringList{stop, recent} << true;
    }

    // The buttons left to right, their intents, sizes and place, and the abandon button's presence.
    void rows()
    {
        QFETCH(State, state);
        QFETCH(WidgetFamily, family);
        QFETCH(QStringList, icons);
        QFETCH(QStringList, intents);
        QFETCH(bool, abandon);
        test::RecordingAppChannel channel;
        const WidgetViewServices services{channel, m_scheduler, m_clock};
        const RunningSessionView view(family, RunningSessionEntry{kTen, snapshot(state), 0});
        auto widget = view.body().body(services);
        const QImage image = grabView(*widget, ui::Appearance::light);
        const QList<CircularIconButton*> buttons = actionButtons(*widget);
        QStringList shownIcons, shownIntents;
        // Buttons are square, and their side depends on the family alone.
        const int side = family == WidgetFamily::systemSmall ? 32 : 48;
        for (int i = 0; i < buttons.size(); ++i) {
            shownIcons.append(buttons[i]->payload().imageName);
            shownIntents.append(buttons[i]->intent().typeName);
            QCOMPARE(buttons[i]->size(), QSize(side, side));
            const QRect box(buttons[i]->mapTo(widget.get(), QPoint()), buttons[i]->size());
            QVERIFY(box.right() <= widget->width() - 16 && box.bottom() <= widget->height() - 16);
            // Distance between neighbouring left edges minus one button's side. In medium the
            // second button starts 48 + 8 = 56 pixels after the first.
            if (i > 0)
                QCOMPARE(box.left() - buttons[i - 1]->mapTo(widget.get(), QPoint()).x() - side, 8);
        }
        QCOMPARE(shownIcons, icons);
        QCOMPARE(shownIntents, intents);
        // Searches the whole widget, because the abandon button is not part of the action row; the
        // intents compared above never include it.
        const QList<CircularIconButton*> all = widget->findChildren<CircularIconButton*>();
        const auto abandonButton = std::find_if(all.begin(), all.end(), [](auto* b) {
            return b->intent().typeName == QLatin1String("AbandonSessionAppIntent");
        });
        QCOMPARE(abandonButton != all.end(), abandon);
        if (abandon) {
            QCOMPARE((*abandonButton)->size(), QSize(24, 24));
            QCOMPARE((*abandonButton)->payload().imageName, QStringLiteral("x"));
            const QRect box((*abandonButton)->mapTo(widget.get(), QPoint()), (*abandonButton)->size());
            // QRect::right() is left + width − 1, so a box that ends exactly 16 pixels from the
            // edge has its right at width − 17.
            QCOMPARE(box.right(), widget->width() - 16 - 1); // at the end of the top row
            QCOMPARE(box.top(), 16);
        }
        // Turns a tag such as "pause, medium" into "pause-medium".
        const QString name =
            QString::fromLatin1(QTest::currentDataTag()).replace(QStringLiteral(", "), u"-"_qs);
        saveScreenshot(*widget, name);
        grabView(*widget, ui::Appearance::dark);
        saveScreenshot(*widget, name);
    }

    void iconColour_data()
    {
        QTest::addColumn<QString>("categoryId");
        QTest::addColumn<bool>("grey");
        QTest::newRow("break category: grey") << "REST_KEY_SESSION" << true;
        QTest::newRow("any other: its own colour") << "P1" << false;
    }

    void iconColour()
    {
        QFETCH(QString, categoryId);
        QFETCH(bool, grey);
        test::RecordingAppChannel channel;
        // The rest state in medium has two buttons, stop and play, and both must take the same
        // colour.
        const RunningSessionModelView view(snapshot(State::rest, categoryId), 0,
                                           RunningSessionModelView::Variant::medium());
        auto widget =
            view.systemView({channel, m_scheduler, m_clock}, WidgetRenderContext(WidgetFamily::systemMedium));
        for (CircularIconButton* button : actionButtons(*widget)) {
            // Actual and expected colours are resolved against the same widget, so the comparison
            // holds whichever appearance is active.
            const QColor drawn = ui::color(button->payload().color, widget.get());
            QCOMPARE(drawn, grey ? ui::color(DSGray(), widget.get())
                                 : ui::color(ColorHash(ColorHash::three).color(), widget.get()));
        }
    }

    // Each button has the app perform its intent once; a second click before the app answered sends nothing;
    // a click between the buttons follows the link instead. The first call starts the app.
    void clicksReachTheApp()
    {
        if (!test::PrivateBus::available())
            QSKIP("dbus-daemon is not installed");
        QDBusConnection bus = m_bus.connect(QStringLiteral("widgets"));
        // Proves that the app isn't running yet. Otherwise the "started" line could not be
        // credited to the first click.
        QVERIFY(!bus.interface()->isServiceRegistered(m_names.serviceName).value());
        DesktopAppChannel channel(
            AppChannelTarget{QStringLiteral("kairu"), m_dir.filePath(QStringLiteral("no-program")),
                             m_names.serviceName, m_names.objectPath, m_names.interfaceName},
            bus);
        const WidgetViewServices services{channel, m_scheduler, m_clock};
        const RunningSessionModelView view(snapshot(State::session), 0,
                                           RunningSessionModelView::Variant::medium());
        auto widget = view.systemView(services, WidgetRenderContext(WidgetFamily::systemMedium));
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        const QList<CircularIconButton*> buttons = actionButtons(*widget);
        QCOMPARE(buttons.size(), 2);

        // The buttons are 48 pixels wide, so this is the centre. The second click follows without
        // waiting for the answer, while the first call is still pending, and must be swallowed.
        QTest::mouseClick(buttons[1], Qt::LeftButton, {}, QPoint(24, 24));
        QTest::mouseClick(buttons[1], Qt::LeftButton, {}, QPoint(24, 24)); // before the app answered
        QVERIFY(buttons[1]->isPending());
        // Waiting runs the event loop, which the D-Bus answer needs in order to arrive. The long
        // limit leaves room for launching a whole process on the first call.
        QTRY_VERIFY_WITH_TIMEOUT(!buttons[1]->isPending(), 20'000);
        QTest::mouseClick(buttons[0], Qt::LeftButton, {}, QPoint(24, 24));
        QTRY_VERIFY_WITH_TIMEOUT(!buttons[0]->isPending(), 20'000);
        // Three lines prove three things: the app was started once, the double click performed its
        // intent once, and the other button worked after that.
        QCOMPARE(test::recordedLines(m_appRecord),
                 (QStringList{QStringLiteral("started"), QStringLiteral("TakeABreakAppIntent"),
                              QStringLiteral("StopWorkingAppIntent")}));

        // Between the two buttons, 8 points apart: the widget's link, no intent.
        const QPoint gap = buttons[1]->mapTo(widget.get(), QPoint(-4, 24));
        QTest::mouseClick(widget.get(), Qt::LeftButton, {}, gap);
        // There is no signal for something that should not happen, so a wrongly sent intent gets a
        // moment to reach the record before the lines are counted.
        QTest::qWait(200);
        QCOMPARE(test::recordedLines(m_appRecord).size(), 3);
    }

    // Clicks each button of the paused medium widget, including the abandon button in the top row.
    // Each click has to end at its button; if it passed through to the widget underneath, a URL
    // would be recorded as well.
    void clickOnAButtonNeverFollowsTheLink()
    {
        test::RecordingAppChannel channel;
        const RunningSessionModelView view(snapshot(State::pause), 0,
                                           RunningSessionModelView::Variant::medium());
        auto widget =
            view.systemView({channel, m_scheduler, m_clock}, WidgetRenderContext(WidgetFamily::systemMedium));
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        for (CircularIconButton* button : widget->findChildren<CircularIconButton*>())
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QStringList performed = channel.performedIntents;
        // Sorted because the click order follows findChildren, which says nothing about position
        // on screen.
        performed.sort();
        QCOMPARE(performed, (QStringList{QStringLiteral("AbandonSessionAppIntent"),
                                         QStringLiteral("TogglePauseSessionAppIntent")}));
        QVERIFY(channel.openedUrls.isEmpty());
        // A refused intent changes nothing here: the button only takes clicks again.
        channel.answerAll(false);
        // Paused, the action row holds a single button, so the first one is the toggle. Its
        // earlier click had no answer until answerAll, and a pending button ignores clicks, so the
        // test waits for it to clear before clicking again. The third recorded intent shows that
        // the refusal did not leave it locked.
        auto* resume = actionButtons(*widget).first();
        QTRY_VERIFY(!resume->isPending());
        QTest::mouseClick(resume, Qt::LeftButton, {}, resume->rect().center());
        QCOMPARE(channel.performedIntents.size(), 3);
    }
};

int main(int argc, char** argv)
{
    // Has to come first: when the bus launches this same program as the fake app, it must serve
    // the call and exit with its code instead of creating widgets and running the tests again.
    if (const auto code = test::FakeApp::runIfAsked(argc, argv, fakeApp()))
        return *code;
    QApplication app(argc, argv);
    TestRunningSessionActions test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_runningsessionactions.moc"
