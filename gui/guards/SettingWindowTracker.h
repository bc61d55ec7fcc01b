#pragma once

#include "app/guards/SettingWindowTrackerModel.h"

#include <QListWidget>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QLineEdit;

namespace kairu {

class AppState;
class AppTheme;
class NativeTextField;
class ProjectTagItem;
class Scheduler;
class SettingAnyItem;
class SettingButton;
class SettingToggle;
class TaskSuggestionInputView;
class ViewContext;

namespace ui {
class Animator;
}

// The list of window-tracker rules: several rows selected at once, dragged rows moved to where they are
// dropped, Delete removing the selection. The rules themselves stay with the model.
class WindowTrackerRuleList final : public QListWidget
{
    Q_OBJECT

public:
    explicit WindowTrackerRuleList(SettingWindowTrackerModel& model, QWidget* parent = nullptr);

Q_SIGNALS:
    // The pointer let go of the list.
    void released();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    SettingWindowTrackerModel& m_model;
};

// The window tracker's settings page, framing itself: the switch, why the window list cannot be read when it
// cannot, the composer of a new rule (keyword, category, intention, the add button and Ctrl+Return) and the
// ordered rules, first tried first.
class SettingWindowTracker final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int verticalPadding = 48;
    static constexpr int horizontalPadding = 24;

    struct Services
    {
        ui::Animator& animator;
        const AppTheme& appTheme;
        Scheduler& scheduler;
        AppState& appState;
        // Why the desktop's window list cannot be read; empty when it can.
        std::function<QString()> unavailableReason;
    };

    SettingWindowTracker(const ViewContext& context, Services services,
                         std::unique_ptr<SettingWindowTrackerModel> model, QWidget* parent = nullptr);
    ~SettingWindowTracker() override;

    SettingWindowTrackerModel& model() const { return *m_model; }
    SettingToggle* enableToggle() const { return m_toggle; }
    SettingAnyItem* unavailableRow() const { return m_unavailable; }
    QLineEdit* keywordField() const;
    SettingAnyItem* categoryRow() const { return m_categoryRow; }
    TaskSuggestionInputView* intentionInput() const { return m_intentionInput; }
    SettingButton* addButton() const { return m_add; }
    WindowTrackerRuleList* list() const { return m_list; }
    // The row of the rule at `row`, and its remove button.
    SettingAnyItem* ruleRow(int row) const;
    QWidget* removeButton(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildComposer(const ViewContext& context);
    SettingAnyItem* makeRuleRow(const WindowTrackerCombination& rule, bool selected);
    void refresh();
    void openCategoryList();
    void focusKeyword();

    Services m_services;
    std::unique_ptr<SettingWindowTrackerModel> m_model;
    SettingToggle* m_toggle = nullptr;
    SettingAnyItem* m_unavailable = nullptr;
    NativeTextField* m_keyword = nullptr;
    QPointer<QLineEdit> m_keywordInstance;
    SettingAnyItem* m_categoryRow = nullptr;
    ProjectTagItem* m_categoryTag = nullptr;
    TaskSuggestionInputView* m_intentionInput = nullptr;
    bool m_isIntentionActive = false;
    SettingButton* m_add = nullptr;
    WindowTrackerRuleList* m_list = nullptr;
    bool m_refreshing = false;
    // What the rows show now, and the appearance they chose their colours for.
    QList<WindowTrackerCombination> m_shownRules;
    QSet<QString> m_shownSelection;
    bool m_rowsDark = false;
    // The selection changed while the pointer was down; the rows show it once it lets go.
    bool m_rowsStale = false;
};

} // namespace kairu
