#pragma once

#include "app/preferences/types/SettingProfileDetailMenu.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

namespace kairu {

class ConditionEditorModel;
class DSPicker;
class FormSheetNavigationWrapper;
class MainWindowObserver;
class OverlayPresenter;
class ProfileEditorModel;
class ToastHost;
class ViewContext;
struct Profile;

// The sheet in which one profile is edited on a working copy: its menu of pages over the chrome's Save,
// delete and close, the node editor as a modal layer, and its own toast card. While it is on screen it
// guards leaving it, so a main-window menu switch with unsaved edits asks first.
class SettingProfileDetailView : public QWidget
{
    Q_OBJECT

public:
    // `context` and `mainWindowObserver` outlive the sheet.
    SettingProfileDetailView(const ViewContext& context, const MainWindowObserver& mainWindowObserver,
                             const Profile& profile, std::optional<SettingProfileDetailMenu> initialMenu,
                             QWidget* parent = nullptr);
    ~SettingProfileDetailView() override;

    ProfileEditorModel& model() const { return *m_model; }
    SettingProfileDetailMenu selectedMenu() const { return m_selectedMenu; }
    void selectMenu(SettingProfileDetailMenu menu);

    FormSheetNavigationWrapper* wrapper() const { return m_wrapper; }
    DSPicker* menuPicker() const { return m_menu; }
    // The page shown; none for a page without content.
    QWidget* page() const { return m_page; }
    // None on the default profile.
    QWidget* deleteButton() const { return m_delete; }
    ToastHost* toasts() const { return m_toasts; }
    OverlayPresenter* nodeModal() const { return m_nodeModal; }
    // The confirmation on screen, if any.
    QMessageBox* alertBox() const { return m_alertBox; }

    void handleSubmit();
    // The close control: leaves at once without changes, asks with them.
    void handleClose();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildDeleteButton();
    QWidget* buildPage(SettingProfileDetailMenu menu);
    void refreshChrome();
    void followAlert();
    void installGuard();
    void resetGuard();

    const ViewContext& m_context;
    std::unique_ptr<ProfileEditorModel> m_model;
    std::unique_ptr<ConditionEditorModel> m_conditions;
    SettingProfileDetailMenu m_selectedMenu;
    FormSheetNavigationWrapper* m_wrapper = nullptr;
    DSPicker* m_menu = nullptr;
    QWidget* m_pageHolder = nullptr;
    QWidget* m_page = nullptr;
    QWidget* m_delete = nullptr;
    ToastHost* m_toasts = nullptr;
    OverlayPresenter* m_nodeModal = nullptr;
    QPointer<QMessageBox> m_alertBox;
    bool m_guardInstalled = false;
};

} // namespace kairu
