#pragma once

#include "app/main/types/MainModalType.h"
#include "gui/design/ModalPresenter.h"

#include <QWidget>
#include <optional>

namespace kairu {

class ViewContext;

namespace ui {
class Animator;
}

using MainModalBinding = ModalBinding<std::optional<MainModalType>>;

// The content of a small modal of the main window, built from the modal the binding holds when the view is
// made: the pickers, the background-sound list (300 by 400 with 32 points around it, on the background
// colour), the analytics filter or the quick settings, through the builder table. Nothing when the binding
// holds nothing. The same view shows over the window and inside a sheet.
class MainModalView : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize soundListSize{300, 400};
    static constexpr int soundListPadding = 32;

    // The context outlives the view.
    MainModalView(const ViewContext& context, MainModalBinding modalType, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* build(const ViewContext& context, const MainModalType& modal, const MainModalBinding& binding);

    QWidget* m_content = nullptr;
};

// Presents `item` over `presenting` as a modal from the bottom edge, at most 380 points wide, with a
// MainModalView built over the whole binding. Cancelling runs the modal's own onCancel when it has one, else
// clears the binding. Call update() on the presenter when the bound value changes.
ModalItemPresenter<MainModalType>* mainModal(ui::Animator& animator, const ViewContext& context,
                                             QWidget* presenting, MainModalBinding item);

// mainModal() bound to the app state's `mainModalType`, following its changes: what the root view attaches.
ModalItemPresenter<MainModalType>* attachMainModal(ui::Animator& animator, const ViewContext& context,
                                                   QWidget* presenting);

} // namespace kairu
