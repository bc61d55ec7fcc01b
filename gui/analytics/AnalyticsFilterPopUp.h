#pragma once

#include "app/analytics/AnalyticsFilterPopUpModel.h"
#include "app/model/project/Project.h"

#include <QList>
#include <QWidget>
#include <limits>

class QScrollArea;
class QVBoxLayout;

namespace kairu {

class AnalyticsMenu;
class AppState;
class AppTheme;
class DSButton;
class ProjectService;
class SecondaryButton;
class SettingCheckmark;
class SettingGroup;

namespace ui {
class Animator;
}

// The filter panel of the analytics screens, shown in the main window's pop-up: sessions with notes only,
// the kinds of session, and the categories (active ones with the break category last, then archived ones)
// to count. Each row writes into the analytics menu at once; "$done" only closes the panel. Everything it
// shows is read from the menu and the category service, and follows their changes, made here or elsewhere.
class AnalyticsFilterPopUp : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxHeight = 520;
    static constexpr int maxWidth = 380;
    static constexpr int groupSpacing = 40;
    static constexpr int padding = 24;
    static constexpr int buttonSpacing = 4;
    static constexpr qreal dotSide = 8;
    static constexpr double dotLightening = 0.15;
    // Category rows made with the panel, more than it shows at once; the others follow, this many a turn
    // of the event loop, so opening a long list never holds the screen up.
    static constexpr qsizetype firstRows = 30;
    static constexpr qsizetype rowsPerTurn = 10;

    // One category's row and the id it filters.
    struct CategoryRow
    {
        QString id;
        SettingCheckmark* row = nullptr;
    };

    // Everything given outlives the panel.
    AnalyticsFilterPopUp(ui::Animator& animator, const AppTheme& theme, AnalyticsMenu& analyticsMenu,
                         AppState& appState, ProjectService& projectService, QWidget* parent = nullptr);
    ~AnalyticsFilterPopUp() override;

    // One category group: `projects` by their order, then `lastItem`, each row showing and hiding its id.
    // The rows made are added to `rows` when given. Only the first `budget` rows are made now; the others are
    // left, in order, in `later`.
    SettingGroup* projectsRenderer(const QString& title, const QList<Project>& projects,
                                   const QList<Project>& lastItem, QList<CategoryRow>* rows = nullptr,
                                   QList<Project>* later = nullptr,
                                   qsizetype budget = std::numeric_limits<qsizetype>::max());

    QScrollArea* scrollArea() const { return m_scrollArea; }
    SettingCheckmark* notesRow() const { return m_notesRow; }
    // In the order of `AnalyticsFilterPopUpModel::taskTypeRows`.
    const QList<SettingCheckmark*>& taskTypeRows() const { return m_taskTypeRows; }
    SettingGroup* activeGroup() const { return m_activeGroup; }
    SettingGroup* archivedGroup() const { return m_archivedGroup; }
    const QList<CategoryRow>& activeRows() const { return m_activeRows; }
    const QList<CategoryRow>& archivedRows() const { return m_archivedRows; }
    SecondaryButton* showOrHideAllButton() const { return m_showOrHideAllButton; }
    // The localisation key the button shows.
    const QString& showOrHideAllKey() const { return m_showOrHideAllKey; }
    DSButton* doneButton() const { return m_doneButton; }

    QSize sizeHint() const override;

private:
    SettingCheckmark* categoryRow(const Project& project);
    void buildCategoryGroups();
    void appendLaterRows(int generation);
    void scheduleCategoryGroups();
    void showTicks();
    void showCategoryTicks();
    void showOrHideAllButtonText();

    ui::Animator& m_animator;
    const AppTheme& m_theme;
    AnalyticsFilterPopUpModel m_model;
    QScrollArea* m_scrollArea;
    QWidget* m_content;
    QVBoxLayout* m_groups;
    QVBoxLayout* m_buttons;
    SettingCheckmark* m_notesRow = nullptr;
    QList<SettingCheckmark*> m_taskTypeRows;
    SettingGroup* m_activeGroup = nullptr;
    SettingGroup* m_archivedGroup = nullptr;
    QList<CategoryRow> m_activeRows;
    QList<CategoryRow> m_archivedRows;
    SecondaryButton* m_showOrHideAllButton = nullptr;
    QString m_showOrHideAllKey;
    DSButton* m_doneButton;
    bool m_groupsScheduled = false;
    // Rows still to come, and the build they belong to: a new build drops what an older one left.
    QList<Project> m_activeLater;
    QList<Project> m_archivedLater;
    int m_generation = 0;
};

} // namespace kairu
