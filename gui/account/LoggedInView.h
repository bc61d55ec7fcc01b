#pragma once

#include "app/account/Newsletter.h"
#include "app/account/types/LoginViewState.h"
#include "platform/ui/Binding.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kairu {

class AppTheme;
class DSToggle;
class PillShell;
class SettingPicker;

namespace ui {
class Animator;
class Text;
} // namespace ui

// The signed-in account page: the profile answers, the newsletter switches and the account's deletion. It
// keeps nothing: every value comes from its creator and every action goes back to it.
class LoggedInView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int blockSpacing = 40;
    static constexpr int blockPadding = 24;
    static constexpr int newsletterRowSpacing = 24;

    // What changes while the page is shown.
    struct State
    {
        QList<Newsletter> newsletters;
        bool newsletterLoading = false;
        bool showDeleteAccountPrompt = false;
        bool deleteAccountButtonEnabled = true;
    };

    struct Props
    {
        LoggedInViewState state{};
        ui::Binding<QString> deletePromptField{};
        std::function<void()> onDeleteButtonAccountTapped{};
        std::function<void(const QString& token, bool subscribe)> onToggleNewsletter{};
        ui::Binding<QString> professionBinding{};
        ui::Binding<QString> ageGroupBinding{};
        QStringList professionChoices{};
        QStringList ageGroupChoices{};
    };

    LoggedInView(ui::Animator& animator, const AppTheme& theme, Props props, const State& state,
                 QWidget* parent = nullptr);

    // Shows `state`; the bound texts are read again too.
    void apply(const State& state);

    SettingPicker* professionPicker() const { return m_profession; }
    SettingPicker* ageGroupPicker() const { return m_ageGroup; }
    // Absent while there is no newsletter.
    PillShell* newsletterCard() const { return m_card; }
    QList<DSToggle*> newsletterToggles() const { return m_toggles; }
    QList<ui::Text*> newsletterLabels() const { return m_labels; }
    // Absent while the prompt is hidden.
    ui::Text* deletePrompt() const { return m_prompt; }
    QLineEdit* deleteField() const { return m_deleteField; }
    QPushButton* deleteButton() const { return m_deleteButton; }

private:
    void buildNewsletterCard();
    void buildDeletePrompt();

    ui::Animator& m_animator;
    const AppTheme& m_theme;
    Props m_props;
    State m_state;
    QVBoxLayout* m_column;
    QVBoxLayout* m_deleteBlock;
    SettingPicker* m_profession;
    SettingPicker* m_ageGroup;
    PillShell* m_card = nullptr;
    QList<DSToggle*> m_toggles;
    QList<ui::Text*> m_labels;
    ui::Text* m_prompt = nullptr;
    QLineEdit* m_deleteField = nullptr;
    QPushButton* m_deleteButton;
};

} // namespace kairu
