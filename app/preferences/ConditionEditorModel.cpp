/*
 * Presents a profile's condition tree as rows and editors, and turns the user's input back into
 * edits of that tree. Nodes are addressed by id: opening a row puts a copy of the node in the app
 * state, and later reads look its id up again in the working profile, so they see the current
 * tree. Edits run through the profile's `edit`, and changes of the profile or the modal both come
 * out as `changed`, on which a view should read everything anew.
 */
#include "app/preferences/ConditionEditorModel.h"

#include "app/main/types/SheetType.h"
#include "app/main/types/ViewPopupType.h"
#include "app/model/project/Project.h"
#include "app/preferences/WorkingProfile.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "app/store/StringArraySerializer.h"

#include <QPointer>

namespace kairu {

namespace {

// Queries name the default category by a key, while lookups and the category list use an empty id
// for it; other ids pass unchanged.
QString projectIdOf(const QString& queryId)
{
    return queryId == Project::DEFAULT_PROJECT_KEY() ? QString() : queryId;
}

} // namespace

DisplayText generateProjectNamesFromQuery(const QString& query, const ProjectService& projectService)
{
    QStringList titles;
    for (const QString& id : StringArraySerializer::deserialize(query)) {
        // A deleted category is not named after another one; its id stays in the rule.
        if (const std::optional<Project> project = projectService.getProjectFromProjectId(projectIdOf(id)))
            titles << project->title;
    }
    const QString names = titles.join(QStringLiteral(", "));
    // The prompt is a key to be translated, but titles are verbatim, so a category titled like a
    // key is not looked up. The joined text is tested, not the list: a single category with an
    // empty title also gives the prompt.
    return names.isEmpty() ? DisplayText(QStringLiteral("$select_category")) : DisplayText::verbatim(names);
}

ConditionEditorModel::ConditionEditorModel(WorkingProfile& profile, AppState& appState,
                                           const ProjectService& projectService, QObject* parent)
    : QObject(parent), m_profile(profile), m_appState(appState), m_projectService(projectService),
      m_isDefault(profile.profile().isDefault())
{
    // Both sources feed one signal without arguments, so a listener cannot tell whether the tree
    // or the modal changed.
    connect(&m_profile, &WorkingProfile::changed, this, &ConditionEditorModel::changed);
    connect(&m_appState, &AppState::modalTypeChanged, this, &ConditionEditorModel::changed);
}

std::optional<Condition> ConditionEditorModel::root() const
{
    const auto& condition = m_profile.profile().condition;
    return condition ? std::optional<Condition>(*condition) : std::nullopt;
}

ConditionEditorModel::Row ConditionEditorModel::row(const Condition& node) const
{
    if (const LogicalConditionPayload* group = node.logicalCondition())
        return {displayKey(group->logicalOperator), std::nullopt, std::nullopt};
    // A node that is not a group is taken to be a rule, so the pointer is used without a test.
    const StringConditionPayload& rule = *node.stringCondition();
    // An intention rule's query is the user's text, never a key to look up.
    return {displayKey(rule.property), DisplayText(displayKey(rule.matchType)),
            rule.property == SessionQueryProperty::project
                ? generateProjectNamesFromQuery(rule.query, m_projectService)
                : DisplayText::verbatim(rule.query)};
}

void ConditionEditorModel::open(const Condition& node)
{
    // The modal gets its own copy, which later edits do not touch; only its id and its kind are
    // read back here.
    m_appState.setViewSpecificPopup(
        ViewSpecificPopupType::condition(std::make_shared<const Condition>(node)));
}

void ConditionEditorModel::setName(const QString& name)
{
    m_profile.setName(name);
}

std::optional<Condition> ConditionEditorModel::modalNode() const
{
    const std::optional<ViewSpecificPopupType>& item = m_appState.modalType();
    // The open modal may be of another sort and carry no condition. The tree is tested too, so
    // that the lookup below has one to search.
    if (!item || !item->conditionValue() || !m_profile.profile().condition)
        return std::nullopt;
    return findById(item->conditionValue()->id(), m_profile.profile().profileLogicalCondition());
}

ConditionEditorModel::EditorKind ConditionEditorModel::editorKind() const
{
    const std::optional<ViewSpecificPopupType>& item = m_appState.modalType();
    const std::optional<Condition> node = modalNode();
    // The order matters: a found node proves that the modal carries a condition, which makes the
    // last test's dereference valid. That test compares only group against rule, so a rule whose
    // property changed keeps its editor open.
    if (!item || !node || item->conditionValue()->isLogicalCondition() != node->isLogicalCondition())
        return EditorKind::none;
    if (node->isLogicalCondition())
        return EditorKind::group;
    // Read from the tree, not from the modal's copy, so switching a rule to categories changes the
    // editor without reopening it.
    return node->stringCondition()->property == SessionQueryProperty::project ? EditorKind::categoryRule
                                                                              : EditorKind::rule;
}

QList<LogicalOperator> ConditionEditorModel::operatorChoices()
{
    return {LogicalOperator::and_, LogicalOperator::or_};
}

void ConditionEditorModel::setOperator(const QString& id, LogicalOperator logicalOperator)
{
    // The edit functions here capture their arguments by reference, so `edit` must run them before
    // it returns. The member pointer picks the one field to change on the node with this id.
    m_profile.edit([&](Profile& profile) {
        profile.handleUpdateConditionalRecursively(id, &LogicalConditionPayload::logicalOperator,
                                                   logicalOperator);
    });
}

void ConditionEditorModel::addRule(const QString& groupId)
{
    // The flag is all that separates this from addGroup(): false adds a rule, true a group.
    m_profile.edit([&](Profile& profile) { profile.handleAdd(groupId, false); });
    m_appState.clearViewSpecificPopup();
}

void ConditionEditorModel::addGroup(const QString& groupId)
{
    m_profile.edit([&](Profile& profile) { profile.handleAdd(groupId, true); });
    m_appState.clearViewSpecificPopup();
}

void ConditionEditorModel::deleteNode(const QString& id)
{
    // The root stays: the edit leaves a tree without one as it was.
    m_profile.edit([&](Profile& profile) { profile.handleDelete(id); });
    // The deleted node can no longer be edited, so its modal goes too; it also closes when the
    // root was asked for and stayed.
    m_appState.clearViewSpecificPopup();
}

QList<SessionQueryProperty> ConditionEditorModel::propertyChoices()
{
    return {SessionQueryProperty::intention, SessionQueryProperty::project};
}

QList<MatchType> ConditionEditorModel::matchTypeChoices()
{
    return {MatchType::equal, MatchType::contains, MatchType::startsWith, MatchType::endsWith};
}

void ConditionEditorModel::setProperty(const QString& id, SessionQueryProperty property)
{
    // The two properties read the query differently, as free text or as a list of category ids, so
    // changing the property alone would leave a query of the wrong form. The updated tree is
    // therefore put back in a single edit.
    m_profile.edit([&](Profile& profile) {
        profile.mutateProfileCondition(
            updateStringConditionQueryProperty(profile.profileLogicalCondition(), id, property));
    });
}

void ConditionEditorModel::setMatchType(const QString& id, MatchType matchType)
{
    m_profile.edit([&](Profile& profile) {
        profile.handleUpdateStringRecursively(id, &StringConditionPayload::matchType, matchType);
    });
}

void ConditionEditorModel::setQuery(const QString& id, const QString& query)
{
    m_profile.edit([&](Profile& profile) {
        profile.handleUpdateStringRecursively(id, &StringConditionPayload::query, query);
    });
}

QSet<QString> ConditionEditorModel::categorySelection(const QString& query)
{
    // A set drops order and repeats: a query listing a, the default key and a again gives a and
    // the empty id. Ids are not checked against existing categories here.
    QSet<QString> ids;
    for (const QString& id : StringArraySerializer::deserialize(query))
        ids.insert(projectIdOf(id));
    return ids;
}

void ConditionEditorModel::chooseCategories(const QString& id, const QList<Project>& projects)
{
    QStringList ids;
    for (const Project& project : projects)
        ids << project.id;
    // The query is rebuilt from the chosen categories alone, so an id that is not among them, such
    // as a deleted category's, leaves the rule now.
    setQuery(id, projectIdsQuery(ids));
}

void ConditionEditorModel::openCategoryList(const QString& id)
{
    // Looked up afresh, and nothing opens when the node is gone or is a group. This copy only
    // supplies the categories chosen at the start.
    const std::optional<Condition> node = findById(id, m_profile.profile().profileLogicalCondition());
    if (!node || !node->stringCondition())
        return;
    // The list may outlive the sheet that asked for it.
    m_appState.navigateToSheet(SheetType::projectList(
        [](const Project&) {},
        [model = QPointer<ConditionEditorModel>(this), id](const QList<Project>& projects) {
            // The answer goes by id into the tree as it is by then, not into the copy read when
            // the list opened. With the model gone, the choice is dropped.
            if (model)
                model->chooseCategories(id, projects);
        },
        categorySelection(node->stringCondition()->query)));
}

} // namespace kairu
