/*
 * Checks the table of builders that turns a named place in the app into a widget. The builders the
 * app registered must give the real views, working on the app's own state, while a slot without a
 * builder gives an empty widget and a single warning. Each test takes the context from a fresh app
 * and calls build() with it, a parent and the view's own arguments. The result comes back as a
 * plain QWidget, so qobject_cast tells a real view from an empty one by giving null for the wrong
 * type.
 */
#include "AppFixture.h"
#include "app/analytics/AnalyticsMenu.h"
#include "app/growth/ExperimentManagerViewModel.h"
#include "app/growth/FeatureFlagManager.h"
#include "app/growth/FeatureFlagManagerViewModel.h"
#include "app/growth/types/ExperimentName.h"
#include "app/growth/types/ExperimentProvider.h"
#include "gui/analytics/AnalyticsFilterPopUp.h"
#include "gui/analytics/DailyReportEmoji.h"
#include "gui/analytics/OverviewPill.h"
#include "gui/analytics/OverviewPillCell.h"
#include "gui/analytics/TotalFocusPill.h"
#include "gui/growth/ExperimentManagerView.h"
#include "gui/growth/FeatureFlagManagerView.h"
#include "gui/preferences/SettingCheckmark.h"
#include "gui/shell/ViewBuilderArgs.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "gui/todo/MoodEmoji.h"
#include "gui/todo/MoodEmojiPicker.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/Text.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

class TestViewBuilders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<AppFixture>();
        m_fixture->start();
        m_fixture->settle();
    }
    void cleanup() { m_fixture.reset(); }

    // The session forms' mood row gets the one mood picker, over the form's own value.
    void moodRowGetsThePicker()
    {
        const ViewContext& context = m_fixture->app->viewContext();
        QWidget parent;
        // The binding below refers to this local, so a choice in the picker can be read straight
        // from it.
        SessionTaskType mood = SessionTaskType::fullFocus;
        auto* picker = qobject_cast<MoodEmojiPicker*>(context.builders().moodEmojiPicker.build(
            context, &parent, ui::Binding<SessionTaskType>::to(mood)));
        QVERIFY(picker);
        QCOMPARE(picker->parent(), &parent);
        // The third tile stands for fullFocus, the starting value, and the first for endEarly, as
        // the trigger below shows.
        QVERIFY(picker->tiles().at(2)->isActive() && !picker->tiles().at(0)->isActive());
        // Triggers the tile's Pressable directly, so the picker needs neither to be shown nor to
        // be laid out.
        ui::Pressable::of(picker->tiles().at(0))->trigger();
        QVERIFY(mood == SessionTaskType::endEarly);
    }

    // The main modal's filter panel is the analytics filter pop-up, over the app's own analytics menu.
    void analyticsFilterIsThePopUp()
    {
        const ViewContext& context = m_fixture->app->viewContext();
        QWidget parent;
        auto* popUp =
            qobject_cast<AnalyticsFilterPopUp*>(context.builders().analyticsFilter.build(context, &parent));
        QVERIFY(popUp);
        QCOMPARE(popUp->parent(), &parent);
        AnalyticsMenu& menu = context.services().analyticsMenu;
        // The check is for a flip from whatever the value was, so it does not depend on the menu's
        // starting state.
        const bool before = menu.notesOnly();
        QTest::mouseClick(popUp->notesRow(), Qt::LeftButton, {}, popUp->notesRow()->rect().center());
        QCOMPARE(menu.notesOnly(), !before);
        // The analytics menu is a shared instance that outlives this test's fixture, so the old
        // value is put back for the tests that follow.
        menu.setNotesOnly(before);
    }

    // The timeline's summary block gets the two summary pills: the overview cells, and counters that write
    // into the app's own analytics menu.
    void summaryPillsAreTheRealOnes()
    {
        const ViewContext& context = m_fixture->app->viewContext();
        QWidget parent;
        AnalyticsSummary summary;
        // The first overview cell takes its title, "3h", from here. Its meta text is a dash
        // although the summary also carries "2h" and 0.5; the last argument to build() is false.
        summary.totalFocus = {QStringLiteral("3h"), QStringLiteral("2h"), 0.5};
        auto* overview = qobject_cast<OverviewPill*>(
            context.builders().overviewPill.build(context, &parent, summary, false));
        QVERIFY(overview);
        QCOMPARE(overview->cells().size(), 6);
        QCOMPARE(overview->cells().first()->titleText()->text(), QStringLiteral("3h"));
        QCOMPARE(overview->cells().first()->metaText()->text(), QStringLiteral("-"));

        TotalFocusPillArgs args;
        // Shows up as "7" on the first counter.
        args.totalFocus = 7;
        auto* counters =
            qobject_cast<TotalFocusPill*>(context.builders().totalFocusPill.build(context, &parent, args));
        QVERIFY(counters);
        QCOMPARE(counters->counters().first()->countText()->text(), QStringLiteral("7"));
        AnalyticsMenu& menu = context.services().analyticsMenu;
        // A copy, not a reference, so the click below leaves it as it was and it can serve both
        // the comparison and the reset.
        const QSet<SessionTaskType> before = menu.sessionTaskTypeToHide();
        // The last counter stands for endEarly. A click adds that type to the hidden set if it was
        // absent and takes it out if it was there, hence the negated check.
        QTest::mouseClick(counters->counters().last(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(menu.sessionTaskTypeToHide().contains(SessionTaskType::endEarly),
                 !before.contains(SessionTaskType::endEarly));
        menu.setSessionTaskTypeToHide(before);
    }

    // A view whose builder is missing shows empty, and the gap is logged once, not on every build.
    void missingBuilderGivesAnEmptyViewAndLogsOnce()
    {
        // A table of its own: the app registers every sheet's view by now.
        ViewBuilders builders;
        const ViewContext& context = m_fixture->app->viewContext();
        QWidget parent;
        QVERIFY(!builders.profileDetail.isRegistered());
        // Empty values are enough here, because no builder is there to read them.
        const SheetType::ProfileDetail request{nullptr, std::nullopt};

        // Has to come before the build that logs. QTest also fails the test if the announced
        // message never arrives, so this proves the first warning as well as silencing it.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("No builder registered for \"SettingProfileDetailView\""));
        QWidget* first = builders.profileDetail.build(context, &parent, request);
        QVERIFY(first);
        QCOMPARE(first->parent(), &parent);
        QCOMPARE(first->children().size(), 0);

        // Set only after the first build has logged its expected warning; from here on a repeat
        // for the same view fails the test.
        QTest::failOnWarning(QRegularExpression("SettingProfileDetailView"));
        QWidget* second = builders.profileDetail.build(context, &parent, request);
        // The empty view is made anew for each call, not kept and handed out again.
        QVERIFY(second && second != first);

        // Each view's gap is its own: another table's missing view still tells.
        ViewBuilders other;
        QVERIFY(!other.tempCalDay.isRegistered());
        // This message names another view, so the failOnWarning pattern above does not catch it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No builder registered for \"TempCalDay\""));
        QVERIFY(other.tempCalDay.build(context, &parent, false));
    }

    // A registered builder gets the context, the parent and the view's own arguments.
    void registeredBuilderBuildsTheView()
    {
        // This is the app's own table, so the two registrations last as long as the fixture, which
        // cleanup() drops after the test.
        ViewBuilders& builders = m_fixture->app->viewBuilders();
        const ViewContext& context = m_fixture->app->viewContext();
        const ViewContext* seenContext = nullptr;
        int submits = 0;
        // The lambda holds references to this function's locals, so it is good only for the build
        // made below, while they still exist.
        builders.workingViewQuickSetting.registerBuilder(
            [&](const ViewContext& c, QWidget* parent, std::function<void()> onSubmit) {
                seenContext = &c;
                // Called while the view is being built, so submits is already 1 when build()
                // returns.
                onSubmit();
                return new QLabel(QStringLiteral("quick settings"), parent);
            });
        builders.backgroundSoundList.registerBuilder([](const ViewContext&, QWidget* parent,
                                                        BackgroundNoise noise) {
            // The label's text depends on the argument, so reading "rest" back shows that the
            // noise went through unchanged.
            return new QLabel(
                noise == BackgroundNoise::rest ? QStringLiteral("rest") : QStringLiteral("other"), parent);
        });

        QWidget parent;
        // Both slots are filled now, so a fall back to the empty view would log and fail the test.
        QTest::failOnWarning(QRegularExpression("No builder registered"));
        auto* quick = qobject_cast<QLabel*>(
            builders.workingViewQuickSetting.build(context, &parent, [&] { ++submits; }));
        QVERIFY(quick);
        QCOMPARE(quick->text(), QStringLiteral("quick settings"));
        QCOMPARE(quick->parent(), &parent);
        QCOMPARE(seenContext, &context);
        QCOMPARE(submits, 1);
        auto* sounds = qobject_cast<QLabel*>(
            builders.backgroundSoundList.build(context, &parent, BackgroundNoise::rest));
        QVERIFY(sounds);
        QCOMPARE(sounds->text(), QStringLiteral("rest"));
    }

    // The developer editors work on the very stores the app's flag and experiment managers read.
    void developerEditorsEditTheAppsStores()
    {
        ViewBuilders& builders = m_fixture->app->viewBuilders();
        const ViewContext& context = m_fixture->app->viewContext();
        QWidget parent;
        QTest::failOnWarning(QRegularExpression("No builder registered"));

        auto* flags =
            qobject_cast<FeatureFlagManagerView*>(builders.featureFlagManager.build(context, &parent));
        QVERIFY(flags);
        QVERIFY(flags->textArea()->toPlainText().contains(u'{')); // loaded as it was inserted
        // The flag has to start off; otherwise the check after saving would pass without the
        // editor having done anything.
        QVERIFY(!m_fixture->app->featureFlagManager().isTodoEnabled());
        // Replaces the whole text with one flag, whose value is the string "TRUE" and not a JSON
        // boolean. Nothing reaches the flag manager until the save button is clicked.
        flags->textArea()->setPlainText(u"{\"intention_list\": \"TRUE\"}"_qs);
        QTest::mouseClick(flags->saveButton(), Qt::LeftButton);
        QVERIFY(!flags->viewModel().isError());
        QVERIFY(m_fixture->app->featureFlagManager().isTodoEnabled());

        auto* experiments =
            qobject_cast<ExperimentManagerView*>(builders.experimentManager.build(context, &parent));
        QVERIFY(experiments);
        experiments->textArea()->setPlainText(
            u"{\"TimerOnlyUserToCustomSettingsOctober2024\": \"Default\"}"_qs);
        QTest::mouseClick(experiments->saveButton(), Qt::LeftButton);
        // Checked before the variant, so text that the editor refused shows as an error here and
        // not as a wrong variant below.
        QVERIFY(!experiments->viewModel().isError());
        const ExperimentName experiment(ExperimentName::Case::TimerOnlyUserToCustomSettingsOctober2024);
        // The manager is asked with the randomized strategy and still has to answer "Default", the
        // variant just saved.
        QCOMPARE(m_fixture->app->experimentManager().getVariant(experiment,
                                                                ExperimentValueStrategy::randomizedValue()),
                 u"Default"_qs);
    }

private:
    // Remade for each test, so builders registered and flags set on one app do not reach the next
    // one.
    std::unique_ptr<AppFixture> m_fixture;
};

int main(int argc, char** argv)
{
    keptGuiApplication(argc, argv);
    TestViewBuilders test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_viewbuilders.moc"
