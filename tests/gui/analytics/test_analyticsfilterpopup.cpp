/*
 * Drives the analytics filter panel through real mouse clicks and checks three things against each
 * other: the rows it shows, the ticks on them and the filters stored in AnalyticsMenu.
 * PopUpFixture builds the panel over a real menu, app state and category service. Changes flow
 * both ways: a click on a row ends up in the menu, and a change made in the menu or the service
 * must come back to the rows. Service delays and animations run on virtual time that a test
 * advances by hand, while rows that arrive later need turns of the real event loop, hence the QTRY
 * checks.
 */
#include "app/settings/AppStateFixture.h"

#include "app/analytics/AnalyticsMenu.h"
#include "app/analytics/types/BreakProject.h"
#include "app/design/Palette.h"
#include "app/main/types/MainModalType.h"
#include "app/main/types/SheetType.h"
#include "app/model/Localization.h"
#include "app/settings/SessionNotification.h"
#include "app/store/ProjectService.h"
#include "gui/analytics/AnalyticsFilterPopUp.h"
#include "gui/design/ControlFixture.h"
#include "gui/design/DSButton.h"
#include "gui/design/KairuCheckmarkView.h"
#include "gui/design/SecondaryButton.h"
#include "gui/design/ViewFixtures.h"
#include "gui/preferences/PreferenceLabel.h"
#include "gui/preferences/SettingCheckmark.h"
#include "gui/preferences/SettingGroup.h"
#include "platform/ui/Paint.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/TextLayout.h"
#include "viewtest/ViewTest.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

// Lets an appearance be stored in a column of a test's data table and fetched from it.
Q_DECLARE_METATYPE(ui::Appearance)

namespace {

Project category(const QString& id, std::optional<double> order = std::nullopt,
                 ProjectStatus status = ProjectStatus::active, ColorHash color = ColorHash::three)
{
    // The title is derived from the id, "work" giving "Title work", so a row can be told by
    // either. An order left out stays unset here; categoryRows_data() covers how it sorts.
    return {.id = id, .title = u"Title "_qs + id, .order = order, .status = status, .hexColor = color};
}

Project archived(const QString& id, std::optional<double> order = std::nullopt)
{
    return category(id, order, ProjectStatus::archived);
}

QStringList ids(const QList<AnalyticsFilterPopUp::CategoryRow>& rows)
{
    QStringList result;
    for (const AnalyticsFilterPopUp::CategoryRow& row : rows)
        result << row.id;
    return result;
}

// The ids of the category rows shown ticked.
QStringList tickedIds(const AnalyticsFilterPopUp& popUp)
{
    // A row counts as ticked when its parameters and the drawn checkmark agree on it. One where
    // the two disagree drops out of the list and so fails the comparison. Active rows come before
    // archived ones.
    QStringList result;
    for (const auto* rows : {&popUp.activeRows(), &popUp.archivedRows()})
        for (const AnalyticsFilterPopUp::CategoryRow& row : *rows)
            if (row.row->params().isOn && row.row->checkmark()->isActive())
                result << row.id;
    return result;
}

QStringList sorted(QStringList list)
{
    // The list is taken by value because sort() works in place and callers pass lists they still
    // need in their own order.
    list.sort();
    return list;
}

QStringList sorted(const QSet<QString>& set)
{
    // A QSet has no fixed order, so sets are turned into sorted lists before they are compared.
    return sorted(QStringList(set.cbegin(), set.cend()));
}

// The texts of a group's own title and row titles, in order.
QStringList texts(const QWidget* widget)
{
    // The order is that of the widget tree, not of positions on screen. Callers read the group's
    // title with value(0), which gives an empty string instead of failing when there are no texts.
    QStringList result;
    for (const ui::Text* text : widget->findChildren<ui::Text*>())
        result << text->text();
    return result;
}

void click(QWidget* widget)
{
    // A failed QVERIFY in a helper returns from the helper only: the test is marked as failed, but
    // its next lines still run.
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The result points into the panel's own row lists, so look a row up again after the categories
// change instead of keeping the pointer. An unknown id gives null, which clickCategory() checks
// for.
const AnalyticsFilterPopUp::CategoryRow* rowOf(const AnalyticsFilterPopUp& popUp, const QString& id)
{
    for (const auto* rows : {&popUp.activeRows(), &popUp.archivedRows()})
        for (const AnalyticsFilterPopUp::CategoryRow& row : *rows)
            if (row.id == id)
                return &row;
    return nullptr;
}

// The panel over the real menu, app state and category service, on virtual time, shown at its own size.
struct PopUpFixture
{
    explicit PopUpFixture(const QList<Project>& categories)
    {
        // The stored defaults are cleared before the app state is made, so nothing an earlier test
        // stored is picked up. The panel comes last because its constructor is handed the menu,
        // the app state and the service.
        AppStateFixture::clearDefaults();
        appState = &state.make();
        projects = generateMockProjectService(theme.scheduler, theme.defaults, categories);
        menu = std::make_unique<AnalyticsMenu>(theme.defaults, theme.clock, SessionNotification::shared());
        popUp =
            std::make_unique<AnalyticsFilterPopUp>(time.animator, *theme.theme, *menu, *appState, *projects);
        popUp->resize(popUp->sizeHint());
        popUp->show();
    }

    // The category service's change reaches its lists after its delay, and the panel on its next turn.
    void changeCategories(const QList<Project>& categories)
    {
        projects->setProjects(categories);
        // One millisecond past the delay, so the delayed update is due for certain. This moves
        // virtual time only; the panel's own turn still needs the event loop, so callers poll with
        // QTRY_COMPARE.
        theme.scheduler.advance(ProjectService::invalidationDelay + 1ms);
    }
    void clickCategory(const QString& id)
    {
        const AnalyticsFilterPopUp::CategoryRow* row = rowOf(*popUp, id);
        // Names the missing id in the failure message and returns before the null row is used.
        QVERIFY2(row, qPrintable(id));
        click(row->row);
    }

    // Members are destroyed from the last to the first, so the panel goes before the menu, the
    // service, the animator and the theme it was built on. Keep popUp at the end when adding
    // members.
    AppStateFixture state;
    AppState* appState = nullptr;
    ThemeFixture theme;
    VirtualAnimator time;
    std::unique_ptr<ProjectService> projects;
    std::unique_ptr<AnalyticsMenu> menu;
    std::unique_ptr<AnalyticsFilterPopUp> popUp;
};

// With orders 1 and 0, "read" is shown above "work" although it is stored after it. Together with
// the break row that the panel adds this makes four rows, the number several tests count on.
const QList<Project> someCategories{category(u"work"_qs, 1),
                                    category(u"read"_qs, 0, ProjectStatus::active, ColorHash::seven),
                                    archived(u"old"_qs)};

} // namespace

class TestAnalyticsFilterPopUp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Translations have to be in place before the first test, since the tests compare captions
        // with localizedString() and expect the break's title not to be its raw key.
        initViewTests();
        QVERIFY(installTranslations(*qApp));
    }

    void categoryRows_data();
    void categoryRows();
    void breakRowIsGreyAndTranslated();
    void showOrHideAll_data();
    void showOrHideAll();
    void taskTypeRows();
    void notesRowTwice();
    void doneClosesWithEveryChangeInTheMenu();
    void followsChangesMadeElsewhere();
    void titlesDrawnVerbatimOnOneLine_data();
    void titlesDrawnVerbatimOnOneLine();
    void staysWithinItsFrame();
    void longListArrivesInParts();
    void screenshots_data();
    void screenshots();
};

void TestAnalyticsFilterPopUp::categoryRows_data()
{
    QTest::addColumn<QList<Project>>("categories");
    QTest::addColumn<QStringList>("active");
    QTest::addColumn<QStringList>("archived");

    // The break row's id. None of the category lists below contains it: the panel adds that row
    // itself, after the active ones.
    const QString rest = REST_KEY;
    QTest::newRow("no archived category") << QList<Project>{category(u"a"_qs, 1), category(u"b"_qs, 0)}
                                          << QStringList{u"b"_qs, u"a"_qs, rest} << QStringList{};
    QTest::newRow("break last whatever the orders")
        << QList<Project>{category(u"a"_qs, 5), category(u"b"_qs, -3), category(u"c"_qs, 100)}
        << QStringList{u"b"_qs, u"a"_qs, u"c"_qs, rest} << QStringList{};
    // The ids run against the alphabet, so sorting equal orders by id, or with an unstable sort,
    // could not be relied on to give this result.
    QTest::newRow("equal orders keep the service's order")
        << QList<Project>{category(u"z"_qs, 1), category(u"m"_qs, 1), category(u"a"_qs, 1)}
        << QStringList{u"z"_qs, u"m"_qs, u"a"_qs, rest} << QStringList{};
    // Sorted by order this reads -1 for neg, then 0 for n1, n2 and zero in the order they were
    // given, then 0.5 for pos.
    QTest::newRow("missing orders count as 0, in the service's order")
        << QList<Project>{category(u"n1"_qs), category(u"neg"_qs, -1), category(u"n2"_qs),
                          category(u"zero"_qs, 0), category(u"pos"_qs, 0.5)}
        << QStringList{u"neg"_qs, u"n1"_qs, u"n2"_qs, u"zero"_qs, u"pos"_qs, rest} << QStringList{};
    // Here v has -1, y has no order and counts as 0, and x and w share 2, so x stays ahead of w as
    // in the input. The single active category is followed by the break.
    QTest::newRow("archived by order, equal ones as stored, the break never archived")
        << QList<Project>{archived(u"x"_qs, 2), category(u"a"_qs), archived(u"y"_qs), archived(u"w"_qs, 2),
                          archived(u"v"_qs, -1)}
        << QStringList{u"a"_qs, rest} << QStringList{u"v"_qs, u"y"_qs, u"x"_qs, u"w"_qs};
}

void TestAnalyticsFilterPopUp::categoryRows()
{
    QFETCH(QList<Project>, categories);
    QFETCH(QStringList, active);
    QFETCH(QStringList, archived);

    PopUpFixture f(categories);
    QCOMPARE(ids(f.popUp->activeRows()), active);
    QCOMPARE(ids(f.popUp->archivedRows()), archived);
    // Each group is titled, with or without rows; every row starts ticked.
    QCOMPARE(texts(f.popUp->activeGroup()).value(0), localizedString(u"$active_category"_qs));
    QCOMPARE(texts(f.popUp->archivedGroup()).value(0), localizedString(u"$archived"_qs));
    // Counts the row widgets really inside the group, which would reveal one left out of the
    // panel's list or one too many.
    QCOMPARE(f.popUp->archivedGroup()->findChildren<SettingCheckmark*>().size(), archived.size());
    QCOMPARE(sorted(tickedIds(*f.popUp)), sorted(active + archived));
    // The rows are the ones in the layout, in this order from the top.
    const QList<AnalyticsFilterPopUp::CategoryRow>& rows = f.popUp->activeRows();
    // Positions are mapped to the panel so that rows are measured from one origin whatever their
    // parent. The comparison is strict, so rows lying on top of each other, as before a layout
    // pass, fail too.
    for (qsizetype i = 1; i < rows.size(); ++i)
        QVERIFY(rows[i].row->mapTo(f.popUp.get(), QPoint()).y() >
                rows[i - 1].row->mapTo(f.popUp.get(), QPoint()).y());
}

void TestAnalyticsFilterPopUp::breakRowIsGreyAndTranslated()
{
    PopUpFixture f({category(u"work"_qs, 0, ProjectStatus::active, ColorHash::one)});
    // Lays the group out at once instead of at the next event, because the dots' positions are
    // read below.
    f.popUp->activeGroup()->layout()->activate();
    SettingCheckmark* breakRow = f.popUp->activeRows().last().row;
    QCOMPARE(breakRow->params().title.text(), BREAK_PROJECT().title);
    // Had the translations failed to load, the comparison above could still pass with the raw key
    // on both sides.
    QVERIFY(breakRow->params().title.text() != u"$break"_qs);

    // Each dot in its category's colour under white at 0.15: grey for the break, whatever its colour.
    const QList<std::pair<SettingCheckmark*, ui::NamedColor>> expected{
        {f.popUp->activeRows().first().row, ColorHash(ColorHash::one).color()}, {breakRow, DSGray()}};
    for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
        for (const auto& [row, color] : expected) {
            const QImage image = grabView(*row, appearance);
            // The dot is recognised by its size of 8 by 8 alone. If that size changes, no child
            // matches and the check after the loop fails, so change it here as well.
            QWidget* dot = nullptr;
            for (QWidget* child : row->findChildren<QWidget*>())
                if (child->size() == QSize(8, 8))
                    dot = child;
            QVERIFY(dot);
            const QPoint centre = dot->mapTo(row, QPoint(4, 4));
            // A white layer at 0.15 moves a channel 15 percent of the way to 255: one of 100
            // becomes about 123. The last argument of colorsMatch() leaves some room for rounding.
            const QColor want = ui::underWhiteLayer(resolved(color, appearance), 0.15);
            QVERIFY2(colorsMatch(image.pixelColor(centre), want, 6),
                     qPrintable(image.pixelColor(centre).name() + u" != "_qs + want.name()));
        }
    }
}

void TestAnalyticsFilterPopUp::showOrHideAll_data()
{
    // The columns are the category clicked away before the button is pressed (empty for none), the
    // ids hidden after the press, and the key of the button's caption after it.
    QTest::addColumn<QString>("hiddenFirst");
    QTest::addColumn<QStringList>("hiddenAfter");
    QTest::addColumn<QString>("keyAfter");

    // The rule behind the rows: the button hides everything only when nothing is hidden. As soon
    // as one id is hidden, be it active, archived or the break, it shows everything.
    const QStringList everything{u"work"_qs, u"read"_qs, u"old"_qs, REST_KEY};
    QTest::newRow("nothing hidden: everything hidden") << QString() << everything << u"$show_all_category"_qs;
    QTest::newRow("one category hidden: everything shown")
        << u"read"_qs << QStringList{} << u"$hide_all_category"_qs;
    QTest::newRow("the break hidden: everything shown")
        << REST_KEY << QStringList{} << u"$hide_all_category"_qs;
    QTest::newRow("an archived one hidden: everything shown")
        << u"old"_qs << QStringList{} << u"$hide_all_category"_qs;
}

void TestAnalyticsFilterPopUp::showOrHideAll()
{
    QFETCH(QString, hiddenFirst);
    QFETCH(QStringList, hiddenAfter);
    QFETCH(QString, keyAfter);

    PopUpFixture f(someCategories);
    // The key names what the next press will do, not the present state, so it starts as "hide all"
    // while every row is ticked.
    QCOMPARE(f.popUp->showOrHideAllKey(), u"$hide_all_category"_qs);
    if (!hiddenFirst.isEmpty()) {
        f.clickCategory(hiddenFirst);
        QCOMPARE(f.menu->projectIdsToHide(), QSet<QString>{hiddenFirst});
        QCOMPARE(f.popUp->showOrHideAllKey(), u"$show_all_category"_qs);
        QVERIFY(!tickedIds(*f.popUp).contains(hiddenFirst));
    }
    click(f.popUp->showOrHideAllButton());
    QCOMPARE(sorted(f.menu->projectIdsToHide()), sorted(hiddenAfter));
    QCOMPARE(f.popUp->showOrHideAllKey(), keyAfter);
    QCOMPARE(f.popUp->showOrHideAllButton()->caption(), localizedString(keyAfter));
    // Polled, so the button may be out of sight for a moment after its caption has changed.
    QTRY_VERIFY(f.popUp->showOrHideAllButton()->isVisible());
    // Four rows exist: work, read, old and the break. Hiding everything leaves 4 - 4 = 0 ticks,
    // showing everything leaves 4 - 0 = 4.
    QCOMPARE(tickedIds(*f.popUp).size(), 4 - hiddenAfter.size());
    // The other filters are left alone.
    QVERIFY(!f.menu->notesOnly());
    QVERIFY(f.menu->sessionTaskTypeToHide().isEmpty());
}

void TestAnalyticsFilterPopUp::taskTypeRows()
{
    PopUpFixture f(someCategories);
    // A reference to the panel's own list, used across all the clicks below, so the test relies on
    // the row widgets outliving changes to the filter.
    const QList<SettingCheckmark*>& rows = f.popUp->taskTypeRows();
    // The order matters: row i is compared with kind i, and other tests address these rows by
    // index, 2 being endEarly.
    const QList<SessionTaskType> kinds{SessionTaskType::fullFocus, SessionTaskType::partialFocus,
                                       SessionTaskType::endEarly};
    QCOMPARE(rows.size(), kinds.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i]->params().title.text(), toLabel(kinds[i], true).text());
        QVERIFY(rows[i]->params().title.text().contains(toArrow(kinds[i])));
        const auto* emoji = rows[i]->findChild<PreferenceLabel*>();
        QVERIFY(emoji);
        QCOMPARE(emoji->text(), toEmoji(kinds[i]));
        QCOMPARE(emoji->textStyle().color, DSBlack());
        QVERIFY(rows[i]->params().isOn);
    }

    for (SettingCheckmark* row : rows)
        click(row);
    // One click on each row, starting from all shown, must hide exactly these three kinds.
    QCOMPARE(f.menu->sessionTaskTypeToHide(), QSet<SessionTaskType>(kinds.cbegin(), kinds.cend()));
    for (const SettingCheckmark* row : rows)
        QVERIFY(!row->params().isOn && !row->checkmark()->isActive());

    // A second click shows the kind again, and only that one.
    click(rows[1]);
    // The extra parentheses keep the preprocessor from splitting the braced list into macro
    // arguments at its comma.
    QCOMPARE(f.menu->sessionTaskTypeToHide(),
             (QSet<SessionTaskType>{SessionTaskType::fullFocus, SessionTaskType::endEarly}));
    QVERIFY(rows[1]->params().isOn);
    QVERIFY(f.menu->projectIdsToHide().isEmpty());
}

void TestAnalyticsFilterPopUp::notesRowTwice()
{
    PopUpFixture f(someCategories);
    SettingCheckmark* row = f.popUp->notesRow();
    QCOMPARE(row->params().title.text(), localizedString(u"$show_notes_only"_qs));
    // Run from both starting states, so the row is shown to toggle the menu's value and not to set
    // a fixed one: false, true, false in the first round and true, false, true in the second.
    for (const bool before : {false, true}) {
        // Set on the menu and not by a click, so the next line also checks that the row follows
        // the menu.
        f.menu->setNotesOnly(before);
        QCOMPARE(row->params().isOn, before);
        click(row);
        QCOMPARE(f.menu->notesOnly(), !before);
        QCOMPARE(row->checkmark()->isActive(), !before);
        click(row);
        QCOMPARE(f.menu->notesOnly(), before);
        QCOMPARE(row->params().isOn, before);
    }
}

void TestAnalyticsFilterPopUp::doneClosesWithEveryChangeInTheMenu()
{
    PopUpFixture f(someCategories);
    // Opens the sheet in the app state, as the done button is expected to close it there. Without
    // the check that follows, the final one would pass even if no sheet had ever been open.
    f.appState->setMainPopUp(MainModalType::AnalyticsFilter());
    QVERIFY(f.appState->sheet().has_value());

    f.clickCategory(u"old"_qs);
    click(f.popUp->notesRow());
    click(f.popUp->taskTypeRows().first());
    QCOMPARE(f.popUp->doneButton()->caption(), localizedString(u"$done"_qs));
    click(f.popUp->doneButton());

    QVERIFY(!f.appState->sheet().has_value());
    // The clicks had to reach the menu by themselves; closing must neither drop them nor add to
    // them.
    QCOMPARE(f.menu->projectIdsToHide(), QSet<QString>{u"old"_qs});
    QVERIFY(f.menu->notesOnly());
    QCOMPARE(f.menu->sessionTaskTypeToHide(), QSet<SessionTaskType>{SessionTaskType::fullFocus});
}

void TestAnalyticsFilterPopUp::followsChangesMadeElsewhere()
{
    PopUpFixture f(someCategories);

    // Filters changed by another screen.
    f.menu->setProjectIdsToHide({u"work"_qs, REST_KEY});
    // The rest kind has no row in this panel, so the stored set may hold more than the rows can
    // show. Only the endEarly row, index 2, loses its tick.
    f.menu->setSessionTaskTypeToHide({SessionTaskType::endEarly, SessionTaskType::rest});
    f.menu->setNotesOnly(true);
    QCOMPARE(sorted(tickedIds(*f.popUp)), sorted(QStringList{u"read"_qs, u"old"_qs}));
    QCOMPARE(f.popUp->showOrHideAllKey(), u"$show_all_category"_qs);
    QVERIFY(f.popUp->notesRow()->params().isOn);
    QVERIFY(f.popUp->taskTypeRows()[0]->params().isOn);
    QVERIFY(!f.popUp->taskTypeRows()[2]->params().isOn);
    f.menu->resetFilter();
    // After the reset all four rows, the break included, are ticked again.
    QCOMPARE(tickedIds(*f.popUp).size(), 4);
    QCOMPARE(f.popUp->showOrHideAllKey(), u"$hide_all_category"_qs);

    // A category added, one renamed and one archived while the panel is open.
    f.menu->setProjectIdsToHide({u"new"_qs});
    // The id "new" was hidden before any category had it. Its row, once it arrives, must therefore
    // come up unticked, which is checked below.
    QList<Project> changed = someCategories;
    // Index 0 is "work" and index 1 is "read", by their places in someCategories.
    changed[0].title = u"Deep work"_qs;
    changed[1].status = ProjectStatus::archived;
    changed << category(u"new"_qs, 0.5);
    f.changeCategories(changed);
    // The new category's 0.5 sorts before work's 1, and the break stays last. Among the archived,
    // read has order 0 and old has none, which counts as 0 as well, so they keep the service's
    // order.
    QTRY_COMPARE(ids(f.popUp->activeRows()), (QStringList{u"new"_qs, u"work"_qs, REST_KEY}));
    QCOMPARE(ids(f.popUp->archivedRows()), (QStringList{u"read"_qs, u"old"_qs}));
    // The row is looked up afresh, as the change may have replaced the lists and their widgets.
    QCOMPARE(rowOf(*f.popUp, u"work"_qs)->row->params().title.text(), u"Deep work"_qs);
    QVERIFY(texts(f.popUp->activeGroup()).contains(u"Deep work"_qs));
    QVERIFY(!rowOf(*f.popUp, u"new"_qs)->row->params().isOn);
    // The new rows act on the menu like the first ones.
    f.clickCategory(u"new"_qs);
    // "new" was the only hidden id, so showing it empties the set; the press that follows then
    // hides all five ids, including the newcomer's.
    QVERIFY(f.menu->projectIdsToHide().isEmpty());
    click(f.popUp->showOrHideAllButton());
    QCOMPARE(sorted(f.menu->projectIdsToHide()),
             sorted(QStringList{u"work"_qs, u"read"_qs, u"old"_qs, u"new"_qs, REST_KEY}));
}

void TestAnalyticsFilterPopUp::titlesDrawnVerbatimOnOneLine_data()
{
    // Each title would come out altered if the row treated it as something other than plain text:
    // as rich text, as several lines, as a key to look up or as a pattern to fill in.
    QTest::addColumn<QString>("title");
    QTest::newRow("markup") << u"<b>bold</b> &amp; <i>it</i>"_qs;
    QTest::newRow("line breaks") << u"first line\nsecond line\r\nthird"_qs;
    QTest::newRow("right to left") << u"\u05E2\u05D1\u05D5\u05D3\u05D4 \u0639\u0645\u0644 work"_qs;
    // Far wider than the panel, so the row has to cope with it without growing or widening the
    // panel.
    QTest::newRow("10,000 characters") << QString(10'000, u'w');
    QTest::newRow("a localisation key") << u"$today"_qs;
    QTest::newRow("a format") << u"%1 of %2"_qs;
}

void TestAnalyticsFilterPopUp::titlesDrawnVerbatimOnOneLine()
{
    QFETCH(QString, title);
    // Neither category has an order, so both rows stand in the active group and differ in nothing
    // but their titles, which makes the plain one a measure for the odd one.
    Project odd = category(u"odd"_qs);
    odd.title = title;
    PopUpFixture f({category(u"plain"_qs), odd});
    PainterWarnings warnings;
    // At its largest size, with the layout forced and the queued events delivered, the widths and
    // heights read below are final.
    f.popUp->resize(AnalyticsFilterPopUp::maxWidth, AnalyticsFilterPopUp::maxHeight);
    f.popUp->layout()->activate();
    QCoreApplication::sendPostedEvents();

    const SettingCheckmark* row = rowOf(*f.popUp, u"odd"_qs)->row;
    QCOMPARE(row->params().title.text(), title);
    // The search is for the full title, so the label must keep the whole text even where there is
    // no room to draw it all.
    const PreferenceLabel* label = nullptr;
    for (const PreferenceLabel* candidate : row->findChildren<PreferenceLabel*>())
        if (candidate->text() == title)
            label = candidate;
    QVERIFY2(label, "the title is shown as written");
    // Repeats the layout with the label's own style and size to learn how many lines the text
    // takes there.
    const ui::TextLayout layout(label->text(), label->textStyle(), label->width(), label->height());
    QCOMPARE(layout.lineCount(), 1);
    // As high as the plain row, and inside the panel.
    const SettingCheckmark* plain = rowOf(*f.popUp, u"plain"_qs)->row;
    QCOMPARE(row->height(), plain->height());
    QCOMPARE(row->width(), plain->width());
    QVERIFY(row->mapTo(f.popUp.get(), QPoint(row->width(), 0)).x() <= AnalyticsFilterPopUp::maxWidth);
    QVERIFY(QRect(QPoint(), row->size()).contains(QRect(label->mapTo(row, QPoint()), label->size())));
    // The long title must not push the preferred width past the limit either.
    QCOMPARE(f.popUp->sizeHint().width(), AnalyticsFilterPopUp::maxWidth);
    (void)grabView(*f.popUp, ui::Appearance::light);
    QCOMPARE(warnings.take(), QStringList{});
}

void TestAnalyticsFilterPopUp::staysWithinItsFrame()
{
    // Forty categories and the break are meant to need more height than the panel may have.
    QList<Project> many;
    for (int i = 0; i < 40; ++i)
        many << category(u"c%1"_qs.arg(i), i);
    PopUpFixture f(many);
    // Taller than its frame: it scrolls, and the buttons stay in view below.
    QCOMPARE(f.popUp->sizeHint(), QSize(AnalyticsFilterPopUp::maxWidth, AnalyticsFilterPopUp::maxHeight));
    // Asks for more than the limits, so the size read next shows that the panel itself enforces
    // them.
    f.popUp->resize(1000, 1000);
    QCOMPARE(f.popUp->size(), QSize(AnalyticsFilterPopUp::maxWidth, AnalyticsFilterPopUp::maxHeight));
    f.popUp->layout()->activate();
    QVERIFY(f.popUp->scrollArea()->verticalScrollBar()->maximum() > 0);
    QVERIFY(f.popUp->scrollArea()->verticalScrollBar()->isVisible());
    const QRect done(f.popUp->doneButton()->mapTo(f.popUp.get(), QPoint()), f.popUp->doneButton()->size());
    // QRect::bottom() is the last row of pixels inside the rectangle, so 1 is added to get the
    // button's lower edge.
    QCOMPARE(done.bottom() + 1 + AnalyticsFilterPopUp::padding, AnalyticsFilterPopUp::maxHeight);
    // QRect::center() rounds down, which the formula makes up for. In a panel 400 wide, a button
    // of 100 starts at 150, ends at 249 and has its centre at 199, which is 200 - 1 + 0. One of
    // 101 starts at 150, ends at 250 and has its centre at 200, which is 200 - 1 + 1.
    QCOMPARE(done.center().x(), AnalyticsFilterPopUp::maxWidth / 2 - 1 + done.width() % 2);
}

void TestAnalyticsFilterPopUp::longListArrivesInParts()
{
    QList<Project> many;
    QStringList active;
    QStringList archivedIds;
    for (int i = 0; i < 120; ++i) {
        // Padded to three digits, 7 giving "c007", so sorting the ids as text matches their
        // numbers.
        const QString id = u"c%1"_qs.arg(i, 3, 10, QChar(u'0'));
        // Every fourth category is archived: 30 of the 120, which leaves 90 active ones and, with
        // the break, 121 rows in all.
        const bool isArchived = i % 4 == 0;
        many << (isArchived ? archived(id, i) : category(id, i));
        (isArchived ? archivedIds : active) << id;
    }
    active << REST_KEY;
    PopUpFixture f(many);
    // Read before the event loop has had a turn, so this counts just the rows made while the panel
    // was built. They are all active ones, as the archived group fills last.
    const qsizetype first = f.popUp->activeRows().size() + f.popUp->archivedRows().size();
    QCOMPARE(first, AnalyticsFilterPopUp::firstRows);
    QVERIFY(f.popUp->archivedRows().isEmpty());
    // Changes made while the rest is on its way reach the rows still to come.
    f.menu->setProjectIdsToHide({u"c001"_qs, u"c119"_qs, u"c100"_qs});
    // Of the hidden ids, c001 heads the active list, c119 is its last category and c100 is
    // archived, so its row cannot exist yet when the filter changes.
    QTRY_COMPARE(ids(f.popUp->archivedRows()), archivedIds);
    QCOMPARE(ids(f.popUp->activeRows()), active);
    // Counts the widgets as well, so a row added twice by two batches would show.
    QCOMPARE(f.popUp->activeGroup()->findChildren<SettingCheckmark*>().size(), active.size());
    // Starts as all 121 ids; once the loop has taken out the three hidden ones it holds the 118
    // that must still be ticked.
    QStringList hidden = sorted(active + archivedIds);
    for (const QString& id : {u"c001"_qs, u"c119"_qs, u"c100"_qs})
        hidden.removeOne(id);
    QCOMPARE(sorted(tickedIds(*f.popUp)), hidden);
    // A late row acts like the first ones.
    f.clickCategory(u"c116"_qs);
    // 116 is a multiple of 4, so c116 is archived and its row came after the first batch.
    QVERIFY(f.menu->projectIdsToHide().contains(u"c116"_qs));

    // A new list while the old one is still coming in replaces it entirely.
    PopUpFixture g(many);
    // The event loop has not run since g was built, so the rest of the long list is still
    // outstanding when the new one is delivered.
    g.changeCategories({category(u"only"_qs)});
    QTRY_COMPARE(ids(g.popUp->activeRows()), (QStringList{u"only"_qs, REST_KEY}));
    // Gives a leftover batch of the old list one more chance to arrive; the checks after it must
    // find the same rows.
    QCoreApplication::processEvents();
    QCOMPARE(ids(g.popUp->activeRows()), (QStringList{u"only"_qs, REST_KEY}));
    QVERIFY(g.popUp->archivedRows().isEmpty());
}

void TestAnalyticsFilterPopUp::screenshots_data()
{
    QTest::addColumn<ui::Appearance>("appearance");
    QTest::addColumn<bool>("someHidden");
    QTest::newRow("nothing hidden, light") << ui::Appearance::light << false;
    QTest::newRow("nothing hidden, dark") << ui::Appearance::dark << false;
    QTest::newRow("some hidden, light") << ui::Appearance::light << true;
    QTest::newRow("some hidden, dark") << ui::Appearance::dark << true;
}

void TestAnalyticsFilterPopUp::screenshots()
{
    QFETCH(ui::Appearance, appearance);
    QFETCH(bool, someHidden);
    PainterWarnings warnings;
    PopUpFixture f({category(u"work"_qs, 0, ProjectStatus::active, ColorHash::one),
                    category(u"read"_qs, 1, ProjectStatus::active, ColorHash::five),
                    category(u"sport"_qs, 2, ProjectStatus::active, ColorHash::eight), archived(u"old"_qs)});
    if (someHidden) {
        f.clickCategory(u"read"_qs);
        f.clickCategory(REST_KEY);
        click(f.popUp->taskTypeRows()[2]);
        click(f.popUp->notesRow());
    }
    // Lets the animations started by the clicks run to their end, so the images do not depend on
    // timing.
    f.time.scheduler.advance(1s);
    // The panel is handed over, so f.popUp is null from here on and the scroll area is found
    // through the backdrop instead. The backdrop is declared after f and thus destroyed before the
    // menu and the service the panel uses.
    Backdrop backdrop(f.popUp.release(), 0);
    backdrop.resize(AnalyticsFilterPopUp::maxWidth, AnalyticsFilterPopUp::maxHeight);
    const QImage image = grabView(backdrop, appearance);
    QCOMPARE(image.size(), QSize(AnalyticsFilterPopUp::maxWidth, AnalyticsFilterPopUp::maxHeight));
    const QString state = someHidden ? u"some-hidden"_qs : u"nothing-hidden"_qs;
    saveScreenshot(backdrop, state);
    // The categories at the foot of the list.
    QScrollBar* bar = backdrop.findChild<QScrollArea*>()->verticalScrollBar();
    bar->setValue(bar->maximum());
    saveScreenshot(backdrop, state + u"-scrolled"_qs);
    QCOMPARE(warnings.take(), QStringList{});
}

QTEST_MAIN(TestAnalyticsFilterPopUp)
#include "test_analyticsfilterpopup.moc"
