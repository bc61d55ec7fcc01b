// The Display page over a real app state and theme service in the test's own standard defaults: what a
// first launch shows, what choosing a scheme stores and repaints, what the animation switch stores and
// reports (and in which order), and both settings back after a restart.
#include "app/design/AppTheme.h"
#include "app/design/Palette.h"
#include "app/growth/types/Instrumentable.h"
#include "app/model/Localization.h"
#include "app/settings/AppStateFixture.h"
#include "app/settings/Defaults.h"
#include "gui/design/ControlFixture.h"
#include "gui/design/DSPicker.h"
#include "gui/design/DSToggle.h"
#include "gui/preferences/SettingDisplayView.h"
#include "gui/preferences/SettingToggle.h"
#include "gui/shell/ResolveColorScheme.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/Theme.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// What was reported, each with the stored switch as another process would read it at that moment.
class StoredAtEvent final : public Instrumentable
{
public:
    using Instrumentable::track;
    void track(UsageInstrumentation::EventName name, std::optional<QVariantMap> properties) override
    {
        QVERIFY(Defaults::standard()->flush());
        const UserDefaults reader(Defaults::standard()->filePath());
        events << toString(name) + u' ' +
                      QString::fromUtf8(
                          QJsonDocument(QJsonObject::fromVariantMap(properties.value_or(QVariantMap())))
                              .toJson(QJsonDocument::Compact)) +
                      u" stored " + reader.object(u"disableAnimation"_qs).toString();
    }
    QStringList events;
};

QString stored(const QString& key)
{
    if (!Defaults::standard()->flush())
        return u"(not written)"_qs;
    const UserDefaults reader(Defaults::standard()->filePath());
    return reader.object(key).toString();
}

// The app's theme service and app state over the standard defaults, the page in a window painted in the
// app's background, and the kit's theme following the service as the app's windows do.
struct DisplayFixture
{
    DisplayFixture()
    {
        projects = generateMockProjectService(scheduler, Defaults::standard());
        launch();
    }

    // As at a new launch: the services read what is stored.
    void launch()
    {
        host.reset();
        resolve.reset();
        appTheme.reset();
        appTheme = std::make_unique<AppTheme>(machine, *projects, Defaults::standard());
        appState = &state.make();
        resolve = std::make_unique<ResolveColorScheme>(*appTheme, theme);
        host = std::make_unique<Host>(QSize(560, 200));
        page = host->place(new SettingDisplayView(time.animator, *appTheme, *appState, instr), QPoint(20, 20),
                           QSize(520, 160));
    }

    bool show() { return host->showExposed(); }

    QColor background() { return host->grab().toImage().pixelColor(5, 5); }

    void click(QWidget* widget, QPoint at)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }

    void chooseTheme(int index)
    {
        DSPicker* picker = page->theme();
        const auto g = segmentedPickerGeometry(picker->size(), 3);
        click(picker, g.segments.at(index).center().toPoint());
    }

    VirtualAnimator time;
    ManualClock clock;
    ManualScheduler scheduler{clock};
    FakeSessionMachine machine{clock, scheduler};
    std::unique_ptr<ProjectService> projects;
    AppStateFixture state;
    ui::Theme theme{nullptr};
    StoredAtEvent instr;
    std::unique_ptr<AppTheme> appTheme;
    AppState* appState = nullptr;
    std::unique_ptr<ResolveColorScheme> resolve;
    std::unique_ptr<Host> host;
    SettingDisplayView* page = nullptr;
};

QString shown(const SettingDisplayView& page)
{
    const DSPicker* picker = page.theme();
    return (picker->shownIndex() < 0 ? u"-"_qs : picker->labels().at(picker->shownIndex())) + u", " +
           (page.disableAnimation()->toggle()->isOn() ? u"on"_qs : u"off"_qs);
}

} // namespace

class TestSettingDisplayView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void init() { AppStateFixture::clearDefaults(); }

    void firstLaunch()
    {
        DisplayFixture f;
        QCOMPARE(shown(*f.page), u"System, off"_qs);
        QCOMPARE(f.page->theme()->labels(), (QStringList{u"Light"_qs, u"Dark"_qs, u"System"_qs}));
        QCOMPARE(f.page->theme()->style(), PickerStyle::Segmented);
    }

    void choosingASchemeStoresAndRepaints_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << 1 << u"dark"_qs << true;
        QTest::newRow("light") << 0 << u"light"_qs << false;
        // No desktop appearance to follow here: the desktop's is light.
        QTest::newRow("system") << 2 << u"system"_qs << false;
    }

    void choosingASchemeStoresAndRepaints()
    {
        QFETCH(int, index);
        QFETCH(QString, stored);
        QFETCH(bool, dark);
        DisplayFixture f;
        QVERIFY(f.show());
        QVERIFY(colorsMatch(f.background(), DSBackground().resolved(false), 2));
        // From another scheme, so every row is a change.
        f.chooseTheme(index == 1 ? 0 : 1);
        f.instr.events.clear();
        f.chooseTheme(index);
        QCOMPARE(f.page->theme()->shownIndex(), index);
        QCOMPARE(::stored(u"preferredTheme"_qs), stored);
        QCOMPARE(f.instr.events, QStringList());
        QCOMPARE(f.theme.appearance(), dark ? ui::Appearance::dark : ui::Appearance::light);
        QVERIFY2(colorsMatch(f.background(), DSBackground().resolved(dark), 2),
                 qPrintable(f.background().name()));
        saveScreenshot(*f.host, u"display-"_qs + stored);
        // A new launch shows the stored choice.
        f.launch();
        QCOMPARE(f.page->theme()->shownIndex(), index);
    }

    void animationSwitch()
    {
        DisplayFixture f;
        QVERIFY(f.show());
        DSToggle* toggle = f.page->disableAnimation()->toggle();
        f.click(toggle, toggle->rect().center());
        QVERIFY(f.appState->disableAnimation());
        QCOMPARE(stored(u"disableAnimation"_qs), u"true"_qs);
        f.click(toggle, toggle->rect().center());
        QVERIFY(!f.appState->disableAnimation());
        // Each report comes once the switch is stored.
        QCOMPARE(f.instr.events, (QStringList{u"SetAnimation {\"enabled\":true} stored true"_qs,
                                              u"SetAnimation {\"enabled\":false} stored false"_qs}));
    }

    void bothBackAfterARestart()
    {
        DisplayFixture f;
        QVERIFY(f.show());
        f.chooseTheme(1);
        DSToggle* toggle = f.page->disableAnimation()->toggle();
        f.click(toggle, toggle->rect().center());
        f.launch();
        QVERIFY(f.show());
        QCOMPARE(shown(*f.page), u"Dark, on"_qs);
        QCOMPARE(f.theme.appearance(), ui::Appearance::dark);
    }

    // Changed elsewhere (the theme from the menu, the switch from a script): the page follows.
    void followsChangesMadeElsewhere()
    {
        DisplayFixture f;
        f.appTheme->setCurrentTheme(KairuTheme::light);
        f.appState->setDisableAnimation(true);
        QCoreApplication::processEvents();
        QCOMPARE(shown(*f.page), u"Light, on"_qs);
    }
};

QTEST_MAIN(TestSettingDisplayView)
#include "test_settingdisplayview.moc"
