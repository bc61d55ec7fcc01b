/*
 * Checks the condition tree that decides whether a Profile applies to a session, given the
 * session's intention text and its project. Leaves are string rules and inner nodes are and/or/not
 * groups; small builders put them together, and sampleTree serves most of the editing cases. The
 * cases cover matching, the JSON form with its reading failures, and edits by node id. The free
 * editing functions take a list of nodes and return a changed copy, so an edit that finds no
 * target is checked by comparing with the input. The Profile methods change the profile's own tree
 * instead.
 */
#include "app/model/project/Project.h"
#include "app/settings/types/ConditionEditing.h"
#include "app/settings/types/Profile.h"

#include <QTest>

using namespace kairu;

namespace {

// The defaults give a case-insensitive rule on the intention, so a case spells out only what it
// varies. Designated initializers have to follow the declaration order of the payload's fields.
StringConditionPayload rule(const QString& id, MatchType matchType, const QString& query,
                            bool caseSensitive = false,
                            SessionQueryProperty property = SessionQueryProperty::intention)
{
    return StringConditionPayload{.id = id,
                                  .type = STRING_CONDITION_TYPE,
                                  .property = property,
                                  .matchType = matchType,
                                  .query = query,
                                  .caseSensitive = caseSensitive};
}

// A rule on the project: ids is a comma-separated list that the "in" test searches for the
// session's project id.
StringConditionPayload category(const QString& id, const QString& ids)
{
    return rule(id, MatchType::in, ids, false, SessionQueryProperty::project);
}

// Children are taken by value and moved in, so a caller can pass a braced list or hand over its
// own.
LogicalConditionPayload group(const QString& id, LogicalOperator op, QList<Condition> children)
{
    return LogicalConditionPayload{
        .id = id, .type = LOGICAL_CONDITION_TYPE, .logicalOperator = op, .conditions = std::move(children)};
}

// Only the id is set, as the cases tell projects apart by id alone.
Project projectWithId(const QString& id)
{
    Project project;
    project.id = id;
    return project;
}

// A tree with every kind of node: root(and) → [r1, g1(or) → [r2, r3], r4]
LogicalConditionPayload sampleTree()
{
    // r4 has an empty endsWith query, which matches any text, so the result of the tree rests on
    // r1 and g1.
    return group("root", LogicalOperator::and_,
                 {rule("r1", MatchType::startsWith, "write"),
                  group("g1", LogicalOperator::or_,
                        {rule("r2", MatchType::contains, "draft"), category("r3", "P1,P2")}),
                  rule("r4", MatchType::endsWith, "")});
}

// Lists a node before its children, depth first. The sample tree gives root, r1, g1, r2, r3, r4,
// so one comparison shows both which nodes are left and their order.
QStringList idsInPreOrder(const QList<Condition>& nodes)
{
    QStringList ids;
    for (const Condition& node : nodes) {
        ids << node.id();
        if (const auto* g = node.logicalCondition())
            ids << idsInPreOrder(g->conditions);
    }
    return ids;
}

// Gives the JSON as an object, so that cases can compare single keys or damage them before
// reading.
QJsonObject encoded(const auto& value)
{
    return encoder().encodeValue(value)->toObject();
}

} // namespace

class TestCondition : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Which rule matches which session decides the settings a session runs with.
    void leafMatching_data()
    {
        QTest::addColumn<StringConditionPayload>("leaf");
        QTest::addColumn<QString>("intention");
        QTest::addColumn<QString>("projectId");
        QTest::addColumn<bool>("matches");

        // The query has a capital W and the intention does not; rule() leaves case sensitivity
        // off, so they match.
        QTest::newRow("starts with") << rule("a", MatchType::startsWith, "Write") << "write the report"
                                     << "" << true;
        QTest::newRow("starts with, case sensitive")
            << rule("a", MatchType::startsWith, "Write", true) << "write the report"
            << "" << false;
        // Any text starts with, and ends with, an empty query, so such a rule matches everything.
        QTest::newRow("starts with empty query") << rule("a", MatchType::startsWith, "") << "anything"
                                                 << "" << true;
        QTest::newRow("ends with") << rule("a", MatchType::endsWith, "REPORT") << "write the report"
                                   << "" << true;
        QTest::newRow("ends with empty query") << rule("a", MatchType::endsWith, "") << ""
                                               << "" << true;
        QTest::newRow("contains") << rule("a", MatchType::contains, "the") << "write the report"
                                  << "" << true;
        QTest::newRow("contains, absent") << rule("a", MatchType::contains, "email") << "write"
                                          << "" << false;
        // Unlike startsWith and endsWith, an empty contains query matches nothing. A newly added
        // rule, which is of this kind, therefore stays inert until it gets a query.
        QTest::newRow("contains empty query matches nothing")
            << rule("a", MatchType::contains, "") << "anything"
            << "" << false;
        QTest::newRow("equal ignoring case") << rule("a", MatchType::equal, "Deep Work") << "deep work"
                                             << "" << true;
        QTest::newRow("equal, case sensitive")
            << rule("a", MatchType::equal, "Deep Work", true) << "deep work"
            << "" << false;
        QTest::newRow("equal, empty both") << rule("a", MatchType::equal, "") << ""
                                           << "" << true;
        // One text has é as a single code point, the other as e followed by a combining accent.
        // Case sensitivity is on, so the match can only come from canonical equivalence.
        QTest::newRow("equal, canonically equivalent")
            << rule("a", MatchType::equal, QString::fromUtf8("caf\u00e9"), true)
            << QString::fromUtf8("cafe\u0301") << "" << true;
        // The query is in capitals and the text in small letters, so ignoring case has to work
        // beyond ASCII.
        QTest::newRow("non-ASCII letters ignore case")
            << rule("a", MatchType::contains, QString::fromUtf8("\u00c9T\u00c9"))
            << QString::fromUtf8("l'\u00e9t\u00e9") << "" << true;
        QTest::newRow("in: listed") << category("a", "P1,P2") << ""
                                    << "P2" << true;
        QTest::newRow("in: first listed") << category("a", "P1,P2") << ""
                                          << "P1" << true;
        QTest::newRow("in: third category") << category("a", "P1,P2") << ""
                                            << "P3" << false;
        // A session in the default category has an empty project id, while the query names that
        // category by a key.
        QTest::newRow("in: default category") << category("a", "__DEFAULT_PROJECT__") << ""
                                              << "" << true;
        // An empty query lists no category, so no project can be in it.
        QTest::newRow("in: empty query") << category("a", "") << ""
                                         << "P1" << false;
        // Ids are compared exactly: ABC does not match abc even though the rule has caseSensitive
        // off.
        QTest::newRow("in ignores caseSensitive")
            << rule("a", MatchType::in, "ABC", false, SessionQueryProperty::project) << ""
            << "abc" << false;
        // The listed id appears as the intention, but the project is P9, and only the project
        // counts for "in".
        QTest::newRow("in ignores the intention") << category("a", "P1") << "P1"
                                                  << "P9" << false;
        // The match type, not the property, decides what is tested. With contains, the rule looks
        // for P1 in the intention and finds it in "p1 notes", while the project P9 is not looked
        // at.
        QTest::newRow("project property with contains tests the intention")
            << rule("a", MatchType::contains, "P1", false, SessionQueryProperty::project) << "p1 notes"
            << "P9" << true;
    }
    void leafMatching()
    {
        QFETCH(StringConditionPayload, leaf);
        QFETCH(QString, intention);
        QFETCH(QString, projectId);
        QFETCH(bool, matches);
        // Leaves are asked through a profile, which stands the default category's empty id in as its key.
        Profile profile{.id = "p", .name = "p", .condition = group("root", LogicalOperator::and_, {leaf})};
        // An and group with a single child gives that child's result, so the root does not affect
        // the outcome.
        QCOMPARE(profile.matches(intention, projectWithId(projectId)), matches);
    }

    void groupMatching_data()
    {
        QTest::addColumn<LogicalOperator>("op");
        QTest::addColumn<QList<bool>>("children");
        QTest::addColumn<bool>("matches");
        // A group without children matches nothing under any operator. This matters most for not,
        // where "no child matches" would otherwise hold for an empty group.
        for (LogicalOperator op : {LogicalOperator::and_, LogicalOperator::or_, LogicalOperator::not_})
            QTest::addRow("%s, no children", qPrintable(toString(op))) << op << QList<bool>{} << false;
        QTest::newRow("and, all") << LogicalOperator::and_ << QList<bool>{true, true} << true;
        QTest::newRow("and, one fails") << LogicalOperator::and_ << QList<bool>{true, false} << false;
        QTest::newRow("or, one") << LogicalOperator::or_ << QList<bool>{false, true} << true;
        QTest::newRow("or, none") << LogicalOperator::or_ << QList<bool>{false, false} << false;
        // A not group matches when none of its children do.
        QTest::newRow("not, none") << LogicalOperator::not_ << QList<bool>{false, false} << true;
        // One matching child is enough to fail a not group; it does not negate its children one by
        // one.
        QTest::newRow("not, one of two") << LogicalOperator::not_ << QList<bool>{false, true} << false;
        QTest::newRow("not, single match") << LogicalOperator::not_ << QList<bool>{true} << false;
    }
    void groupMatching()
    {
        QFETCH(LogicalOperator, op);
        QFETCH(QList<bool>, children);
        QFETCH(bool, matches);
        QList<Condition> nodes;
        // Turns each flag into a rule with a known result against the intention "focus": true asks
        // for equality with "focus", false with "other". The running size of the list gives the
        // ids 0, 1 and so on.
        for (bool m : children)
            nodes << rule(QString::number(nodes.size()), MatchType::equal, m ? "focus" : "other");
        QCOMPARE(group("g", op, nodes).matches("focus", projectWithId("P")), matches);
    }

    // A fresh rule matches nothing, so it holds back an and group and adds nothing to an or group.
    // In a not group the absence of a match is what counts, so there it makes the group match.
    void freshRuleMatchesNothingButUnderNot()
    {
        const Condition fresh = makeNewCondition(false);
        QVERIFY(!group("g", LogicalOperator::and_, {fresh}).matches("write", projectWithId("P")));
        QVERIFY(!group("g", LogicalOperator::or_, {fresh}).matches("write", projectWithId("P")));
        QVERIFY(group("g", LogicalOperator::not_, {fresh}).matches("write", projectWithId("P")));
    }

    void nestedTree()
    {
        const LogicalConditionPayload tree = sampleTree();
        // r1 holds by the start of the text and r2 by "draft", so g1 matches without the project
        // being listed.
        QVERIFY(tree.matches("write a draft", projectWithId("P9")));
        // r2 fails here, but P1 is in the list of r3, which is enough for the or group.
        QVERIFY(tree.matches("write", projectWithId("P1")));
        // r1 still holds, but with neither "draft" nor a listed project g1 fails, and so does the
        // root.
        QVERIFY(!tree.matches("write", projectWithId("P9")));
        // Both rules of g1 hold, yet r1 fails because the text does not start with "write".
        QVERIFY(!tree.matches("a draft", projectWithId("P1")));
    }

    void profileWithoutTreeNeverMatches()
    {
        // The second check uses the profile's own name as the intention: neither the name nor the
        // settings stand in for a tree.
        const Profile profile{
            .id = "p", .name = "anything", .setting = UserSettingOptional{.sessionDuration = 5}};
        QVERIFY(!profile.matches("", projectWithId("")));
        QVERIFY(!profile.matches("anything", projectWithId("P1")));
    }

    void jsonForm()
    {
        const QJsonObject leaf = encoded(Condition(category("r3", "P1,P2")));
        // Compares the whole object, so a renamed, missing or additional key fails.
        QCOMPARE(leaf, (QJsonObject{{"type", "STRING_CONDITION"},
                                    {"id", "r3"},
                                    {"property", "project"},
                                    {"match_type", "in"},
                                    {"query", "P1,P2"},
                                    {"case_sensitive", false}}));
        const QJsonObject root = encoded(Condition(sampleTree()));
        QCOMPARE(root.value("type"), QJsonValue("LOGICAL_CONDITION"));
        QCOMPARE(root.value("logical_operator"), QJsonValue("and"));
        QCOMPARE(root.value("conditions").toArray().size(), 3);
        // Index 1 is g1. Operators are written without the trailing underscore of their
        // enumerators.
        QCOMPARE(root.value("conditions")[1].toObject().value("logical_operator"), QJsonValue("or"));
    }

    void roundTripAndOrder()
    {
        const Condition tree(sampleTree());
        const auto back = decoder().decode<Condition>(encoder().encode(tree).value());
        QVERIFY(back.has_value());
        QVERIFY(*back == tree);

        LogicalConditionPayload swapped = sampleTree();
        // Swaps r1 and r4. An and group would match the same sessions either way, but equality
        // takes the order of children into account.
        swapped.conditions.swapItemsAt(0, 2);
        QVERIFY(!(Condition(swapped) == tree));
        // A rule and a group are different even when they share an id.
        QVERIFY(!(Condition(rule("x", MatchType::equal, "")) ==
                  Condition(group("x", LogicalOperator::and_, {}))));
        // Texts compare canonically.
        QVERIFY(Condition(rule("x", MatchType::equal, QString::fromUtf8("caf\u00e9"))) ==
                Condition(rule("x", MatchType::equal, QString::fromUtf8("cafe\u0301"))));
    }

    // A row with an empty message asks only that reading fails; the others also fix the error
    // text.
    void readingFailures_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<QString>("message");
        // The failing objects start from this valid leaf and change one key each, so the failure
        // can be put down to that key.
        const QJsonObject leaf = encoded(Condition(rule("r", MatchType::contains, "x")));
        QJsonObject noType = leaf;
        noType.remove("type");
        QJsonObject nullType = leaf;
        nullType.insert("type", QJsonValue::Null);
        QJsonObject otherType = leaf;
        otherType.insert("type", "REGEX_CONDITION");
        QJsonObject noQuery = leaf;
        noQuery.remove("query");
        QJsonObject badMatch = leaf;
        badMatch.insert("match_type", "like");
        QJsonObject badChild = encoded(Condition(sampleTree()));
        QJsonArray children = badChild.value("conditions").toArray();
        // Appended after the valid children, so reading gets past good nodes before it meets the
        // bad one. One unreadable child fails the whole tree instead of being skipped.
        children.append(noQuery);
        badChild.insert("conditions", children);

        // A missing type and a null one are reported alike, whereas an unknown type is named in
        // its message.
        QTest::newRow("no type") << noType << "DKODW";
        QTest::newRow("null type") << nullType << "DKODW";
        QTest::newRow("unknown type") << otherType << "Invalid condition type: REGEX_CONDITION";
        QTest::newRow("leaf without query") << noQuery << "";
        QTest::newRow("unknown match type") << badMatch << "";
        QTest::newRow("bad node deep in a tree") << badChild << "";
    }
    void readingFailures()
    {
        QFETCH(QJsonObject, object);
        QFETCH(QString, message);
        const auto read = decoder().decodeValue<Condition>(object);
        QVERIFY(!read.has_value());
        if (!message.isEmpty())
            QCOMPARE(read.error().message, message);
    }

    void addNodes()
    {
        const QList<Condition> nodes{sampleTree()};
        // The flag chooses what is added: false gives a rule, true a group.
        const QList<Condition> withRule = recursiveAdd("root", false, nodes);
        const auto* root = withRule.first().logicalCondition();
        QCOMPARE(root->conditions.size(), 4);
        // The new node goes to the end of the target's children. The pointer reaches into
        // withRule, which has to stay alive while it is used.
        const StringConditionPayload* added = root->conditions.last().stringCondition();
        QVERIFY(added);
        QCOMPARE(toString(added->property), toString(SessionQueryProperty::intention));
        QCOMPARE(toString(added->matchType), toString(MatchType::contains));
        QVERIFY(added->query.isEmpty() && !added->caseSensitive);
        // The id has to be 36 characters long, with no small letters.
        QCOMPARE(added->id.size(), 36);
        QCOMPARE(added->id, added->id.toUpper());

        // The target may lie below the root; here g1 grows from two children to three.
        const QList<Condition> withGroup = recursiveAdd("g1", true, nodes);
        const auto* g1 = withGroup.first().logicalCondition()->conditions[1].logicalCondition();
        QCOMPARE(g1->conditions.size(), 3);
        const auto* newGroup = g1->conditions.last().logicalCondition();
        QVERIFY(newGroup);
        QCOMPARE(toString(newGroup->logicalOperator), toString(LogicalOperator::and_));
        // A new group comes with one child already in it, since a group without children would
        // match nothing, even under not.
        QCOMPARE(newGroup->conditions.size(), 1);
        QStringList ids = idsInPreOrder(withGroup);
        // Dropping duplicates must not shorten the list. The new group and its child each need an
        // id of their own, because edits find their node by id.
        ids.removeDuplicates();
        QCOMPARE(ids.size(), idsInPreOrder(withGroup).size()); // the two new ids are fresh

        QVERIFY(recursiveAdd("r2", false, nodes) == nodes); // rules take no children
        QVERIFY(recursiveAdd("nowhere", true, nodes) == nodes);
    }

    void deleteNodes()
    {
        const QList<Condition> nodes{sampleTree()};
        // Deleting a group takes its whole subtree with it, so r2 and r3 go along with g1.
        QCOMPARE(idsInPreOrder(recursiveDelete("g1", nodes)), (QStringList{"root", "r1", "r4"}));
        QCOMPARE(idsInPreOrder(recursiveDelete("r3", nodes)), (QStringList{"root", "r1", "g1", "r2", "r4"}));
        QVERIFY(recursiveDelete("nowhere", nodes) == nodes);

        Profile profile{.id = "p", .name = "p", .condition = sampleTree()};
        // The call is ignored, so the profile keeps its tree complete.
        profile.handleDelete("root"); // the root cannot go
        QVERIFY(profile.condition == sampleTree());
        profile.handleDelete("r2");
        // The remaining rule r3 stays inside g1; a group left with one child is not dissolved.
        QCOMPARE(idsInPreOrder(profile.profileLogicalCondition()),
                 (QStringList{"root", "r1", "g1", "r3", "r4"}));
    }

    void updateFields()
    {
        const QList<Condition> nodes{sampleTree()};
        // The field is chosen by a pointer to member, so one function serves each field of a rule,
        // and the value has to fit that field's type.
        const auto queried = updateStringConditionPropertyRecursively(
            nodes, "r2", &StringConditionPayload::query, QString("memo"));
        QCOMPARE(findById("r2", queried)->stringCondition()->query, QString("memo"));
        // The rule edit given a group's id, and the group edit given a rule's id, change nothing.
        QVERIFY(updateStringConditionPropertyRecursively(nodes, "g1", &StringConditionPayload::query,
                                                         QString("memo")) == nodes);
        QVERIFY(updateLogicalConditionPropertyRecursively(
                    nodes, "r1", &LogicalConditionPayload::logicalOperator, LogicalOperator::not_) == nodes);
        // Only the group with the given id changes; the root keeps its and, as checked below.
        const auto negated = updateLogicalConditionPropertyRecursively(
            nodes, "g1", &LogicalConditionPayload::logicalOperator, LogicalOperator::not_);
        QCOMPARE(toString(findById("g1", negated)->logicalCondition()->logicalOperator),
                 toString(LogicalOperator::not_));
        QCOMPARE(toString(findById("root", negated)->logicalCondition()->logicalOperator),
                 toString(LogicalOperator::and_));

        Profile profile{.id = "p", .name = "p", .condition = sampleTree()};
        // Unlike deletion, an operator change is accepted for the root.
        profile.handleUpdateConditionalRecursively("root", &LogicalConditionPayload::logicalOperator,
                                                   LogicalOperator::or_);
        QCOMPARE(toString(profile.condition->logicalOperator), toString(LogicalOperator::or_));
        profile.handleUpdateStringRecursively("r1", &StringConditionPayload::matchType, MatchType::equal);
        QCOMPARE(toString(findById("r1", profile.profileLogicalCondition())->stringCondition()->matchType),
                 toString(MatchType::equal));
    }

    // The match type has to suit the property: "in" works on project ids, the text tests on the
    // intention. Changing the property therefore changes the match type as well.
    void changePropertyKeepsMatchTypeInStep()
    {
        const QList<Condition> nodes{sampleTree()};
        const auto toCategory =
            updateStringConditionQueryProperty(nodes, "r1", SessionQueryProperty::project);
        // Kept in a local because r1 points into it; a pointer into a temporary would dangle at
        // the end of the statement.
        const std::optional<Condition> found = findById("r1", toCategory);
        const StringConditionPayload* r1 = found->stringCondition();
        QCOMPARE(toString(r1->matchType), toString(MatchType::in));
        // The old text "write" would make no sense as a list of categories, so the query is
        // emptied.
        QVERIFY(r1->query.isEmpty());
        // The emptied list matches no project until a category is chosen.
        QVERIFY(!Condition(*r1).matches("write", projectWithId("P1")));

        const auto back =
            updateStringConditionQueryProperty(toCategory, "r1", SessionQueryProperty::intention);
        // Going back gives contains, not the startsWith that r1 had at first: the earlier match
        // type is not remembered.
        QCOMPARE(toString(findById("r1", back)->stringCondition()->matchType), toString(MatchType::contains));
        // Choosing the property the rule has keeps its test and query.
        QVERIFY(updateStringConditionQueryProperty(nodes, "r3", SessionQueryProperty::project) == nodes);
    }

    void categoryQueryText()
    {
        // The empty id of the default category is written as its key, as an empty entry between
        // two commas would be hard to tell from a missing one.
        QCOMPARE(projectIdsQuery({"P1", "", "P2"}), QString("P1,__DEFAULT_PROJECT__,P2"));
        QCOMPARE(projectIdsQuery({}), QString());
        // Spaces around an id are dropped, so a query with spaces after its commas still gives
        // usable ids.
        QCOMPARE(projectIdsFromQuery(" P1 , P2"), (QStringList{"P1", "P2"}));
        // Splitting an empty text could give one empty entry, which would read as the default
        // category; the result has to be an empty list.
        QCOMPARE(projectIdsFromQuery(""), QStringList());
    }

    void findByIdPreOrder()
    {
        const QList<Condition> nodes{
            group("dup", LogicalOperator::or_,
                  {rule("x", MatchType::equal, "first"),
                   group("g", LogicalOperator::and_, {rule("dup", MatchType::equal, "")})})};
        // The id dup belongs to the outer group and to a rule inside it. The search visits a node
        // before its children, so the group is found.
        QVERIFY(findById("dup", nodes)->isLogicalCondition());
        QCOMPARE(findById("x", nodes)->stringCondition()->query, QString("first"));
        QVERIFY(findById("g", nodes)->isLogicalCondition());
        QVERIFY(!findById("none", nodes).has_value());
    }
};

// Runs without a GUI application, since the cases deal only with values, texts and JSON.
QTEST_GUILESS_MAIN(TestCondition)
#include "test_condition.moc"
