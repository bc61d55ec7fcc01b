/*
 * Checks the mini player's rules for colours, background, left block, right section and menu. Most
 * tests are tables: a _data slot declares typed columns and adds rows, and the slot of the same
 * name then runs once per row, reads the columns back with QFETCH, builds a MiniPlayerFacts
 * through facts() and compares what the rule returns. The last two tests drive a MiniPlayerFixture
 * instead: one runs the actions on its model and looks at the calls its timer recorded, the other
 * reads the facts off that model.
 */
#include "MiniPlayerFixture.h"

#include "app/design/Palette.h"
#include "app/main/MiniPlayerRules.h"

#include <QtTest>

using namespace kairu;
using namespace kairu::test;

// QTest keeps table cells as QMetaType values, so these enums are registered to be used as
// columns. The macro has to stand at global scope with qualified names, which is why these lines
// come before the anonymous namespace.
Q_DECLARE_METATYPE(kairu::SessionState)
Q_DECLARE_METATYPE(kairu::MiniPlayerBackground)
Q_DECLARE_METATYPE(kairu::MiniPlayerLeftBlock)
Q_DECLARE_METATYPE(kairu::MiniPlayerRightSection::Kind)
Q_DECLARE_METATYPE(kairu::MiniPlayerFacts::ActiveSessionKind)
Q_DECLARE_METATYPE(kairu::MiniPlayerAction)

namespace {

using S = SessionState;
using Kind = MiniPlayerFacts::ActiveSessionKind;

// The active colour that facts() hands to the rules. It has to differ from white, since the colour
// table tells "active colour" from "white on colour" by comparing the two.
const ui::NamedColor red = ui::NamedColor::fixed(QColor(220, 40, 40));
const ui::NamedColor white = ui::NamedColor::fixed(Qt::white);

// Fields not set here keep the defaults of MiniPlayerFacts. A test whose rule reads more than
// these four, such as leftBlock(), has to set the others on the returned copy.
MiniPlayerFacts facts(S state, bool floating = false, bool doublePane = false)
{
    MiniPlayerFacts f;
    f.state = state;
    f.isMiniPlayerWindow = floating;
    f.doublePaneMode = doublePane;
    f.activeColor = red;
    return f;
}

// A button row as "icon" words, texts as typed.
QStringList icons(const QList<MiniPlayerButtonFace>& faces)
{
    // Order is kept, so a comparison also fixes the left-to-right order of a row. Text faces carry
    // "-5" or "+5" in the same icon field as the images.
    QStringList names;
    for (const MiniPlayerButtonFace& face : faces)
        names << face.icon;
    return names;
}

// Written out by hand: a new SessionState has to be added here too, or the tests that loop over
// this list pass without having looked at it. The list is built on the first call and shared by
// reference afterwards.
const QList<S>& allStates()
{
    static const QList<S> states{S::onboarding,
                                 S::idle,
                                 S::breathe,
                                 S::session,
                                 S::session_paused,
                                 S::session_end,
                                 S::session_reflect,
                                 S::rest,
                                 S::rest_end,
                                 S::onboarding_notification,
                                 S::onboarding_reminder};
    return states;
}

} // namespace

// QTest finds its tests among the private slots through the meta-object, so a test and its _data
// partner both belong in that section. A helper under plain private, such as testProject(), is not
// run as a test.
class TestMiniPlayerRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Text, primary, secondary and bar colours over every state: white on the coloured backgrounds, grey
    // text while paused, the category's colour elsewhere.
    void colours_data()
    {
        // Column names and types have to match the QFETCH lines of colours() exactly, and the
        // cells of a row are streamed in the order in which the columns are declared.
        QTest::addColumn<S>("state");
        QTest::addColumn<ui::NamedColor>("text");
        QTest::addColumn<ui::NamedColor>("primary");
        QTest::addColumn<ui::NamedColor>("secondary");
        QTest::addColumn<ui::NamedColor>("bar");
        const ui::NamedColor whiteSecondary = white.withOpacity(0.7);
        for (S state : allStates()) {
            // isRest() is used to work out the expected value as well, so the rest rows follow
            // that function rather than a list of states kept here.
            const bool onColour = state == S::breathe || state == S::session_end || isRest(state);
            const ui::NamedColor text = onColour ? white : state == S::session_paused ? DSGray() : DSBlack();
            // The bar does not share the onColour test: session_end has white text and icons but
            // keeps the active colour for its bar.
            const ui::NamedColor bar = state == S::breathe || isRest(state) ? white : red;
            // For session_end this gives white, white, white at 0.7 and red; for session_paused it
            // gives grey, red, grey and red.
            QTest::newRow(qPrintable(toString(state)))
                << state << text << (onColour ? white : red) << (onColour ? whiteSecondary : DSGray()) << bar;
        }
    }
    void colours()
    {
        QFETCH(S, state);
        QFETCH(ui::NamedColor, text);
        QFETCH(ui::NamedColor, primary);
        QFETCH(ui::NamedColor, secondary);
        QFETCH(ui::NamedColor, bar);
        // One expected value serves both windows, so these colours must not depend on floating,
        // even for breathe, whose background does. A failed QCOMPARE leaves the slot at once, so
        // after a failure with false the floating case is not tried.
        for (const bool floating : {false, true}) {
            const MiniPlayerFacts f = facts(state, floating);
            QCOMPARE(miniPlayerTextColor(f), text);
            QCOMPARE(miniPlayerPrimaryIconColor(f), primary);
            QCOMPARE(miniPlayerSecondaryIconColor(f), secondary);
            QCOMPARE(miniPlayerProgressBarColor(f), bar);
        }
    }

    void background_data()
    {
        QTest::addColumn<S>("state");
        QTest::addColumn<bool>("floating");
        QTest::addColumn<MiniPlayerBackground>("background");
        using B = MiniPlayerBackground;
        QTest::newRow("idle") << S::idle << true << B::card;
        QTest::newRow("session") << S::session << false << B::card;
        QTest::newRow("paused") << S::session_paused << true << B::card;
        // Session end and breathe have a row for each window. Session end takes the active colour
        // in both, while breathe does so only when floating and stays a card in the main window.
        QTest::newRow("session end, main window") << S::session_end << false << B::activeColor;
        QTest::newRow("session end, floating") << S::session_end << true << B::activeColor;
        QTest::newRow("breathe, main window") << S::breathe << false << B::card;
        QTest::newRow("breathe, floating") << S::breathe << true << B::activeColor;
        QTest::newRow("rest") << S::rest << false << B::rest;
        QTest::newRow("rest end") << S::rest_end << true << B::restEnd;
        QTest::newRow("reflect") << S::session_reflect << true << B::card;
        QTest::newRow("onboarding") << S::onboarding << false << B::card;
    }
    void background()
    {
        QFETCH(S, state);
        QFETCH(bool, floating);
        QFETCH(MiniPlayerBackground, background);
        QCOMPARE(miniPlayerBackgroundCase(facts(state, floating)), background);
    }

    // The break backgrounds are the light dark-grey under black, darker at the end; the appearance does not
    // change them.
    void breakBackgroundsDarken()
    {
        // red is passed along, yet the break colours have to come from the dark grey; only the
        // activeColor case below gives the argument back.
        const ui::NamedColor rest = miniPlayerBackgroundColor(MiniPlayerBackground::rest, red);
        const ui::NamedColor restEnd = miniPlayerBackgroundColor(MiniPlayerBackground::restEnd, red);
        const QColor base = DSDarkGray().light;
        QCOMPARE(rest.light, rest.dark);
        // Black laid over the base scales each channel: 0.8 of it is left for rest and 0.4 at the
        // end. A base channel of 50 would become 40 and then 20. qRound matches the whole numbers
        // QColor returns.
        QCOMPARE(rest.light.red(), qRound(base.red() * 0.8));
        QCOMPARE(restEnd.light.green(), qRound(base.green() * 0.4));
        QCOMPARE(miniPlayerBackgroundColor(MiniPlayerBackground::activeColor, red), red);
        QCOMPARE(miniPlayerBackgroundColor(MiniPlayerBackground::card, red), DSCard());
    }

    void barAndPadding_data()
    {
        QTest::addColumn<S>("state");
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("trailing");
        // Idle drops the progress it is given, so 0.7 becomes 0.0, and it has the wide padding of
        // 20 against 8 in the other rows. Write the ratios as doubles: QTest checks each cell's
        // type against its column, and a plain 0 would be an int.
        QTest::newRow("idle empties the bar") << S::idle << 0.7 << 0.0 << 20;
        QTest::newRow("session") << S::session << 0.25 << 0.25 << 8;
        // A negative progress has to come through unchanged; clamping it to 0 would fail this row.
        QTest::newRow("reflection starts below zero") << S::session_reflect << -1.0 << -1.0 << 8;
        QTest::newRow("rest end") << S::rest_end << 1.0 << 1.0 << 8;
    }
    void barAndPadding()
    {
        QFETCH(S, state);
        QFETCH(double, progress);
        QFETCH(double, ratio);
        QFETCH(int, trailing);
        // QCOMPARE on doubles allows a relative error, which shrinks to nothing at zero, so the
        // idle row needs an exact 0.0.
        QCOMPARE(miniPlayerProgressRatio(state, progress), ratio);
        QCOMPARE(miniPlayerTrailingPadding(state), trailing);
    }

    void leftBlock_data()
    {
        QTest::addColumn<S>("state");
        QTest::addColumn<bool>("floating");
        QTest::addColumn<bool>("todoEnabled");
        QTest::addColumn<bool>("activeTodo");
        QTest::addColumn<Kind>("session");
        QTest::addColumn<MiniPlayerLeftBlock>("block");
        using B = MiniPlayerLeftBlock;
        for (S state : {S::onboarding, S::onboarding_notification, S::onboarding_reminder})
            QTest::newRow(qPrintable(toString(state)))
                << state << true << false << false << Kind::none << B::none;
        QTest::newRow("idle") << S::idle << false << false << false << Kind::none << B::idleFree;
        QTest::newRow("idle, todo on, no todo")
            << S::idle << false << true << false << Kind::none << B::idleFree;
        QTest::newRow("idle, todo off with a todo")
            << S::idle << false << false << true << Kind::none << B::idleFree;
        QTest::newRow("idle, active todo") << S::idle << true << true << true << Kind::none << B::idleTodo;
        QTest::newRow("breathe, main window")
            << S::breathe << false << false << false << Kind::free << B::none;
        QTest::newRow("breathe, floating")
            << S::breathe << true << false << false << Kind::free << B::breathing;
        QTest::newRow("session, todo off")
            << S::session << false << false << false << Kind::todo << B::sessionFree;
        QTest::newRow("paused, free session")
            << S::session_paused << false << true << false << Kind::free << B::sessionFree;
        QTest::newRow("session end, todo session")
            << S::session_end << true << true << true << Kind::todo << B::sessionTodo;
        // A session of kind other gets no block, although rest with a known kind would show one.
        QTest::newRow("rest, other kind") << S::rest << false << true << false << Kind::other << B::none;
        QTest::newRow("rest end") << S::rest_end << false << false << false << Kind::free << B::sessionFree;
        QTest::newRow("reflect") << S::session_reflect << false << true << true << Kind::todo
                                 << B::reflection;
    }
    void leftBlock()
    {
        QFETCH(S, state);
        QFETCH(bool, floating);
        QFETCH(bool, todoEnabled);
        QFETCH(bool, activeTodo);
        QFETCH(Kind, session);
        QFETCH(MiniPlayerLeftBlock, block);
        MiniPlayerFacts f = facts(state, floating);
        f.isTodoEnabled = todoEnabled;
        f.hasActiveTodo = activeTodo;
        f.activeSession = session;
        // Compared as text so that a failure names the two blocks.
        QCOMPARE(toString(miniPlayerLeftBlock(f)), toString(block));
    }

    void windowIcon()
    {
        QCOMPARE(miniPlayerWindowIcon(false), u"minimize-2"_qs);
        QCOMPARE(miniPlayerWindowIcon(true), u"maximize-2"_qs);
    }

    void rightSection_data()
    {
        QTest::addColumn<S>("state");
        QTest::addColumn<bool>("floating");
        QTest::addColumn<bool>("doublePane");
        QTest::addColumn<bool>("autoBreak");
        QTest::addColumn<MiniPlayerRightSection::Kind>("kind");
        QTest::addColumn<QStringList>("buttons"); // reflection, idle or running buttons in order
        QTest::addColumn<bool>("more");
        QTest::addColumn<bool>("notes");
        using K = MiniPlayerRightSection::Kind;
        // Typed as QStringList so that an empty row still matches the type of the buttons column.
        const QStringList none;
        QTest::newRow("idle") << S::idle << false << false << false << K::controls << QStringList{"play"}
                              << false << false;
        // Double pane puts "-5" and "+5" around the main button. This floating row also shows that
        // a floating window alone does not bring the notes button: the session has to be running
        // too.
        QTest::newRow("idle, double pane") << S::idle << true << true << false << K::controls
                                           << QStringList{"-5", "play", "+5"} << false << false;
        // The more button appears in the session, paused, session end, rest and rest end rows, in
        // either window. The notes button needs the floating window on top of that.
        QTest::newRow("session") << S::session << false << false << false << K::controls
                                 << QStringList{"coffee"} << true << false;
        QTest::newRow("session, floating, double pane") << S::session << true << true << false << K::controls
                                                        << QStringList{"-5", "coffee", "+5"} << true << true;
        QTest::newRow("paused") << S::session_paused << true << false << false << K::controls
                                << QStringList{"play"} << true << true;
        QTest::newRow("session end") << S::session_end << false << false << false << K::controls
                                     << QStringList{"coffee"} << true << false;
        QTest::newRow("rest, floating")
            << S::rest << true << false << false << K::controls << QStringList{"play"} << true << true;
        QTest::newRow("rest end, double pane") << S::rest_end << false << true << false << K::controls
                                               << QStringList{"-5", "play", "+5"} << true << false;
        // Breathe shows the pulse alone: floating and double pane are both set here, yet no button
        // appears.
        QTest::newRow("breathe") << S::breathe << true << true << false << K::pulse << none << false << false;
        // With automatic breaks reflection offers only "check"; without them "x" comes before it.
        // Double pane adds no "-5" or "+5" here.
        QTest::newRow("reflect, auto breaks") << S::session_reflect << true << true << true << K::reflection
                                              << QStringList{"check"} << false << false;
        QTest::newRow("reflect, no auto breaks")
            << S::session_reflect << false << false << false << K::reflection << QStringList{"x", "check"}
            << false << false;
        QTest::newRow("onboarding: the time group only")
            << S::onboarding << true << true << false << K::controls << none << false << false;
        QTest::newRow("onboarding reminder")
            << S::onboarding_reminder << false << false << false << K::controls << none << false << false;
    }
    void rightSection()
    {
        QFETCH(S, state);
        QFETCH(bool, floating);
        QFETCH(bool, doublePane);
        QFETCH(bool, autoBreak);
        QFETCH(MiniPlayerRightSection::Kind, kind);
        QFETCH(QStringList, buttons);
        QFETCH(bool, more);
        QFETCH(bool, notes);
        MiniPlayerFacts f = facts(state, floating, doublePane);
        // The table speaks of automatic breaks and the fact holds the opposite, hence the
        // negation.
        f.isNotAutoBreakMode = !autoBreak;
        const MiniPlayerRightSection section = miniPlayerRightSection(f);
        QCOMPARE(section.kind, kind);
        // Joining the three lists lets one column describe any kind of section, but hides which
        // list a face came from. The next check at least requires that idle and running buttons
        // are not both present.
        QCOMPARE(icons(section.reflectionButtons + section.idleButtons + section.runningButtons), buttons);
        QCOMPARE(section.idleButtons.isEmpty() || section.runningButtons.isEmpty(), true);
        QCOMPARE(section.moreButton.has_value(), more);
        QCOMPARE(section.notesButton, notes);
        // "±5" are small text buttons; the others 40-point images.
        for (const MiniPlayerButtonFace& face : section.idleButtons + section.runningButtons)
            QCOMPARE(face.size, face.isText ? 28 : 40);
        // moreButton is an optional. The has_value() check above has already left the slot on a
        // mismatch, so it holds a value whenever this branch reads it.
        if (more) {
            QCOMPARE(section.moreButton->icon, u"more-horizontal"_qs);
            QVERIFY(!section.moreButton->tintedBackground);
            QVERIFY(!section.moreButton->primary);
        }
    }

    void menu_data()
    {
        QTest::addColumn<S>("state");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QList<double>>("offsets");
        // Items stand 44 apart going up from 0, so the fifth lies at 4 × -44 = -176. With the size
        // of 40 checked in menu(), that leaves 4 between neighbours.
        const QList<double> five{0, -44, -88, -132, -176};
        QTest::newRow("session") << S::session << false
                                 << QStringList{"volume-x", "coffee", "log-out", "pause", "x"} << five;
        QTest::newRow("paused, sound on")
            << S::session_paused << true << QStringList{"volume-2", "coffee", "log-out", "play", "x"} << five;
        QTest::newRow("session end") << S::session_end << false
                                     << QStringList{"volume-x", "coffee", "log-out", "pause", "x"} << five;
        // The shorter menu closes up: "x" moves to the second place at -44 instead of keeping the
        // -176 it has in a session.
        QTest::newRow("rest: sound and abandon")
            << S::rest << true << QStringList{"volume-2", "x"} << QList<double>{0, -44};
        QTest::newRow("rest end") << S::rest_end << false << QStringList{"volume-x", "x"}
                                  << QList<double>{0, -44};
    }
    void menu()
    {
        QFETCH(S, state);
        QFETCH(bool, sound);
        QFETCH(QStringList, buttons);
        QFETCH(QList<double>, offsets);
        MiniPlayerFacts f = facts(state);
        f.isBackgroundSoundPlayed = sound;
        const QList<MiniPlayerMenuButton> items = contextualMenuItems(f);
        QStringList names;
        QList<double> placed;
        for (const MiniPlayerMenuButton& item : items) {
            names << item.face.icon;
            placed << item.offset;
            // Menu faces are primary and tinted, the opposite of the more button checked in
            // rightSection().
            QVERIFY(item.face.primary && item.face.tintedBackground);
            QCOMPARE(item.face.size, 40);
        }
        QCOMPARE(names, buttons);
        QCOMPARE(placed, offsets);
    }

    void menuShownOnlyWhileRunning_data()
    {
        QTest::addColumn<S>("state");
        QTest::addColumn<bool>("shown");
        // The expected value is isRunning() itself, so the test ties the menu to that function
        // instead of repeating its states.
        for (S state : allStates())
            QTest::newRow(qPrintable(toString(state))) << state << isRunning(state);
    }
    void menuShownOnlyWhileRunning()
    {
        QFETCH(S, state);
        QFETCH(bool, shown);
        QCOMPARE(miniPlayerMenuShown(state, true), shown);
        // With false as the second argument the menu stays hidden, whatever the state.
        QVERIFY(!miniPlayerMenuShown(state, false));
    }

    void dotColour_data()
    {
        QTest::addColumn<bool>("sessionEnd");
        QTest::addColumn<QString>("projectId");
        QTest::addColumn<ui::NamedColor>("colour");
        const Project work = testProject();
        QTest::newRow("category") << false << work.id << work.color();
        // The break category is told by its id alone, and its grey replaces the project's own
        // colour.
        QTest::newRow("break category") << false << REST_KEY << DSGray();
        // Session end comes before both category rules: either id gives white at half opacity.
        QTest::newRow("session end, category") << true << work.id << white.withOpacity(0.5);
        QTest::newRow("session end, break category") << true << REST_KEY << white.withOpacity(0.5);
    }
    void dotColour()
    {
        QFETCH(bool, sessionEnd);
        QFETCH(QString, projectId);
        QFETCH(ui::NamedColor, colour);
        Project project = testProject();
        // Only the id is replaced; the rest of the project stays as testProject() made it, so a
        // different result for REST_KEY comes from the id.
        project.id = projectId;
        QCOMPARE(miniPlayerCategoryDotColor(sessionEnd, project), colour);
    }

    void whatsNextInBreaksOnly()
    {
        // This loop has no table rows, so the first wrong state ends the test and the report does
        // not name that state.
        for (S state : allStates())
            QCOMPARE(miniPlayerShowsWhatsNext(state), state == S::rest || state == S::rest_end);
    }

    // Every choice runs its command on the model and closes the menu; the buttons outside the menu leave it.
    void actionsRunTheirCommand_data()
    {
        QTest::addColumn<MiniPlayerAction>("action");
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("closesMenu");
        using A = MiniPlayerAction;
        // With a focus session running, the main button and "break" both end in startBreak; they
        // differ in that only the menu's entry closes the menu.
        QTest::newRow("main") << A::mainButton << "startBreak" << false;
        QTest::newRow("-5") << A::decrementBy5 << "decrementBy5" << false;
        QTest::newRow("+5") << A::incrementBy5 << "incrementBy5" << false;
        QTest::newRow("break") << A::takeBreak << "startBreak" << true;
        QTest::newRow("stop") << A::stopWorking << "stopWorking" << true;
        QTest::newRow("pause") << A::togglePlayPause << "togglePause" << true;
        QTest::newRow("abandon") << A::abandonSession << "abandonSession" << true;
        // An empty call means the timer must not be called at all: this action only flips the
        // sound flag, checked at the end of the test.
        QTest::newRow("sound") << A::toggleBackgroundSound << "" << true;
    }
    void actionsRunTheirCommand()
    {
        QFETCH(MiniPlayerAction, action);
        QFETCH(QString, call);
        QFETCH(bool, closesMenu);
        MiniPlayerFixture f;
        // The running session is what turns the main button into a break. It has to start before
        // the action runs.
        f.machine.startFocus(u"Write"_qs);
        // The menu is opened first, since otherwise a menu that was closed all along would pass
        // for one the action had closed.
        f.m().toggleContextMenuActive(true);
        const bool soundBefore = f.m().isBackgroundSoundPlayed();
        runMiniPlayerAction(f.m(), action);
        // The whole list is compared, so a second call, or one left by the setup above, fails the
        // test as well as a wrong one.
        QCOMPARE(f.timer.calls, call.isEmpty() ? QStringList{} : QStringList{call});
        QCOMPARE(f.m().contextMenuActive(), !closesMenu);
        // Taking a break from the menu passes no optional values and false. The parentheses around
        // the braces keep their commas from splitting the macro's arguments.
        if (action == MiniPlayerAction::takeBreak)
            QVERIFY(f.timer.lastBreak == (TakeRestParams{std::nullopt, std::nullopt, false}));
        if (action == MiniPlayerAction::toggleBackgroundSound)
            QCOMPARE(f.m().isBackgroundSoundPlayed(), !soundBefore);
    }

    void factsFollowTheModel()
    {
        MiniPlayerFixture f;
        f.machine.startFocus(u"Write"_qs);
        // The second argument has to arrive as doublePaneMode; the other facts are read from the
        // model. A focus started from a plain title counts as a free session.
        const MiniPlayerFacts running = miniPlayerFacts(f.m(), true);
        QVERIFY(running.state == S::session);
        QVERIFY(running.doublePaneMode);
        QCOMPARE(running.activeSession, Kind::free);
        QCOMPARE(running.activeColor, f.m().activeColor());
        QCOMPARE(running.isNotAutoBreakMode, f.m().isNotAutoBreakMode());
    }

private:
    // The id must differ from REST_KEY, or the category rows of dotColour_data() would test the
    // break category instead.
    static Project testProject()
    {
        Project project = Project::makeDefault();
        project.id = u"work"_qs;
        return project;
    }
};

// Starts a QCoreApplication without a GUI, so the tests run without a display and must not create
// widgets or windows. The moc include below is needed because a class with Q_OBJECT is defined in
// a source file.
QTEST_GUILESS_MAIN(TestMiniPlayerRules)
#include "test_miniplayerrules.moc"
