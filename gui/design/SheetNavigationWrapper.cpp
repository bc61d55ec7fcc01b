/*
 * Lays content out over the whole height of a sheet, with a close button on top in the upper right
 * corner and an escape button that shares its callback. layoutChildren places both children by
 * hand; it runs when the wrapper is resized and when the content requests a new layout.
 */
#include "gui/design/SheetNavigationWrapper.h"

#include "gui/design/FormSheetNavigationWrapper.h"
#include "gui/design/XButton.h"
#include "platform/ui/Focus.h"
#include "platform/ui/ShortcutRouter.h"

#include <QEvent>

namespace kairu {

SheetNavigationWrapper::SheetNavigationWrapper(ui::Animator& animator, const AppState& appState,
                                               std::function<void()> onCloseClick, QWidget* content,
                                               QWidget* parent)
    : QWidget(parent), m_content(content)
{
    // Must precede the close button, which moves the callback away.
    addEscapeButton(this, appState, onCloseClick,
                    {KSDisableVariant::inputIsFocused(), KSDisableVariant::overlayViewIsShown()});
    m_content->setParent(this);
    m_content->installEventFilter(this);
    ui::markPresentedContent(m_content);
    m_closeButton = new XButton(animator, {.action = std::move(onCloseClick)}, this);
    ui::simulateTabKeyOnAppear(m_closeButton);
}

QSize SheetNavigationWrapper::sizeHint() const
{
    return m_content->sizeHint();
}

void SheetNavigationWrapper::resizeEvent(QResizeEvent*)
{
    layoutChildren();
}

bool SheetNavigationWrapper::eventFilter(QObject*, QEvent* event)
{
    // The wrapper has no QLayout to react to the content's changed needs, so it watches for them
    // itself.
    if (event->type() == QEvent::LayoutRequest) {
        layoutChildren();
        updateGeometry();
    }
    // The content still has to handle the event itself.
    return false;
}

void SheetNavigationWrapper::layoutChildren()
{
    // The content spans the width unless it cannot grow; then it is centred.
    const QSize hint = m_content->sizeHint();
    // In a sheet 600 wide, content that cannot grow and hints 400 is placed at x = 100.
    const int contentWidth = (m_content->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag)
                                 ? width()
                                 : std::min(hint.width(), width());
    m_content->setGeometry((width() - contentWidth) / 2, 0, contentWidth, height());
    const QSize button = m_closeButton->sizeHint();
    m_closeButton->setGeometry(width() - closeButtonInset - button.width(), closeButtonInset, button.width(),
                               button.height());
    // The button overlaps the content, so it has to stay above it.
    m_closeButton->raise();
}

} // namespace kairu
