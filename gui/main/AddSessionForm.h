#pragma once

#include "app/main/AddSessionFormModel.h"
#include "platform/time/Scheduler.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class QMessageBox;

namespace kairu {

class ActivityIndicator;
class AutoUpdatedNearestSessionTaskFormItem;
class DSPicker;
class DSToggle;
class DurationFormEditor;
class FormSheetNavigationWrapper;
class ModalFlagPresenter;
class OverlayView;
class SessionFormCategoryLabel;
class TextArea;
class ToastHost;
class ViewContext;
class WarningMessage;

// The sheet that adds a past session or break by hand, or corrects or deletes a stored one: the form-sheet
// chrome around the kind, mood, category, intention, duration, closest-session and notes rows and the warning
// line under them, the category list over it, its own toasts and alerts. Saving, deleting and the leave guard
// are the model's; a refused change keeps the sheet open with everything typed. Closing ends this sheet only.
class AddSessionForm : public QWidget
{
    Q_OBJECT

public:
    // Breaks are recorded with the kind picker's "Rest"; focus sessions with "Session".
    using AddVariant = AddSessionFormModel::AddVariant;

    AddSessionForm(const ViewContext& context, const QString& editedId, AddSessionFormType type,
                   std::optional<SessionTaskStruct> initialData,
                   std::optional<AddSessionFormSource> formSource, const Project& initialSelectedProject,
                   QWidget* parent = nullptr);
    ~AddSessionForm() override;

    AddSessionFormModel& model() const { return *m_model; }

    // The primary action and Ctrl+Return.
    void handleSubmit();
    // The close button and Escape: asks the leave guard.
    void dismissThisScreen();
    // Shows the model's values again, after a change made other than through the rows.
    void refresh();

    FormSheetNavigationWrapper* wrapper() const { return m_wrapper; }
    ActivityIndicator* spinner() const { return m_spinner; }
    QWidget* kindRow() const { return m_kindRow; }
    DSPicker* kindPicker() const { return m_kindPicker; }
    QWidget* moodRow() const { return m_moodRow; }
    QWidget* categoryRow() const { return m_categoryRow; }
    SessionFormCategoryLabel* categoryLabel() const { return m_categoryLabel; }
    QWidget* intentionRow() const { return m_intentionRow; }
    QWidget* intentionInput() const { return m_intention; }
    DurationFormEditor* durationEditor() const { return m_duration; }
    AutoUpdatedNearestSessionTaskFormItem* nearestRow() const { return m_nearest; }
    TextArea* notes() const { return m_notes; }
    // The warning under the rows; none while nothing is wrong.
    WarningMessage* footerWarning() const { return m_footerWarning; }
    DSToggle* createMoreToggle() const { return m_createMore; }
    QWidget* deleteButton() const { return m_delete; }
    QMessageBox* alertBox() const;
    OverlayView* categoryOverlay() const;
    ToastHost* toastHost() const { return m_toasts; }

private:
    QWidget* buildEditView();
    QWidget* buildRows(QWidget* parent);
    QWidget* buildSecondaryAction();
    void buildCategoryList();
    void refreshFooter();
    void showAlert();
    void chooseCategory(const Project& project);
    void closeCategoryList();
    void closeSheet();

    const ViewContext& m_context;
    std::unique_ptr<AddSessionFormModel> m_model;
    FormSheetNavigationWrapper* m_wrapper = nullptr;
    QWidget* m_loading = nullptr;
    ActivityIndicator* m_spinner = nullptr;
    QWidget* m_page = nullptr;
    QWidget* m_kindRow = nullptr;
    DSPicker* m_kindPicker = nullptr;
    QWidget* m_moodRow = nullptr;
    QWidget* m_mood = nullptr;
    QWidget* m_categoryRow = nullptr;
    SessionFormCategoryLabel* m_categoryLabel = nullptr;
    QWidget* m_intentionRow = nullptr;
    QWidget* m_intention = nullptr;
    DurationFormEditor* m_duration = nullptr;
    AutoUpdatedNearestSessionTaskFormItem* m_nearest = nullptr;
    TextArea* m_notes = nullptr;
    QWidget* m_footer = nullptr;
    WarningMessage* m_footerWarning = nullptr;
    std::optional<SessionFormFooter> m_shownFooter;
    DSToggle* m_createMore = nullptr;
    QWidget* m_delete = nullptr;
    ModalFlagPresenter* m_categoryList = nullptr;
    ToastHost* m_toasts = nullptr;
    QPointer<QMessageBox> m_alertBox;
    Cancellable m_focusIntention;
};

} // namespace kairu
