/*
 * Owns one notes model for the pane's lifetime and swaps the widgets shown over it. A change of
 * the working pane's choice makes followContent work out the wanted content and rebuild only if it
 * differs; the model stays through such swaps. Show and hide events start and stop the model's
 * mirroring, and leaving the screen also sends the notes. Destruction without a hide first stops
 * the model and sends nothing.
 */
#include "gui/todo/ScratchpadViewBody.h"

#include "app/design/Palette.h"
#include "app/growth/types/FeatureFlagManagable.h"
#include "app/settings/appstate/AppState.h"
#include "app/todo/ScratchpadViewModel.h"
#include "gui/main/iOSMenuSelector.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "gui/shell/ViewServices.h"
#include "gui/todo/ScratchpadPanel.h"
#include "platform/ui/Theme.h"

#include <QHideEvent>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>
#include <utility>

namespace kairu {

ScratchpadViewBody::ScratchpadViewBody(const ViewContext& context, ActivityMenu& workingMenu,
                                       bool isDoublePaneMode, QWidget* parent)
    : QWidget(parent), m_context(context), m_workingMenu(workingMenu), m_isDoublePaneMode(isDoublePaneMode),
      m_model(new ScratchpadViewModel(context.services().sessionMachine,
                                      context.services().sessionTimerService, context.clock(),
                                      context.scheduler(), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    connect(&context.services().appState, &AppState::doublePaneWorkingChanged, this,
            &ScratchpadViewBody::followContent);
    followContent();
}

ScratchpadViewBody::~ScratchpadViewBody()
{
    // Gone without leaving the screen first (its window is being torn down): stop mirroring, send nothing
    // into an engine whose listeners may be half destroyed.
    m_model->clean();
    // The content binds to the model, which was made first and would otherwise go first.
    delete m_shown;
}

bool ScratchpadViewBody::isTodoEnabled() const
{
    return m_context.services().featureFlagManager.isTodoEnabled();
}

ScratchpadPanel* ScratchpadViewBody::panel() const
{
    return m_panel;
}

void ScratchpadViewBody::followContent()
{
    const ScratchpadContent content = scratchpadContent(isTodoEnabled(), m_isDoublePaneMode,
                                                        m_context.services().appState.doublePaneWorking());
    // A default-made m_content could equal the first one worked out, so m_built makes sure the
    // first build happens.
    if (m_built && content == m_content)
        return;
    m_built = true;
    m_content = content;
    if (m_shown) {
        // The change may come from a click inside the old content.
        m_shown->hide();
        m_shown->deleteLater();
    }
    m_shown = buildContent();
    layout()->addWidget(m_shown);
}

QWidget* ScratchpadViewBody::buildContent()
{
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // An outgoing panel lives on until its deferred deletion, so the pointer is cleared here;
    // otherwise panel() would still return it when the calendar or nothing takes its place.
    m_panel = nullptr;
    switch (m_content.pane) {
    case ScratchpadContent::Pane::panel:
        m_panel = new ScratchpadPanel(m_context, *m_model, content);
        column->addWidget(m_panel, 1);
        break;
    case ScratchpadContent::Pane::calendar:
        column->addWidget(m_context.builders().tempCalDay.build(m_context, content, m_isDoublePaneMode), 1);
        break;
    case ScratchpadContent::Pane::none:
        // The stack keeps what it holds at the bottom.
        column->addStretch(1);
        break;
    }
    // Added last and without stretch, so the menu sits below the pane or the empty space.
    if (const auto& selector = m_content.selector) {
        column->addWidget(new iOSMenuSelector(m_context.animator(), m_context.services().appState,
                                              m_workingMenu, selector->variant, selector->isDoublePaneMode,
                                              content));
    }
    return content;
}

void ScratchpadViewBody::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ui::color(DSCard(), this));
}

void ScratchpadViewBody::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as when the window is minimised or restored;
    // the mirroring runs on through them.
    if (event->spontaneous())
        return;
    m_onScreen = true;
    m_model->setup();
}

void ScratchpadViewBody::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The flag is read and cleared in one step, so each counted showing is ended once and a hide
    // without one sends nothing.
    if (event->spontaneous() || !std::exchange(m_onScreen, false))
        return;
    m_model->clean();
    m_model->persistNotesToStore();
}

} // namespace kairu
