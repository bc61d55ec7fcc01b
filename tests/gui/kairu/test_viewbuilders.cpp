#include "AppFixture.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "gui/todo/MoodEmoji.h"
#include "gui/todo/MoodEmojiPicker.h"
#include "platform/ui/Pressable.h"

#include <QLabel>
#include <QPointer>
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
        SessionTaskType mood = SessionTaskType::fullFocus;
        auto* picker = qobject_cast<MoodEmojiPicker*>(context.builders().moodEmojiPicker.build(
            context, &parent, ui::Binding<SessionTaskType>::to(mood)));
        QVERIFY(picker);
        QCOMPARE(picker->parent(), &parent);
        QVERIFY(picker->tiles().at(2)->isActive() && !picker->tiles().at(0)->isActive());
        ui::Pressable::of(picker->tiles().at(0))->trigger();
        QVERIFY(mood == SessionTaskType::endEarly);
    }

    // A view whose builder is missing shows empty, and the gap is logged once, not on every build.
    void missingBuilderGivesAnEmptyViewAndLogsOnce()
    {
        ViewBuilders& builders = m_fixture->app->viewBuilders();
        const ViewContext& context = m_fixture->app->viewContext();
        QWidget parent;
        QVERIFY(!builders.profileDetail.isRegistered());
        const SheetType::ProfileDetail request{nullptr, std::nullopt};

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("No builder registered for \"SettingProfileDetailView\""));
        QWidget* first = context.builders().profileDetail.build(context, &parent, request);
        QVERIFY(first);
        QCOMPARE(first->parent(), &parent);
        QCOMPARE(first->children().size(), 0);

        QTest::failOnWarning(QRegularExpression("SettingProfileDetailView"));
        QWidget* second = builders.profileDetail.build(context, &parent, request);
        QVERIFY(second && second != first);

        // Each view's gap is its own.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("No builder registered for \"AnalyticsFilter\""));
        QVERIFY(builders.analyticsFilter.build(context, &parent));
    }

    // A registered builder gets the context, the parent and the view's own arguments.
    void registeredBuilderBuildsTheView()
    {
        ViewBuilders& builders = m_fixture->app->viewBuilders();
        const ViewContext& context = m_fixture->app->viewContext();
        const ViewContext* seenContext = nullptr;
        int submits = 0;
        builders.workingViewQuickSetting.registerBuilder(
            [&](const ViewContext& c, QWidget* parent, std::function<void()> onSubmit) {
                seenContext = &c;
                onSubmit();
                return new QLabel(QStringLiteral("quick settings"), parent);
            });
        builders.backgroundSoundList.registerBuilder([](const ViewContext&, QWidget* parent,
                                                        BackgroundNoise noise) {
            return new QLabel(
                noise == BackgroundNoise::rest ? QStringLiteral("rest") : QStringLiteral("other"), parent);
        });

        QWidget parent;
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

private:
    std::unique_ptr<AppFixture> m_fixture;
};

int main(int argc, char** argv)
{
    keptGuiApplication(argc, argv);
    TestViewBuilders test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_viewbuilders.moc"
