// The General page's rule tree and its node editor over a real profile, the real app state and a category
// service over in-memory stores: what each row shows, which editor the modal holds, and what every edit
// leaves in the working profile.
#include "app/main/types/SheetType.h"
#include "app/main/types/ViewPopupType.h"
#include "app/model/project/Project.h"
#include "app/preferences/ConditionEditorModel.h"
#include "app/preferences/WorkingProfile.h"
#include "app/settings/AppStateFixture.h"
#include "app/store/ProjectService.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using Kind = ConditionEditorModel::EditorKind;

// These tests drive a condition editor through node ids and read the outcome back from the profile
// it edits. A test builds an Editor, which wires a rule tree, an app state and a seeded category
// service to one ConditionEditorModel. Edits go through the model into the WorkingProfile, while
// the open modal and sheet live in the AppState, so many tests check both sides. Tests that need
// an open editor call open() with a node copied from the tree. From then on the model looks the
// node up in the current tree, which is why deleting it changes the reported kind.
Q_DECLARE_METATYPE(kairu::ConditionEditorModel::EditorKind)

namespace {

// The defaults match what the model gives a freshly added rule (intention, contains, empty query),
// so rule(id) doubles as the expected value in the add and property tests. Changing a default
// changes what those tests demand.
StringConditionPayload rule(const QString& id,
                            SessionQueryProperty property = SessionQueryProperty::intention,
                            MatchType matchType = MatchType::contains, const QString& query = {})
{
    return {id, STRING_CONDITION_TYPE, property, matchType, query, false};
}

LogicalConditionPayload group(const QString& id, LogicalOperator op, QList<Condition> children)
{
    return {id, LOGICAL_CONDITION_TYPE, op, std::move(children)};
}

// Root "R" (and): rule "r1", group "G" (or) holding rule "g1" and category rule "c1" (Work), group "N" (not)
// holding rule "n1".
Profile deepProfile()
{
    Profile profile;
    profile.id = u"P1"_qs;
    profile.name = u"Deep work"_qs;
    // The query of r1 is deliberately written like a localization key, so that rows() can show it
    // is drawn verbatim. N is a not group, a kind the operator choices don't offer but the editor
    // must still open.
    profile.condition = group(
        u"R"_qs, LogicalOperator::and_,
        {rule(u"r1"_qs, SessionQueryProperty::intention, MatchType::equal, u"$session"_qs),
         group(u"G"_qs, LogicalOperator::or_,
               {rule(u"g1"_qs), rule(u"c1"_qs, SessionQueryProperty::project, MatchType::in, u"W1"_qs)}),
         group(u"N"_qs, LogicalOperator::not_, {rule(u"n1"_qs)})});
    return profile;
}

Project category(const QString& id, const QString& title)
{
    // Starts from the default category and replaces only id and title, so the other fields hold
    // whatever makeDefault() gives.
    Project project = Project::makeDefault();
    project.id = id;
    project.title = title;
    return project;
}

// Owns everything one test needs. Members are built in declaration order and destroyed in reverse,
// so the model goes before the working profile, app state and service it was built from. Keep a
// member below those it is built from.
struct Editor
{
    explicit Editor(Profile profile = deepProfile()) : working(std::move(profile))
    {
        // The order counts: defaults are cleared before the state is made, and the model comes
        // last because appState is null until make() has returned.
        test::AppStateFixture::clearDefaults();
        appState = &state.make();
        model = std::make_unique<ConditionEditorModel>(working, *appState, *projects);
    }

    const LogicalConditionPayload& tree() const { return *working.profile().condition; }
    // Returns a copy of the node as the tree holds it now. The lookup result is dereferenced
    // unchecked, so the id must be in the tree; a test for absence calls findById itself, as
    // deletes() does.
    Condition node(const QString& id) const
    {
        return *findById(id, working.profile().profileLogicalCondition());
    }
    const StringConditionPayload& ruleNode(const QString& id) const
    {
        // node() returns a temporary, so a reference into it would dangle; the static copy
        // outlives the call. Each call overwrites it, so use one result before asking for the
        // next. The id must name a rule, not a group.
        static StringConditionPayload copy;
        copy = *node(id).stringCondition();
        return copy;
    }

    QTemporaryDir dir;
    std::shared_ptr<UserDefaults> defaults =
        std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("standard.json")));
    ManualClock clock;
    ManualScheduler scheduler{clock};
    // The service knows three categories: the default one, W1 (Work) and H2 (Home). X9, used
    // further down, is absent on purpose and plays the unknown id.
    std::unique_ptr<ProjectService> projects = generateMockProjectService(
        scheduler, defaults,
        {Project::makeDefault(), category(u"W1"_qs, u"Work"_qs), category(u"H2"_qs, u"Home"_qs)});
    test::AppStateFixture state;
    AppState* appState = nullptr;
    WorkingProfile working;
    std::unique_ptr<ConditionEditorModel> model;
};

// Lists direct children only, in tree order, so comparing the result checks both membership and
// position but nothing inside nested groups.
QStringList childIds(const LogicalConditionPayload& group)
{
    QStringList ids;
    for (const Condition& child : group.conditions)
        ids << child.id();
    return ids;
}

} // namespace

// Qt Test runs each private slot as a test. A slot with a _data twin runs once per row of the
// table the twin fills, and the bodies here build a new Editor each time, so no row sees another's
// edits.
class TestConditionEditorModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newProfileRows();
    void rows_data();
    void rows();
    void choicesLeaveOutNotAndIn();
    void addsOnAnInnerGroup_data();
    void addsOnAnInnerGroup();
    void deletes_data();
    void deletes();
    void editorKind_data();
    void editorKind();
    void propertyRoundTripWithTheEditorOpen();
    void operatorAndMatchTypeKeepTheModalOpen();
    void categoryChoices_data();
    void categoryChoices();
    void categoryNames_data();
    void categoryNames();
    void categoryListOpensWithTheRulesIds();
    void nameIsTakenAsTyped_data();
    void nameIsTakenAsTyped();
};

void TestConditionEditorModel::newProfileRows()
{
    Profile profile;
    profile.id = u"P2"_qs;
    profile.condition = group(u"R"_qs, LogicalOperator::and_, {});
    // The rule is added to the profile before any model exists, so the rows below come purely from
    // the tree the model is handed.
    profile.handleAdd(u"R"_qs, false);
    Editor editor(profile);
    QVERIFY(!editor.model->isDefault());
    const Condition root = *editor.model->root();
    QCOMPARE(editor.model->row(root), (ConditionEditorModel::Row{u"And"_qs, std::nullopt, std::nullopt}));
    QCOMPARE(root.logicalCondition()->conditions.size(), 1);
    // A rule with an empty query still has content: an empty verbatim text, not nullopt. Only the
    // group row above has neither subtitle nor content.
    QCOMPARE(editor.model->row(root.logicalCondition()->conditions.first()),
             (ConditionEditorModel::Row{u"$intention"_qs, DisplayText(u"contains"_qs),
                                        DisplayText::verbatim({})}));
}

void TestConditionEditorModel::rows_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("contentIsKey");
    // The user's query is drawn as written even when it looks like a key.
    QTest::newRow("intention rule") << u"r1"_qs << u"$intention"_qs << u"equal"_qs << u"$session"_qs << false;
    // An empty subtitle or content column stands for nullopt in the row, since a group shows a
    // title alone.
    QTest::newRow("or group") << u"G"_qs << u"Or"_qs << QString() << QString() << false;
    QTest::newRow("not group") << u"N"_qs << u"Not"_qs << QString() << QString() << false;
    // The rule's query holds the id W1, and the row shows the title the service has for it, Work.
    QTest::newRow("category rule") << u"c1"_qs << u"$category"_qs << u"in"_qs << u"Work"_qs << false;
}

void TestConditionEditorModel::rows()
{
    QFETCH(QString, id);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QFETCH(QString, content);
    QFETCH(bool, contentIsKey);
    Editor editor;
    const ConditionEditorModel::Row row = editor.model->row(editor.node(id));
    QCOMPARE(row.title, DisplayText(title));
    // Presence is compared before the value, so a subtitle that is missing or unexpected fails
    // here and the dereference below stays guarded.
    QCOMPARE(row.subtitle.has_value(), !subtitle.isEmpty());
    if (row.subtitle)
        QCOMPARE(*row.subtitle, DisplayText(subtitle));
    QCOMPARE(row.content.has_value(), !content.isEmpty());
    if (row.content) {
        QCOMPARE(row.content->source(), content);
        QCOMPARE(row.content->isVerbatim(), !contentIsKey);
    }
}

void TestConditionEditorModel::choicesLeaveOutNotAndIn()
{
    // Compared whole: the lists' elements have no test printer.
    QVERIFY(ConditionEditorModel::operatorChoices() ==
            (QList<LogicalOperator>{LogicalOperator::and_, LogicalOperator::or_}));
    // The in match is not offered because it comes with the category property: setProperty
    // switches a rule to it, as the round trip test shows.
    QVERIFY(ConditionEditorModel::matchTypeChoices() ==
            (QList<MatchType>{MatchType::equal, MatchType::contains, MatchType::startsWith, MatchType::endsWith}));
    QVERIFY(ConditionEditorModel::propertyChoices() ==
            (QList<SessionQueryProperty>{SessionQueryProperty::intention, SessionQueryProperty::project}));
}

void TestConditionEditorModel::addsOnAnInnerGroup_data()
{
    QTest::addColumn<bool>("logic");
    QTest::newRow("rule") << false;
    QTest::newRow("group") << true;
}

void TestConditionEditorModel::addsOnAnInnerGroup()
{
    QFETCH(bool, logic);
    Editor editor;
    // The modal is opened first so that finding it closed after the add means something. The spy
    // is attached afterwards and counts only the add.
    editor.model->open(editor.node(u"G"_qs));
    QSignalSpy edits(&editor.working, &WorkingProfile::changed);
    if (logic)
        editor.model->addGroup(u"G"_qs);
    else
        editor.model->addRule(u"G"_qs);
    QCOMPARE(edits.size(), 1);
    QVERIFY(!editor.appState->modalType());
    const LogicalConditionPayload inner = *editor.node(u"G"_qs).logicalCondition();
    // Two children plus the new one. The new node must come last, with g1 and c1 still in front in
    // their old order.
    QCOMPARE(inner.conditions.size(), 3);
    QCOMPARE(childIds(inner).mid(0, 2), (QStringList{u"g1"_qs, u"c1"_qs}));
    const Condition added = inner.conditions.last();
    QCOMPARE(added.isLogicalCondition(), logic);
    // A new group is never empty: it arrives as an and group already holding one default rule.
    if (logic) {
        QCOMPARE(toString(added.logicalCondition()->logicalOperator), u"and"_qs);
        QCOMPARE(added.logicalCondition()->conditions.size(), 1);
        // The new id is generated and can't be known here, so the expected rule borrows it and the
        // comparison covers the other fields.
        QCOMPARE(*added.logicalCondition()->conditions.first().stringCondition(),
                 rule(added.logicalCondition()->conditions.first().id()));
    } else {
        QCOMPARE(*added.stringCondition(), rule(added.id()));
    }
    // Nothing else moved.
    QCOMPARE(childIds(editor.tree()), (QStringList{u"r1"_qs, u"G"_qs, u"N"_qs}));
}

void TestConditionEditorModel::deletes_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("rootChildren");
    QTest::newRow("a group with its rules") << u"G"_qs << QStringList{u"r1"_qs, u"N"_qs};
    QTest::newRow("a rule") << u"r1"_qs << QStringList{u"G"_qs, u"N"_qs};
    // Deleting the root leaves the tree as it was, with all three children, yet the modal still
    // closes.
    QTest::newRow("the root") << u"R"_qs << QStringList{u"r1"_qs, u"G"_qs, u"N"_qs};
}

void TestConditionEditorModel::deletes()
{
    QFETCH(QString, id);
    QFETCH(QStringList, rootChildren);
    Editor editor;
    editor.model->open(editor.node(id));
    editor.model->deleteNode(id);
    QVERIFY(!editor.appState->modalType());
    QCOMPARE(editor.tree().id, u"R"_qs);
    QCOMPARE(childIds(editor.tree()), rootChildren);
    // Removing a group takes its whole subtree along, so c1, which sat inside G, can no longer be
    // found.
    if (id == u"G")
        QVERIFY(!findById(u"c1"_qs, editor.working.profile().profileLogicalCondition()));
}

void TestConditionEditorModel::editorKind_data()
{
    QTest::addColumn<QString>("opened");  // empty: no modal
    QTest::addColumn<QString>("deleted"); // before the editor reads it; empty: nothing
    QTest::addColumn<bool>("asOtherKind");
    QTest::addColumn<Kind>("kind");
    QTest::newRow("closed") << QString() << QString() << false << Kind::none;
    QTest::newRow("the root") << u"R"_qs << QString() << false << Kind::group;
    QTest::newRow("a not group") << u"N"_qs << QString() << false << Kind::group;
    QTest::newRow("an intention rule") << u"g1"_qs << QString() << false << Kind::rule;
    QTest::newRow("a category rule") << u"c1"_qs << QString() << false << Kind::categoryRule;
    QTest::newRow("a rule gone") << u"g1"_qs << u"g1"_qs << false << Kind::none;
    // Only N is deleted, but the opened rule n1 goes with it, so the modal has no node left to
    // edit.
    QTest::newRow("inside a group gone") << u"n1"_qs << u"N"_qs << false << Kind::none;
    // Here the id exists in the tree but names the other kind of node. The id alone is not enough:
    // the kinds must agree too, or no editor is shown.
    QTest::newRow("a group's id on a rule") << u"G"_qs << QString() << true << Kind::none;
    QTest::newRow("a rule's id on a group") << u"g1"_qs << QString() << true << Kind::none;
}

void TestConditionEditorModel::editorKind()
{
    QFETCH(QString, opened);
    QFETCH(QString, deleted);
    QFETCH(bool, asOtherKind);
    QFETCH(Kind, kind);
    Editor editor;
    if (!opened.isEmpty()) {
        Condition item = editor.node(opened);
        if (asOtherKind)
            item = item.isLogicalCondition() ? Condition(rule(opened))
                                             : Condition(group(opened, LogicalOperator::and_, {}));
        editor.model->open(item);
    }
    // Deletes through the working profile rather than deleteNode, which would close the modal. The
    // modal therefore stays open on a node that is gone.
    if (!deleted.isEmpty())
        editor.working.edit([&](Profile& profile) { profile.handleDelete(deleted); });
    QCOMPARE(editor.model->editorKind(), kind);
    // The editor reads the node as the tree holds it now, not the copy it was opened with.
    if (kind != Kind::none)
        QCOMPARE(*editor.model->modalNode(), editor.node(opened));
}

void TestConditionEditorModel::propertyRoundTripWithTheEditorOpen()
{
    Editor editor;
    // Gives the rule a query so that the switch of property has something to clear.
    editor.model->setQuery(u"g1"_qs, u"deep"_qs);
    editor.model->open(editor.node(u"g1"_qs));
    QSignalSpy edits(&editor.working, &WorkingProfile::changed);
    editor.model->setProperty(u"g1"_qs, SessionQueryProperty::project);
    // Property, match type and query all change, but listeners hear of one edit.
    QCOMPARE(edits.size(), 1);
    QCOMPARE(editor.ruleNode(u"g1"_qs), rule(u"g1"_qs, SessionQueryProperty::project, MatchType::in));
    QCOMPARE(editor.model->editorKind(), Kind::categoryRule);
    QCOMPARE(editor.model->row(editor.node(u"g1"_qs)).content, DisplayText(u"$select_category"_qs));
    // Puts H2 into the query, so the switch back must clear ids that would make no sense as
    // intention text.
    editor.model->chooseCategories(u"g1"_qs, {category(u"H2"_qs, u"Home"_qs)});
    editor.model->setProperty(u"g1"_qs, SessionQueryProperty::intention);
    QCOMPARE(editor.ruleNode(u"g1"_qs), rule(u"g1"_qs, SessionQueryProperty::intention, MatchType::contains));
    QCOMPARE(editor.model->editorKind(), Kind::rule);
    QVERIFY(editor.appState->modalType());
    // Choosing the property the rule has changes nothing.
    editor.model->setQuery(u"g1"_qs, u"kept"_qs);
    // Without the early way out for an unchanged property, this call would clear the query just as
    // a real switch does.
    editor.model->setProperty(u"g1"_qs, SessionQueryProperty::intention);
    QCOMPARE(editor.ruleNode(u"g1"_qs).query, u"kept"_qs);
}

void TestConditionEditorModel::operatorAndMatchTypeKeepTheModalOpen()
{
    Editor editor;
    editor.model->open(editor.node(u"N"_qs));
    editor.model->setOperator(u"N"_qs, LogicalOperator::or_);
    QCOMPARE(toString(editor.node(u"N"_qs).logicalCondition()->logicalOperator), u"or"_qs);
    // Edits a child while the modal is on its parent N. The modal must stay on the group, not move
    // to the rule or close.
    editor.model->setMatchType(u"n1"_qs, MatchType::startsWith);
    QCOMPARE(toString(editor.ruleNode(u"n1"_qs).matchType), u"startsWith"_qs);
    QVERIFY(editor.appState->modalType());
    QCOMPARE(editor.model->editorKind(), Kind::group);
}

void TestConditionEditorModel::categoryChoices_data()
{
    QTest::addColumn<QList<Project>>("chosen");
    QTest::addColumn<QString>("query");
    QTest::newRow("none") << QList<Project>{} << QString();
    // The default category is written to the query as a token of its own, not as its title.
    QTest::newRow("the default") << QList<Project>{Project::makeDefault()} << u"__DEFAULT_PROJECT__"_qs;
    // The query follows the order of the list passed in: H2 then W1 gives "H2,W1", though the
    // service was seeded with W1 first.
    QTest::newRow("two, in the order received")
        << QList<Project>{category(u"H2"_qs, u"Home"_qs), category(u"W1"_qs, u"Work"_qs)} << u"H2,W1"_qs;
}

void TestConditionEditorModel::categoryChoices()
{
    QFETCH(QList<Project>, chosen);
    QFETCH(QString, query);
    Editor editor;
    // The rule c1 starts with the query W1, so the row with no categories also shows that an empty
    // choice clears it.
    editor.model->chooseCategories(u"c1"_qs, chosen);
    QCOMPARE(editor.ruleNode(u"c1"_qs).query, query);
    QCOMPARE(toString(editor.ruleNode(u"c1"_qs).matchType), u"in"_qs);
}

void TestConditionEditorModel::categoryNames_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("names");
    QTest::newRow("empty") << QString() << u"$select_category"_qs;
    QTest::newRow("the default") << u"__DEFAULT_PROJECT__"_qs << u"General"_qs;
    // The query is split at commas, each part trimmed and blanks dropped: "W1", " " and "H2 "
    // leave W1 and H2, shown as "Work, Home".
    QTest::newRow("blank parts") << u"W1, ,H2 "_qs << u"Work, Home"_qs;
    QTest::newRow("an unknown id left out") << u"X9,H2"_qs << u"Home"_qs;
    // When no id resolves, the text falls back to the same prompt as an empty query.
    QTest::newRow("only unknown ids") << u"X9"_qs << u"$select_category"_qs;
}

void TestConditionEditorModel::categoryNames()
{
    QFETCH(QString, query);
    QFETCH(QString, names);
    Editor editor;
    editor.model->chooseCategories(u"c1"_qs, {});
    editor.model->setQuery(u"c1"_qs, query);
    const DisplayText text = generateProjectNamesFromQuery(query, *editor.projects);
    QCOMPARE(text.source(), names);
    // Category titles are the user's own text and stay verbatim; only the prompt is a key to be
    // translated.
    QCOMPARE(text.isVerbatim(), names != u"$select_category");
    QCOMPARE(editor.model->row(editor.node(u"c1"_qs)).content, std::optional<DisplayText>(text));
    // The query itself keeps what it held.
    QCOMPARE(editor.ruleNode(u"c1"_qs).query, query);
}

void TestConditionEditorModel::categoryListOpensWithTheRulesIds()
{
    Editor editor;
    editor.model->setQuery(u"c1"_qs, u"W1,__DEFAULT_PROJECT__,X9"_qs);
    editor.model->open(editor.node(u"c1"_qs));
    editor.model->openCategoryList(u"c1"_qs);
    QVERIFY(editor.appState->sheet());
    const auto* list = editor.appState->sheet()->payload<SheetType::ProjectList>();
    QVERIFY(list);
    // The token for the default category is turned back into QString(), the id the list uses for
    // it. X9 stays selected although no category has that id, unlike in the displayed names, which
    // skip it.
    QCOMPARE(list->initialSelection, (QSet<QString>{u"W1"_qs, QString(), u"X9"_qs}));
    QVERIFY(list->multiAction);
    // Calls the list's callback as a confirmed choice would. The new ids replace the old query
    // rather than being added to it.
    list->multiAction({category(u"H2"_qs, u"Home"_qs)});
    QCOMPARE(editor.ruleNode(u"c1"_qs).query, u"H2"_qs);
    // The modal stays on the rule.
    QCOMPARE(editor.model->editorKind(), Kind::categoryRule);
    // A list answering after the editor is gone changes nothing.
    const SheetType sheet = *editor.appState->sheet();
    // The sheet was copied above, so its callback is still at hand once the model is destroyed.
    // With a live model an empty answer would clear the query, so finding H2 afterwards shows that
    // the late call did nothing.
    editor.model.reset();
    sheet.payload<SheetType::ProjectList>()->multiAction({});
    QCOMPARE(editor.ruleNode(u"c1"_qs).query, u"H2"_qs);
}

void TestConditionEditorModel::nameIsTakenAsTyped_data()
{
    QTest::addColumn<QString>("name");
    // Trimmed, this would equal the fixture profile's own name, so the row fails if blanks are
    // stripped.
    QTest::newRow("surrounded by blanks") << u"  Deep work "_qs;
    QTest::newRow("empty") << QString();
    // Names are not checked for uniqueness at this point; a name that another profile may hold is
    // accepted.
    QTest::newRow("another profile's") << u"Default"_qs;
}

void TestConditionEditorModel::nameIsTakenAsTyped()
{
    QFETCH(QString, name);
    Editor editor;
    // Listens to the model's own signal, not the working profile's as the other tests do, so it
    // also covers the model passing the change on.
    QSignalSpy edits(editor.model.get(), &ConditionEditorModel::changed);
    editor.model->setName(name);
    QCOMPARE(editor.working.profile().name, name);
    QCOMPARE(edits.size(), 1);
}

QTEST_GUILESS_MAIN(TestConditionEditorModel)
#include "test_conditioneditormodel.moc"
