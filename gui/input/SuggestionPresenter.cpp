/*
 * Shows a suggestion list next to its field in one of two ways, chosen at construction: in a
 * popover that takes no activation, or on a card in the window's overlay layer. Either holder is
 * made on the first show and then reused, and it takes the list over from then on. The card has to
 * be positioned by hand, so the presenter watches the field's window and places it again when the
 * layout there changes.
 */
#include "gui/input/SuggestionPresenter.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "platform/ui/Blur.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NonActivatingPopover.h"
#include "platform/ui/OverlayHost.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

namespace {

// The panel of the overlay presentation: the list on the app's background with rounded corners and a soft
// shadow around it.
class SuggestionOverlayCard final : public QWidget
{
public:
    explicit SuggestionOverlayCard(QWidget* content)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // As high as the list, which changes with its rows.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addWidget(content);
        // The shadow reaches beyond the card's own rectangle, so the underlay is given that much
        // extra room on each side; otherwise the blur would be cut at the edge.
        const qreal reach = ui::blurExtent(SuggestionPresenter::overlayShadowRadius);
        ui::layer(this)->setUnderlay({QMarginsF(reach, reach, reach, reach), [this](QPainter& painter) {
                                          QColor black(Qt::black);
                                          black.setAlphaF(float(SuggestionPresenter::overlayShadowOpacity));
                                          ui::drawShadow(
                                              painter, QRectF(rect()), CONSTANT::CORNER_RADIUS::MD,
                                              {black, SuggestionPresenter::overlayShadowRadius, {}});
                                      }});
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        ui::fillRoundedRect(painter, QRectF(rect()), CONSTANT::CORNER_RADIUS::MD,
                            ui::color(DSBackground(), this));
    }
};

} // namespace

// Being a child of the field, the presenter is deleted with it at the latest.
SuggestionPresenter::SuggestionPresenter(QWidget* field, QWidget* content, RenderSuggestionVariant variant)
    : QObject(field), m_field(field), m_content(content), m_variant(variant)
{
}

SuggestionPresenter::~SuggestionPresenter()
{
    // The list goes with whichever of the two holds it.
    delete m_overlay.data();
    delete m_popover.data();
}

void SuggestionPresenter::setShown(bool shown)
{
    // A request to show counts as a hide while the field is not visible or the list no longer
    // exists, so callers needn't check either.
    shown = shown && m_field->isVisible() && m_content;
    if (m_variant == RenderSuggestionVariant::popover) {
        if (shown) {
            if (!m_popover)
                m_popover = new ui::NonActivatingPopover(m_field, m_content, DSPopover(), popoverWidth);
            m_content->show();
            m_popover->present();
        } else if (m_popover) {
            m_popover->dismiss();
        }
        return;
    }
    if (!shown) {
        if (m_overlay)
            m_overlay->hide();
        return;
    }
    // Looked up on each show, since the field may have moved to another window in the meantime;
    // the card and the event filter then follow it.
    QWidget* layer = ui::OverlayHost::of(m_field)->layer(overlayZ);
    if (!m_overlay) {
        m_overlay = new SuggestionOverlayCard(m_content);
        m_content->show();
    }
    if (m_overlay->parentWidget() != layer)
        m_overlay->setParent(layer);
    if (m_watchedWindow != m_field->window()) {
        // The filter is taken off the former window first, so that only the window now holding the
        // field triggers place().
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = m_field->window();
        m_watchedWindow->installEventFilter(this);
    }
    // Placed before it is shown, so it doesn't flash at an old position. The show is also needed
    // after a change of parent, because setParent() hides a widget.
    place();
    m_overlay->show();
    m_overlay->raise();
}

void SuggestionPresenter::place()
{
    if (!m_overlay || !m_overlay->parentWidget() || !m_content)
        return;
    QWidget* layer = m_overlay->parentWidget();
    m_content->setFixedWidth(m_field->width());
    // Field and layer have different origins, so the point goes through global coordinates. With
    // the field at (100, 200) and the layer at (40, 50) on screen, the card lands at x 60 and y
    // 150 plus overlayDrop.
    m_overlay->move(layer->mapFromGlobal(m_field->mapToGlobal(QPoint(0, overlayDrop))));
}

bool SuggestionPresenter::eventFilter(QObject* watched, QEvent* event)
{
    // Both events can mean that the field has moved or changed its width. The event is passed on,
    // so the window still handles it.
    if (watched == m_watchedWindow &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        place();
    return QObject::eventFilter(watched, event);
}

} // namespace kairu
