#pragma once

#include "app/model/project/Project.h"
#include "app/preferences/EditProjectRules.h"
#include "app/preferences/ProjectListIntent.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLineEdit;

namespace kairu {

class AppState;
class AppTheme;
class ColorSwatchView;
class EventDispatchable;
class Instrumentable;
class SessionTaskQueryServiceable;
class ToastManagable;

namespace ui {
class Animator;
}

// What the category editor works with; every service outlives the editor.
struct EditProjectServices
{
    EventDispatchable& eventControllerRepository;         // commits a deletion
    SessionTaskQueryServiceable& sessionTaskQueryService; // counts the category's sessions
    Instrumentable& instr;
    ToastManagable& toastQueue; // the main window's
    AppState& appState;         // shortcuts pause while the name is typed
    const AppTheme& theme;
    ui::Animator& animator;
};

// The form that creates a category or changes one: its name and colour; for an existing category also its
// identifier for the URL scheme, archiving and, once archived, deleting it with its sessions. Saving and
// archiving are handed back to the list, which commits them and closes the form; a deletion is committed
// here. Its state starts from the category handed in, at every opening.
class EditProject : public QWidget
{
    Q_OBJECT

public:
    static constexpr int padding = 24;
    static constexpr int sectionSpacing = 24;
    static constexpr int swatchSpacing = 3;
    static constexpr int nameFieldRadius = 32;

    struct Props
    {
        ProjectListIntent intent = ProjectListIntent::Add;
        Project originalProject{};
        std::function<void(const Project&)> onSaveClick{};
        std::function<void()> onCancel{};
        std::function<void(const Project&)> onArchive{};
        std::function<void()> closePopup{};
    };

    EditProject(EditProjectServices services, Props props, QWidget* parent = nullptr);
    ~EditProject() override;

    const EditProjectState& state() const { return m_state; }
    QLineEdit* nameField() const { return m_nameField; }
    // The swatches, basic row first, then the grid column by column.
    const QList<ColorSwatchView*>& swatches() const { return m_swatches; }
    // The alert on screen, if any.
    QMessageBox* alertBox() const { return m_alertBox; }
    // The named control, or none while this mode does not show it: "save", "archive", "delete", "close",
    // "copy", "link".
    QWidget* control(const QString& name) const;

private:
    QWidget* buildHeader();
    QWidget* buildNameSection();
    QWidget* buildPalette();
    QWidget* buildIdentifier();
    QWidget* buildActions();
    void choose(const ColorHash& color);
    void showMarks();
    void save();
    void archive();
    void copyIdentifier();
    void askToDelete();
    void confirmDelete();
    void showAlert();

    EditProjectServices m_services;
    Props m_props;
    EditProjectState m_state;
    QLineEdit* m_nameField = nullptr;
    QList<ColorSwatchView*> m_swatches;
    QList<ColorSwatch> m_swatchColors; // beside `m_swatches`
    QHash<QString, QWidget*> m_controls;
    QPointer<QMessageBox> m_alertBox;
};

} // namespace kairu
