/*
 * Turns the modal held by a binding into a widget and connects that to the app state. The view
 * reads the binding once, in its constructor, picks a builder by the modal's kind and stretches
 * the result over itself. The free functions supply the other half: one hands a presenter a
 * factory for such views, the other binds that presenter to the app state and forwards its change
 * signal.
 */
#include "gui/main/MainModalView.h"

#include "app/design/Palette.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/ColorFill.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"

namespace kairu {

namespace {

// The background-sound list in its fixed frame, padded, on the app's background.
class SoundListFrame final : public ColorFill
{
public:
    explicit SoundListFrame(QWidget* list) : ColorFill(DSBackground()), m_list(list)
    {
        m_list->setParent(this);
        m_list->setGeometry(QRect(QPoint(MainModalView::soundListPadding, MainModalView::soundListPadding),
                                  MainModalView::soundListSize));
        // 300 + 64 by 400 + 64 gives 364 by 464. Being fixed, the frame keeps that size even when
        // the view's resizeEvent() hands it a larger rectangle.
        setFixedSize(sizeHint());
    }

    QSize sizeHint() const override
    {
        const int padding = 2 * MainModalView::soundListPadding;
        return MainModalView::soundListSize + QSize(padding, padding);
    }

private:
    QWidget* m_list;
};

} // namespace

MainModalView::MainModalView(const ViewContext& context, MainModalBinding modalType, QWidget* parent)
    : QWidget(parent)
{
    if (const std::optional<MainModalType> modal = modalType.get()) {
        m_content = build(context, *modal, modalType);
        // Adopts the sound-list frame and the fallback widget, which are created without a parent;
        // a widget already parented here is unaffected.
        m_content->setParent(this);
    }
}

QWidget* MainModalView::build(const ViewContext& context, const MainModalType& modal,
                              const MainModalBinding& binding)
{
    const ViewBuilders& builders = context.builders();
    using K = MainModalType::Kind;
    // The kind decides which parameters are dereferenced, so a modal must carry those its case
    // reads.
    switch (modal.kind()) {
    case K::ShowWorkingDatePicker:
        return builders.startDatePicker.build(context, this, *modal.startDatePickerParams(), binding);
    case K::ShowDatePicker:
        return builders.datePicker.build(context, this, *modal.datePickerParams());
    case K::ShowDurationiOS:
        return builders.durationPicker.build(context, this, *modal.durationParams());
    case K::ChangeBackgroundSoundSource:
        return new SoundListFrame(
            builders.backgroundSoundList.build(context, nullptr, *modal.backgroundNoise()));
    case K::AnalyticsFilter:
        return builders.analyticsFilter.build(context, this);
    case K::ShowWorkingViewQuickSetting:
        // The callback holds a QPointer, so calling it after the app state is destroyed does
        // nothing.
        return builders.workingViewQuickSetting.build(
            context, this, [state = QPointer<AppState>(&context.services().appState)] {
                if (state)
                    state->clearMainPopUp();
            });
    }
    // Reached for a kind without a case above; the constructor uses the result at once, so it must
    // not be null.
    return new QWidget;
}

QSize MainModalView::sizeHint() const
{
    return m_content ? m_content->sizeHint() : QSize(0, 0);
}

void MainModalView::resizeEvent(QResizeEvent*)
{
    if (m_content)
        m_content->setGeometry(rect());
}

ModalItemPresenter<MainModalType>* mainModal(ui::Animator& animator, const ViewContext& context,
                                             QWidget* presenting, MainModalBinding item)
{
    // The factory ignores the modal it is given and lets the view read the binding afresh. It
    // keeps a reference to the context, which must outlive the presenter.
    return modal<MainModalType>(
        animator, context.services().appState, presenting, item,
        [&context, item](const MainModalType&) { return std::make_unique<MainModalView>(context, item); });
}

ModalItemPresenter<MainModalType>* attachMainModal(ui::Animator& animator, const ViewContext& context,
                                                   QWidget* presenting)
{
    AppState& appState = context.services().appState;
    auto* presenter =
        mainModal(animator, context, presenting,
                  {[&appState] { return appState.mainModalType(); },
                   [&appState](std::optional<MainModalType> value) { appState.setMainModalType(value); }});
    // With the presenter as receiver, the connection ends when the presenter is destroyed.
    QObject::connect(&appState, &AppState::mainModalTypeChanged, presenter,
                     [presenter] { presenter->update(); });
    return presenter;
}

} // namespace kairu
