/*
 * Turns a sheet request into a widget: the constructor builds the content for the request's kind,
 * then adds Escape and the close button where the kind calls for them. Both call dismissSheet(),
 * which passes the close on to the shared AppState instead of closing this widget itself. Geometry
 * is done by hand: sizeHint() derives the size from the sheet's frame, and resizeEvent() places
 * the content and the button.
 */
#include "gui/main/SheetRenderer.h"

#include "app/design/Palette.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/FormSheetNavigationWrapper.h"
#include "gui/design/XButton.h"
#include "gui/main/AnalyticsDatePickerView.h"
#include "gui/main/MainModalView.h"
#include "gui/main/WhatsNewView.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Focus.h"
#include "platform/ui/ShortcutRouter.h"
#include "platform/ui/Theme.h"

#include <QPaintEvent>
#include <QPainter>

namespace kairu {

SheetRenderer::SheetRenderer(const SheetEnvironment& environment, SheetType type, SheetSlot slot,
                             QWidget* parent)
    : QWidget(parent), m_environment(environment), m_type(std::move(type)), m_slot(slot)
{
    // Built first because sizeHint() and resizeEvent() use m_content without a null check.
    m_content = buildItem();
    m_content->setParent(this);
    ui::markPresentedContent(m_content);
    if (closesOnEscape(m_type)) {
        const AppState& appState = m_environment.context.services().appState;
        m_escape =
            addEscapeButton(this, appState, [this] { dismissSheet(); },
                            {KSDisableVariant::inputIsFocused(), KSDisableVariant::overlayViewIsShown()});
    }
    if (isRenderXButton(m_type)) {
        m_closeButton = new XButton(m_environment.animator, {.action = [this] { dismissSheet(); }}, this);
        ui::simulateTabKeyOnAppear(m_closeButton);
    }
}

// Maps the kind to its content. The payload pointer is dereferenced unchecked, so each case must
// ask for the payload type that belongs to its kind.
QWidget* SheetRenderer::buildItem()
{
    const ViewContext& context = m_environment.context;
    const ViewBuilders& builders = context.builders();
    AppState& appState = context.services().appState;
    using K = SheetType::Kind;
    switch (m_type.kind()) {
    case K::addSessionManually:
        return builders.addSessionForm.build(context, this, *m_type.payload<SheetType::AddSessionManually>());
    case K::addCalendar:
        return builders.addCalendarEvent.build(context, this, *m_type.payload<SheetType::AddCalendar>());
    case K::editCalendar:
        return builders.editCalendarEvent.build(context, this, *m_type.payload<SheetType::EditCalendar>());
    case K::editSession:
        return builders.editSessionForm.build(context, this, *m_type.payload<SheetType::EditSession>());
    case K::temporaryPopUp: {
        // The closures take copies, so they do not depend on this renderer's members. AppState is
        // held through a QPointer, and a write after it is gone does nothing.
        const SheetType type = m_type;
        const SheetSlot slot = m_slot;
        return new MainModalView(
            context, {[type] { return readModalBinding(type); },
                      [state = QPointer<AppState>(&appState), slot](std::optional<MainModalType> value) {
                          if (state)
                              writeModalBinding(*state, slot, value);
                      }});
    }
    case K::projectList: {
        // A copy, so the click handlers can be filled in while m_type stays as requested.
        // projectListOnMultiClick() gets the list with its action already set.
        SheetType::ProjectList list = *m_type.payload<SheetType::ProjectList>();
        list.action = projectListOnClick(appState, list);
        list.multiAction = projectListOnMultiClick(appState, list);
        return builders.projectList.build(context, this, list);
    }
    case K::profileDetail:
        return builders.profileDetail.build(context, this, *m_type.payload<SheetType::ProfileDetail>());
    case K::whatsNew:
        return new WhatsNewView(m_environment.animator, context.services().appTheme, changelogUrl());
    case K::analyticsDatePicker:
        return new AnalyticsDatePickerView(
            m_environment.animator, [menu = &m_environment.analyticsMenu,
                                     state = QPointer<AppState>(&appState)](AnalyticsPresetDate preset) {
                if (state)
                    chooseAnalyticsPeriod(*menu, *state, preset);
            });
    }
    // A kind without a case above gets an empty widget, so m_content is still set.
    return new QWidget;
}

void SheetRenderer::dismissSheet()
{
    m_environment.context.services().appState.dismissSheet();
}

QSize SheetRenderer::sizeHint() const
{
    // The frame decides how much is fixed. With fittedToWidth, a frame width of 400 and content
    // that needs 250 points of height at that width give 400 by 250; fitted leaves both dimensions
    // to the content.
    const SheetFrame frame = sheetFrame(m_type);
    switch (frame.sizing) {
    case SheetSizing::formSheet:
    case SheetSizing::baseSheet:
        return QSize(frame.width, frame.height);
    case SheetSizing::fittedToWidth:
        return QSize(frame.width, m_content->hasHeightForWidth() ? m_content->heightForWidth(frame.width)
                                                                 : m_content->sizeHint().height());
    case SheetSizing::fitted:
        break;
    }
    return m_content->sizeHint();
}

void SheetRenderer::paintEvent(QPaintEvent* event)
{
    QPainter(this).fillRect(event->rect(), ui::color(DSCard(), this));
}

void SheetRenderer::resizeEvent(QResizeEvent*)
{
    m_content->setGeometry(rect());
    if (m_closeButton) {
        const QSize button = m_closeButton->sizeHint();
        // Counted back from the right edge: in a 600-point sheet a 32-point button starts at 600 -
        // 24 - 32 = 544.
        m_closeButton->setGeometry(width() - closeButtonInset - button.width(), closeButtonInset,
                                   button.width(), button.height());
        // The content covers the whole sheet, so the button has to be above it to be seen and
        // clicked.
        m_closeButton->raise();
    }
}

} // namespace kairu
