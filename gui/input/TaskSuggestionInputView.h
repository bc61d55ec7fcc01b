#pragma once

#include "gui/input/SuggestionPresenter.h"
#include "gui/shell/ViewBuilderArgs.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/NonActivatingPopover.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace kairu {

class AppState;
class NativeTextField;
class SuggestionsView;
class TaskSuggestionInput;
class ViewContext;
class XButton;

// The intention field: one line in a rounded, outlined box, with a clear button at its trailing end while
// it is edited and holds text, and the list of what the current intent suggests (past intentions,
// categories, lengths) in a popover under it or laid over the screen below it. Its logic is the
// TaskSuggestionInput made here; the owner's text and editing flag mirror it both ways. Escape (unless one of
// the owner's conditions holds) ends editing and Ctrl+I starts it when no text input is being edited, each
// one turn after the key. Editing and the keyboard focus follow each other. While the debug flag
// `showIntention` is off nothing of it exists, not even its keys. Removed while being edited, it gives the
// in-app shortcuts back.
class TaskSuggestionInputView : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal fontSize = 14;
    static constexpr qreal activeTrailingPadding = 32; // room for the clear button
    static constexpr qreal clearButtonRadius = 20;
    static constexpr qreal clearButtonInset = 8; // from the trailing edge
    static constexpr int popoverWidth = SuggestionPresenter::popoverWidth;
    static constexpr int overlayDrop = SuggestionPresenter::overlayDrop;
    static constexpr int overlayZ = SuggestionPresenter::overlayZ;
    static constexpr double overlayShadowOpacity = SuggestionPresenter::overlayShadowOpacity;
    static constexpr qreal overlayShadowRadius = SuggestionPresenter::overlayShadowRadius;

    // The context outlives the view.
    TaskSuggestionInputView(const ViewContext& context, TaskSuggestionInputArgs args,
                            QWidget* parent = nullptr);
    ~TaskSuggestionInputView() override;

    // Null while `showIntention` is off.
    TaskSuggestionInput* input() const { return m_input; }
    NativeTextField* field() const { return m_field; }
    XButton* clearButton() const { return m_clear; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* focusButton() const { return m_focus; }
    // The list of the current intent; null when it shows none.
    SuggestionsView* suggestions() const { return m_suggestions; }
    // The popover, once first shown.
    ui::NonActivatingPopover* popover() const { return m_presenter ? m_presenter->popover() : nullptr; }
    // The overlay panel, once first shown.
    QWidget* overlay() const { return m_presenter ? m_presenter->overlay() : nullptr; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void followFlag();
    void build();
    void tearDown();
    void sync();
    void syncActiveStateWithInputField(bool isActive);
    void setActiveNextTurn(bool isActive);
    void rebuildSuggestions();
    void refresh();
    void refreshPresentation();
    void placeClearButton();

    const ViewContext& m_context;
    AppState& m_appState;
    TaskSuggestionInputArgs m_args;

    TaskSuggestionInput* m_input = nullptr;
    NativeTextField* m_field = nullptr;
    XButton* m_clear = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_focus = nullptr;
    QPointer<QWidget> m_suggestionHost; // in the popover or the overlay once either is made
    SuggestionsView* m_suggestions = nullptr;
    QPointer<SuggestionPresenter> m_presenter;
    QPointer<QLineEdit> m_tfInstance;
    Cancellable m_pendingActive;
};

} // namespace kairu
