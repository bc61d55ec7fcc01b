/*
 * Checks how AppTheme loads, stores and announces the light, dark or system choice, and how it
 * picks the active colour from the selected category and the running session. Each test builds its
 * own ThemeFixture and calls make() once the state the theme should start from is in place. Later
 * changes go in through the fake machine, the category service or the theme's setters, and come
 * out as current values and as signals counted by a QSignalSpy. A _data slot supplies rows for the
 * slot of the same name, which runs once per row.
 */
#include "app/engine/FakeSessionMachine.h"

#include "app/design/AppTheme.h"
#include "app/store/ProjectService.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using kairu::test::FakeSessionMachine;

namespace {

// The tests read and write this key directly, so it must equal the key AppTheme uses, or the
// stored-value checks fail.
const QString themeKey = QStringLiteral("preferredTheme");

Project category(const QString& id, ColorHash color)
{
    return Project{id, id, std::nullopt, ProjectStatus::active, color};
}

// std::nullopt gives a session without a category, the case in which a session change turns the
// active colour gray.
std::shared_ptr<const ActiveSessionRepresentable> sessionIn(std::optional<Project> project)
{
    return std::make_shared<FreeActiveSession>(QStringLiteral("Write"), std::move(project));
}

// A theme over a fake session machine, the real category service and a defaults domain of its own.
struct ThemeFixture
{
    ThemeFixture()
    {
        projects = generateMockProjectService(
            scheduler, defaults, {category("three", ColorHash::three), category("seven", ColorHash::seven)});
    }
    // Construction is put off until here so that a test can first fill the defaults, the session
    // or the selection. A second call would destroy the earlier theme and leave references to it
    // dangling.
    AppTheme& make()
    {
        theme = std::make_unique<AppTheme>(machine, *projects, defaults);
        return *theme;
    }
    std::optional<QString> stored() const { return defaults->stringForKey(themeKey); }

    // Declaration order matters: the defaults need the directory's path, the scheduler needs the
    // clock, and the machine needs both. Destruction runs in reverse, so the theme goes before the
    // service and the machine it was given.
    QTemporaryDir dir;
    std::shared_ptr<UserDefaults> defaults =
        std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("standard.json")));
    ManualClock clock;
    ManualScheduler scheduler{clock};
    FakeSessionMachine machine{clock, scheduler};
    std::unique_ptr<ProjectService> projects;
    std::unique_ptr<AppTheme> theme;
};

} // namespace

class TestAppTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void themeAtStart_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: no value
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing stored") << QVariant() << "system";
        QTest::newRow("light") << QVariant("light") << "light";
        QTest::newRow("dark") << QVariant("dark") << "dark";
        QTest::newRow("system") << QVariant("system") << "system";
        QTest::newRow("wrong letter case") << QVariant("Dark") << "system";
        QTest::newRow("unknown text") << QVariant("blue") << "system";
        QTest::newRow("a number") << QVariant(qint64(1)) << "system";
    }
    void themeAtStart()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        ThemeFixture f;
        // Set before make(), because the choice is read during construction. The last check
        // compares the raw object, so a stored number 1 must have been replaced by the text
        // system, not merely ignored.
        f.defaults->set(themeKey, stored);
        const AppTheme& theme = f.make();
        QCOMPARE(toString(theme.currentTheme()), expected);
        // Whatever was there, the key holds one of the three texts afterwards.
        QCOMPARE(f.defaults->object(themeKey), QVariant(expected));
    }

    void everyAssignmentStoredAndAnnounced()
    {
        ThemeFixture f;
        AppTheme& theme = f.make();
        // The spy starts after construction, so only the later changes count: two assignments and
        // one reset.
        QSignalSpy announced(&theme, &AppTheme::currentThemeChanged);

        theme.setCurrentTheme(KairuTheme::dark);
        QCOMPARE(f.stored(), QStringLiteral("dark"));
        // Another writer changes the key; assigning the same value writes it again.
        f.defaults->setString(themeKey, QStringLiteral("light"));
        // The theme already holds dark here. A setter that returned early on an equal value would
        // leave the other writer's light in place and the count at 1.
        theme.setCurrentTheme(KairuTheme::dark);
        QCOMPARE(f.stored(), QStringLiteral("dark"));
        QCOMPARE(announced.size(), 2);

        theme.reset();
        QVERIFY(theme.currentTheme() == KairuTheme::system);
        QCOMPARE(f.stored(), QStringLiteral("system"));
        QCOMPARE(announced.size(), 3);
        QVERIFY(announced.last().first().value<KairuTheme>() == KairuTheme::system);
    }

    void selectedCategoryWinsAtStart_data()
    {
        QTest::addColumn<std::optional<Project>>("sessionCategory");
        QTest::addColumn<Project>("selected");
        QTest::addColumn<ui::NamedColor>("expected");
        QTest::newRow("session five, category three")
            << std::optional(category("five", ColorHash::five)) << category("three", ColorHash::three)
            << ColorHash(ColorHash::three).color();
        // The session's category and the break both carry colour five, so gray can only come from
        // the break's id.
        QTest::newRow("session five, break selected") << std::optional(category("five", ColorHash::five))
                                                      << category(REST_KEY, ColorHash::five) << DSGray();
        QTest::newRow("session without category, category seven")
            << std::optional<Project>() << category("seven", ColorHash::seven)
            << ColorHash(ColorHash::seven).color();
    }
    void selectedCategoryWinsAtStart()
    {
        QFETCH(std::optional<Project>, sessionCategory);
        QFETCH(Project, selected);
        QFETCH(ui::NamedColor, expected);
        ThemeFixture f;
        // Session and selection are set before the theme exists, so no change signal can reach it;
        // the constructor has to take their current state.
        f.machine.setActiveSession(sessionIn(sessionCategory));
        f.projects->setActiveProject(selected);
        QCOMPARE(f.make().activeColor(), expected);
    }

    void activeColorFollowsTheLastChange()
    {
        ThemeFixture f;
        AppTheme& theme = f.make();
        QSignalSpy announced(&theme, &AppTheme::activeColorChanged);
        // Written as plain RGB so that these checks do not lean on the colour table behind
        // ColorHash.
        const QColor three(0xCF, 0x98, 0x2C);
        const QColor five(0x24, 0xCA, 0x5D);

        f.projects->setActiveProject(category("three", ColorHash::three));
        QCOMPARE(theme.activeColor().light, three);
        f.machine.setActiveSession(sessionIn(category("five", ColorHash::five)));
        QCOMPARE(theme.activeColor().light, five);
        f.projects->setActiveProject(category("seven", ColorHash::seven));
        QCOMPARE(theme.activeColor(), ColorHash(ColorHash::seven).color());
        f.machine.setActiveSession(sessionIn(std::nullopt));
        QCOMPARE(theme.activeColor(), DSGray());
        // Colour three is selected first because the step before already left gray; without it,
        // gray after the break would prove nothing.
        f.projects->setActiveProject(category("three", ColorHash::three));
        f.projects->setActiveProject(category(REST_KEY, ColorHash::three));
        QCOMPARE(theme.activeColor(), DSGray());
        // The break id is matched exactly.
        f.projects->setActiveProject(category(REST_KEY.toLower(), ColorHash::three));
        QCOMPARE(theme.activeColor().light, three);
        // Five category changes and two session changes, with one signal for each.
        QCOMPARE(announced.size(), 7);
        QCOMPARE(announced.last().first().value<ui::NamedColor>(), theme.activeColor());
    }
};

QTEST_GUILESS_MAIN(TestAppTheme)
#include "test_apptheme.moc"
