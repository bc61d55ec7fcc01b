#pragma once

#include "app/design/types/DisplayText.h"
#include "app/settings/types/Condition.h"

#include <QObject>
#include <QSet>
#include <optional>

namespace kairu {

class AppState;
class ProjectService;
class WorkingProfile;
struct Project;

// The titles of the categories a category rule's query lists, in its order, joined by ", "; ids no category
// has any more are left out (they stay in the query). "$select_category" when nothing is left.
DisplayText generateProjectNamesFromQuery(const QString& query, const ProjectService& projectService);

// The General page's rule tree and the node editor of the sheet's modal, over the sheet's working profile.
// Every change goes through the profile's own tree edits, on the profile in place.
class ConditionEditorModel : public QObject
{
    Q_OBJECT

public:
    enum class EditorKind { none, group, rule, categoryRule };

    // What one node's row shows.
    struct Row
    {
        DisplayText title;
        std::optional<DisplayText> subtitle;
        std::optional<DisplayText> content;
        friend bool operator==(const Row&, const Row&) = default;
    };

    ConditionEditorModel(WorkingProfile& profile, AppState& appState, const ProjectService& projectService,
                         QObject* parent = nullptr);

    WorkingProfile& workingProfile() const { return m_profile; }
    const ProjectService& projectService() const { return m_projectService; }
    // Fixed when the page is made: the default profile has no name or rules to edit here.
    bool isDefault() const { return m_isDefault; }
    // The root group as a node; none for a profile without a tree.
    std::optional<Condition> root() const;
    Row row(const Condition& node) const;
    // A click on a node's row: the sheet's modal opens on it.
    void open(const Condition& node);
    void setName(const QString& name);

    // The modal's node as the working tree holds it now; none when it is gone, the modal is closed or the
    // profile has no tree.
    std::optional<Condition> modalNode() const;
    // Which editor the modal shows: none when the node is gone or changed kind.
    EditorKind editorKind() const;

    // The group editor.
    static QList<LogicalOperator> operatorChoices();
    void setOperator(const QString& id, LogicalOperator logicalOperator);
    // Each of these closes the modal.
    void addRule(const QString& groupId);
    void addGroup(const QString& groupId);
    void deleteNode(const QString& id);

    // The rule editors.
    static QList<SessionQueryProperty> propertyChoices();
    static QList<MatchType> matchTypeChoices();
    // One change: the match type and the query move with the property.
    void setProperty(const QString& id, SessionQueryProperty property);
    void setMatchType(const QString& id, MatchType matchType);
    void setQuery(const QString& id, const QString& query);
    // The ids the category list opens with, the default category's as its empty id.
    static QSet<QString> categorySelection(const QString& query);
    void chooseCategories(const QString& id, const QList<Project>& projects);
    // Opens the category list over the sheet, choosing several, with the rule's categories chosen.
    void openCategoryList(const QString& id);

Q_SIGNALS:
    // The working profile changed, or the modal's item did.
    void changed();

private:
    WorkingProfile& m_profile;
    AppState& m_appState;
    const ProjectService& m_projectService;
    bool m_isDefault;
};

} // namespace kairu
