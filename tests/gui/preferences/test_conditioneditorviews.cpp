// The General page's name field and rule tree, and the node editor of the sheet's modal, over a real
// profile, the real app state and a category service over in-memory stores: what the rows show and where,
// which rows an edit remakes, and what clicks, choices and keys do to the working profile.
#include "app/model/Localization.h"
#include "app/model/project/Project.h"
#include "app/preferences/ConditionEditorModel.h"
#include "app/preferences/WorkingProfile.h"
#include "app/settings/AppStateFixture.h"
#include "gui/design/ControlFixture.h"
#include "gui/design/DSPicker.h"
#include "gui/design/ViewFixtures.h"
#include "gui/preferences/ConditionItemRenderer.h"
#include "gui/preferences/ConditionNodeEditor.h"
#include "gui/preferences/LogicalConditionView.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingPicker.h"
#include "gui/preferences/SettingTextField.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace kairu;
using Kind = ConditionEditorModel::EditorKind;

namespace {

// Called with an id alone, this gives an intention rule that "contains" an empty query, which is
// what "n1" is. Nodes whose match type or query a test looks at pass their own.
StringConditionPayload rule(const QString& id,
                            SessionQueryProperty property = SessionQueryProperty::intention,
                            MatchType matchType = MatchType::contains, const QString& query = {})
{
    return {id, STRING_CONDITION_TYPE, property, matchType, query, false};
}

// `children` is taken by value and moved into the payload, so a nested tree can be written as one
// expression, innermost groups first.
LogicalConditionPayload group(const QString& id, LogicalOperator op, QList<Condition> children)
{
    return {id, LOGICAL_CONDITION_TYPE, op, std::move(children)};
}

// Root "R" (and): rule "r1", group "G" (or) holding rule "g1" and category rule "c1", and inside "G" a not
// group "N" holding rule "n1".
Profile deepProfile()
{
    Profile profile;
    profile.id = u"P1"_qs;
    profile.name = u"Deep work"_qs;
    // Seven nodes, at depths from 0 for "R" to 3 for "n1". The query of "c1" is a comma-separated
    // list of category ids, which its row turns into titles.
    profile.condition = group(
        u"R"_qs, LogicalOperator::and_,
        {rule(u"r1"_qs, SessionQueryProperty::intention, MatchType::equal, u"$session"_qs),
         group(u"G"_qs, LogicalOperator::or_,
               {rule(u"g1"_qs, SessionQueryProperty::intention, MatchType::startsWith, u"write"_qs),
                rule(u"c1"_qs, SessionQueryProperty::project, MatchType::in, u"W1,__DEFAULT_PROJECT__"_qs),
                group(u"N"_qs, LogicalOperator::not_, {rule(u"n1"_qs)})})});
    return profile;
}

// Only the id and the title are replaced; the other fields stay as makeDefault() set them.
Project category(const QString& id, const QString& title)
{
    Project project = Project::makeDefault();
    project.id = id;
    project.title = title;
    return project;
}

// What one test works on, built anew in each so that no edit carries over. Members are destroyed
// in reverse order, so `model` goes before the working profile, app state and project service it
// was constructed with. Tests declare their page, editor or window after the Sheet, so that the
// views go before the model.
struct Sheet
{
    explicit Sheet(Profile profile = deepProfile()) : working(std::move(profile))
    {
        // The defaults are cleared before make(), so the app state starts from cleared ones, and
        // it must exist before the model, whose constructor is handed it.
        test::AppStateFixture::clearDefaults();
        appState = &state.make();
        model = std::make_unique<ConditionEditorModel>(working, *appState, *theme.projects);
        // The two categories that "c1" names. They are set here, before a test builds its first
        // view, so that the row can show both titles.
        theme.projects->setProjects({Project::makeDefault(), category(u"W1"_qs, u"Work"_qs)});
        theme.projects->invalidateNow();
    }

    // Looks the node up in the working profile at each call, so it gives the node as the latest
    // edit left it. The result of the search is dereferenced: the id must still be in the tree.
    Condition node(const QString& id) const
    {
        return *findById(id, working.profile().profileLogicalCondition());
    }
    // Empty while no modal is open, so comparing with QString() checks that the modal has closed.
    // An open modal is taken to hold a condition.
    QString modalId() const
    {
        const auto& item = appState->modalType();
        return item ? item->conditionValue()->id() : QString();
    }

    test::VirtualAnimator time;
    test::ThemeFixture theme;
    test::AppStateFixture state;
    AppState* appState = nullptr;
    WorkingProfile working;
    std::unique_ptr<ConditionEditorModel> model;
};

// Every renderer under `root`, by node id.
QHash<QString, ConditionItemRenderer*> renderers(ConditionItemRenderer* root)
{
    // Starts with `root` itself and merges in the map of each child's subtree. Node ids must be
    // unique: a repeated one would replace the earlier entry and make the sizes compared in the
    // tests too small.
    QHash<QString, ConditionItemRenderer*> all{{root->condition().id(), root}};
    for (ConditionItemRenderer* child : root->children())
        all.insert(renderers(child));
    return all;
}

// Empty and hidden texts are included, which is why treeRowsAndDepths() removes the empty ones
// before it compares.
QStringList texts(const QWidget* widget)
{
    QStringList all;
    for (const ui::Text* text : widget->findChildren<ui::Text*>())
        all << text->text();
    return all;
}

// Flushes after the mouse click, so that the caller's next check sees the views and the app state
// as the click left them.
void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    ui::flush();
}

// The second flush picks up what the processed events queued. activate() then places the children
// at once, so that positions can be read straight away. The window must have a layout.
void settle(QWidget& window)
{
    ui::flush();
    QCoreApplication::processEvents();
    ui::flush();
    window.layout()->activate();
}

} // namespace

class TestConditionEditorViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        // The expected labels, such as "And" and "Category", are the English texts. A failure here
        // keeps Qt Test from running the test functions at all.
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void defaultProfilePageIsEmpty();
    void treeRowsAndDepths_data();
    void treeRowsAndDepths();
    void clickingARowOpensItsNode();
    void nameTakesEveryKeystroke();
    void anEditRemakesOnlyWhatChanged();
    void groupEditor();
    void ruleEditorSwitchesToCategoryInPlace();
    void queryTypingKeepsTheField();
    void noEditorForANodeGone();
    void screenshots();
};

// The profile has the default key and no condition, and the page must then stay without a name
// field, a rule tree or any setting group.
void TestConditionEditorViews::defaultProfilePageIsEmpty()
{
    Profile profile;
    profile.id = Profile::DEFAULT_KEY;
    profile.name = u"Default"_qs;
    Sheet sheet(profile);
    LogicalConditionView page(sheet.time.animator, *sheet.model);
    QVERIFY(!page.nameField());
    QVERIFY(!page.root());
    QVERIFY(page.findChildren<SettingGroup*>().isEmpty());
}

void TestConditionEditorViews::treeRowsAndDepths_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QStringList>("shown");
    // `shown` lists the row's non-empty texts in order. A group's row has just its operator.
    QTest::newRow("root") << u"R"_qs << 0 << QStringList{u"And"_qs};
    QTest::newRow("intention rule, query as written")
        << u"r1"_qs << 1 << QStringList{u"Intention"_qs, localizedString(u"equal"_qs), u"$session"_qs};
    QTest::newRow("group") << u"G"_qs << 1 << QStringList{u"Or"_qs};
    // The stored query "W1,__DEFAULT_PROJECT__" must come out as "Work, General": ids replaced by
    // titles, in the order of the query.
    QTest::newRow("category rule") << u"c1"_qs << 2
                                   << QStringList{u"Category"_qs, localizedString(u"in"_qs),
                                                  u"Work, General"_qs};
    QTest::newRow("not group") << u"N"_qs << 2 << QStringList{u"Not"_qs};
    // The query of "n1" is empty, so two texts are left where "r1" has three.
    QTest::newRow("three deep") << u"n1"_qs << 3
                                << QStringList{u"Intention"_qs, localizedString(u"contains"_qs)};
}

void TestConditionEditorViews::treeRowsAndDepths()
{
    QFETCH(QString, id);
    QFETCH(int, depth);
    QFETCH(QStringList, shown);
    Sheet sheet;
    LogicalConditionView page(sheet.time.animator, *sheet.model);
    // Positions mean something only once the page has a size, is shown and is laid out, hence
    // resize, show and settle before anything is measured.
    page.resize(500, page.sizeHint().height());
    page.show();
    settle(page);
    ConditionItemRenderer* renderer = renderers(page.root()).value(id);
    QVERIFY(renderer);
    // Measured from the root's row and not from the page's edge, so margins around the tree cancel
    // out. For "n1" at depth 3 the difference must be three times the indentation.
    const int rootLeft = page.root()->row()->mapTo(&page, QPoint()).x();
    QCOMPARE(renderer->row()->mapTo(&page, QPoint()).x() - rootLeft,
             depth * ConditionItemRenderer::indentation);
    QStringList rowTexts = texts(renderer->row());
    rowTexts.removeAll(QString());
    QCOMPARE(rowTexts, shown);
    QCOMPARE(renderer->row()->itemType(), SettingItemType::Modal);
}

void TestConditionEditorViews::clickingARowOpensItsNode()
{
    Sheet sheet;
    LogicalConditionView page(sheet.time.animator, *sheet.model);
    page.resize(500, page.sizeHint().height());
    page.show();
    settle(page);
    // "n1" lies inside three groups, so this shows that the click reaches its own row and not that
    // of a group around it. The click on the root then replaces the node in the modal.
    click(renderers(page.root()).value(u"n1"_qs)->row());
    QCOMPARE(sheet.modalId(), u"n1"_qs);
    click(page.root()->row());
    QCOMPARE(sheet.modalId(), u"R"_qs);
}

void TestConditionEditorViews::nameTakesEveryKeystroke()
{
    Sheet sheet;
    LogicalConditionView page(sheet.time.animator, *sheet.model);
    QLineEdit* edit = page.nameField()->field()->lineEdit();
    QCOMPARE(edit->text(), u"Deep work"_qs);
    // Each key must reach the working profile without a flush in between, and an empty name is let
    // through as it is.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(sheet.working.profile().name, QString());
    QTest::keyClicks(edit, u" F"_qs);
    QCOMPARE(sheet.working.profile().name, u" F"_qs);
    // The flush gives the page the chance to write the name back into the field. " F " must
    // survive that with both spaces, or a name of two words could not be typed.
    QTest::keyClick(edit, Qt::Key_Space);
    ui::flush();
    QCOMPARE(sheet.working.profile().name, u" F "_qs);
    QCOMPARE(edit->text(), u" F "_qs);
}

void TestConditionEditorViews::anEditRemakesOnlyWhatChanged()
{
    Sheet sheet;
    LogicalConditionView page(sheet.time.animator, *sheet.model);
    const QHash<QString, ConditionItemRenderer*> before = renderers(page.root());
    // Held as QPointer because an edit may delete a row: its pointer then turns null and cannot
    // match a new row that happens to get the same address.
    QHash<QString, QPointer<SettingAnyItem>> rows;
    for (auto it = before.begin(); it != before.end(); ++it)
        rows.insert(it.key(), it.value()->row());

    // Both edits come before one flush, so the page has to take them up together.
    sheet.model->setQuery(u"g1"_qs, u"read"_qs);
    sheet.model->addRule(u"N"_qs);
    ui::flush();
    const QHash<QString, ConditionItemRenderer*> after = renderers(page.root());
    // Seven renderers before, eight after: the rule added to "N" is the one extra.
    QCOMPARE(after.size(), before.size() + 1);
    for (auto it = before.begin(); it != before.end(); ++it) {
        // Renderers are kept for all former nodes, even "g1", whose row alone is replaced.
        QCOMPARE(after.value(it.key()), it.value());
        // Only the rule whose query changed has a new row.
        QCOMPARE(after.value(it.key())->row() == rows.value(it.key()), it.key() != u"g1");
    }
    QVERIFY(texts(after.value(u"g1"_qs)->row()).contains(u"read"_qs));
    ConditionItemRenderer* notGroup = after.value(u"N"_qs);
    // The new rule goes after "n1", which stays first.
    QCOMPARE(notGroup->children().size(), 2);
    QCOMPARE(notGroup->children().first()->condition().id(), u"n1"_qs);

    // Deleting a group takes its renderers with it.
    sheet.model->deleteNode(u"N"_qs);
    ui::flush();
    const QHash<QString, ConditionItemRenderer*> pruned = renderers(page.root());
    QVERIFY(!pruned.contains(u"N"_qs));
    QVERIFY(!pruned.contains(u"n1"_qs));
    // "N", "n1" and the rule added above go: 8 - 3 = 5, which is the first count of 7 less 2.
    QCOMPARE(pruned.size(), before.size() - 2);
}

void TestConditionEditorViews::groupEditor()
{
    Sheet sheet;
    ConditionNodeEditor editor(sheet.time.animator, *sheet.theme.theme, *sheet.model);
    // Nothing has been opened yet, so the editor is empty. It takes its content from the app
    // state's modal, which model->open() sets below.
    QVERIFY(!editor.group());
    sheet.model->open(sheet.node(u"N"_qs));
    ui::flush();
    QCOMPARE(editor.kind(), Kind::group);
    auto* type = editor.findChild<SettingPicker*>(u"type"_qs);
    QVERIFY(type);
    QCOMPARE(type->picker()->labels(), (QStringList{u"And"_qs, u"Or"_qs}));
    QCOMPARE(type->picker()->style(), PickerStyle::Segmented);
    // A not group shows neither choice.
    QCOMPARE(type->picker()->shownIndex(), -1);
    // Index 1 is "Or". The choice changes the operator of "N" in place: the modal stays on the
    // same node, and `type` is still the live picker after the flush, which the check of its index
    // relies on.
    type->picker()->choose(1);
    ui::flush();
    QCOMPARE(toString(sheet.node(u"N"_qs).logicalCondition()->logicalOperator), u"or"_qs);
    QCOMPARE(sheet.modalId(), u"N"_qs);
    QCOMPARE(type->picker()->shownIndex(), 1);

    auto* addGroup = editor.findChild<SettingButton*>(u"addGroup"_qs);
    QVERIFY(addGroup);
    // Adding a group closes the modal, unlike changing the operator. "N" then holds "n1" and the
    // new group, which starts with one condition of its own and not empty.
    addGroup->handleOnPress();
    ui::flush();
    QCOMPARE(sheet.modalId(), QString());
    QVERIFY(!editor.group());
    const LogicalConditionPayload notGroup = *sheet.node(u"N"_qs).logicalCondition();
    QCOMPARE(notGroup.conditions.size(), 2);
    QVERIFY(notGroup.conditions.last().isLogicalCondition());
    QCOMPARE(notGroup.conditions.last().logicalCondition()->conditions.size(), 1);

    // The root cannot go: the modal closes and the tree stays.
    sheet.model->open(sheet.node(u"R"_qs));
    ui::flush();
    // A copy taken before the delete button is pressed, so that the tree can be compared with what
    // it was.
    const LogicalConditionPayload tree = *sheet.working.profile().condition;
    editor.findChild<SettingButton*>(u"delete"_qs)->handleOnPress();
    ui::flush();
    QCOMPARE(*sheet.working.profile().condition, tree);
    QCOMPARE(sheet.modalId(), QString());
}

void TestConditionEditorViews::ruleEditorSwitchesToCategoryInPlace()
{
    Sheet sheet;
    ConditionNodeEditor editor(sheet.time.animator, *sheet.theme.theme, *sheet.model);
    sheet.model->open(sheet.node(u"g1"_qs));
    ui::flush();
    QCOMPARE(editor.kind(), Kind::rule);
    auto* match = editor.findChild<SettingPicker*>(u"match"_qs);
    QCOMPARE(match->picker()->labels(),
             (QStringList{localizedString(u"equal"_qs), localizedString(u"contains"_qs),
                          localizedString(u"startsWith"_qs), localizedString(u"endsWith"_qs)}));
    // "g1" is a startsWith rule, third in the list. Choosing index 3 must store endsWith at once,
    // as no flush comes before the check.
    QCOMPARE(match->picker()->shownIndex(), 2);
    match->picker()->choose(3);
    QCOMPARE(toString(sheet.node(u"g1"_qs).stringCondition()->matchType), u"endsWith"_qs);

    // Index 1 is the category property. The same node stays open while the editor swaps its rows,
    // so `match` must not be used from here on.
    editor.findChild<SettingPicker*>(u"property"_qs)->picker()->choose(1);
    ui::flush();
    QCOMPARE(editor.kind(), Kind::categoryRule);
    QCOMPARE(sheet.modalId(), u"g1"_qs);
    QVERIFY(!editor.findChild<SettingPicker*>(u"match"_qs));
    auto* categories = editor.findChild<SettingAnyItem*>(u"categories"_qs);
    QVERIFY(categories);
    QVERIFY(texts(categories).contains(u"Select a category"_qs));
    click(categories);
    QVERIFY(sheet.appState->sheet());
    const auto* list = sheet.appState->sheet()->payload<SheetType::ProjectList>();
    QVERIFY(list && list->multiAction);
    // The text query "write" is not taken for a category id: the list opens with nothing selected.
    QCOMPARE(list->initialSelection, QSet<QString>());
    // Calls the sheet's callback as the list would on confirming "Work". The categories row is
    // looked up again afterwards, since the edit may have replaced it.
    list->multiAction({category(u"W1"_qs, u"Work"_qs)});
    ui::flush();
    QVERIFY(texts(editor.findChild<SettingAnyItem*>(u"categories"_qs)).contains(u"Work"_qs));

    editor.findChild<SettingPicker*>(u"property"_qs)->picker()->choose(0);
    ui::flush();
    QCOMPARE(editor.kind(), Kind::rule);
    // Going back to the intention drops both the chosen category and the endsWith set earlier: the
    // query is empty and the match type is contains again.
    const StringConditionPayload back = *sheet.node(u"g1"_qs).stringCondition();
    QCOMPARE(back.query, QString());
    QCOMPARE(toString(back.matchType), u"contains"_qs);
}

void TestConditionEditorViews::queryTypingKeepsTheField()
{
    Sheet sheet;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* editor = new ConditionNodeEditor(sheet.time.animator, *sheet.theme.theme, *sheet.model);
    // The layout hands the editor to `window`, which then owns and deletes it.
    column->addWidget(editor);
    sheet.model->open(sheet.node(u"g1"_qs));
    ui::flush();
    QVERIFY(test::showActive(window));
    QLineEdit* edit = editor->findChild<SettingTextField*>(u"query"_qs)->field()->lineEdit();
    edit->setFocus();
    // Puts the cursor behind "write" with nothing selected, so that the keys append and do not
    // replace.
    edit->end(false);
    // Flushes after each key, so the field has four chances to be remade. A remade field would
    // lose the focus and the later keys.
    for (const QChar key : u"ing "_qs) {
        QTest::keyClicks(edit, QString(key));
        ui::flush();
    }
    QCOMPARE(editor->findChild<SettingTextField*>(u"query"_qs)->field()->lineEdit(), edit);
    QVERIFY(edit->hasFocus());
    QCOMPARE(sheet.node(u"g1"_qs).stringCondition()->query, u"writeing "_qs);
    QCOMPARE(sheet.modalId(), u"g1"_qs);
}

void TestConditionEditorViews::noEditorForANodeGone()
{
    Sheet sheet;
    ConditionNodeEditor editor(sheet.time.animator, *sheet.theme.theme, *sheet.model);
    sheet.model->open(sheet.node(u"n1"_qs));
    ui::flush();
    QVERIFY(editor.group());
    // Deletes "N", and "n1" with it, through the working profile and not through the model, so
    // nothing closes the modal on the way. The editor has to notice by itself that its node is
    // gone.
    sheet.working.edit([](Profile& profile) { profile.handleDelete(u"N"_qs); });
    ui::flush();
    QCOMPARE(editor.kind(), Kind::none);
    QVERIFY(!editor.group());
    // The modal stays until it is cleared.
    QCOMPARE(sheet.modalId(), u"n1"_qs);
}

void TestConditionEditorViews::screenshots()
{
    Sheet sheet;
    auto* page = new LogicalConditionView(sheet.time.animator, *sheet.model);
    test::Backdrop tree(page, 12, 540);
    // The height follows from the width, so the backdrop is made as tall as the page needs at that
    // width.
    tree.resize(tree.width(), tree.heightForWidth(tree.width()));
    QVERIFY(coveredPixels(grabView(tree, ui::Appearance::light)) > 0);
    test::saveScreenshots(tree, u"deep-tree"_qs);

    auto* editor = new ConditionNodeEditor(sheet.time.animator, *sheet.theme.theme, *sheet.model);
    test::Backdrop modal(editor, 12, 380);
    // Shown, so that rows made while it is open are laid out as on screen.
    modal.show();
    // One node for each kind of editor: a group, a text rule and a category rule.
    for (const QString& id : {u"G"_qs, u"g1"_qs, u"c1"_qs}) {
        sheet.model->open(sheet.node(id));
        ui::flush();
        QVERIFY(editor->group());
        // The height needed differs with the rows shown, so it is worked out again for each node
        // before the layout is settled.
        modal.resize(modal.width(), modal.heightForWidth(modal.width()));
        settle(modal);
        grabView(modal, ui::Appearance::light);
        if (auto* query = editor->findChild<SettingTextField*>(u"query"_qs))
            QVERIFY(query->field()->lineEdit()->height() > 0);
        // The file name follows the editor's kind: "G" gives "editor-group", "g1" "editor-rule"
        // and "c1" "editor-category".
        test::saveScreenshots(modal, u"editor-%1"_qs.arg(editor->kind() == Kind::group  ? u"group"_qs
                                                         : editor->kind() == Kind::rule ? u"rule"_qs
                                                                                        : u"category"_qs));
    }
}

QTEST_MAIN(TestConditionEditorViews)
#include "test_conditioneditorviews.moc"
