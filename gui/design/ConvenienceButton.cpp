/*
 * Draws a caption on a pill whose background fades while the pointer is over it. The caption's
 * measured size determines both the size hint and the painted parts, through
 * convenienceButtonGeometry. Hover changes go through setHovered to an animated opacity, which
 * repaints the button as it moves. Clicks run the action held in the model at that time.
 */
#include "gui/design/ConvenienceButton.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/Tappable.h"
#include "gui/design/TextStyles.h"
#include "platform/ui/Hover.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

ui::TextStyle captionStyle()
{
    ui::TextStyle style = textStyle(CONSTANT::FONT_SIZE::LG, DSBlack());
    style.lineLimit = 1;
    return style;
}

double opacityFor(bool hovered)
{
    return hovered ? ConvenienceButtonGeometry::hoveredOpacity : 1.0;
}

} // namespace

// A label of 50 by 20 gives a pill of 74 by 32 with the label at (12, 6).
ConvenienceButtonGeometry convenienceButtonGeometry(const QSizeF& label)
{
    using G = ConvenienceButtonGeometry;
    ConvenienceButtonGeometry g;
    g.label = QRectF(QPointF(G::horizontalPadding, G::verticalPadding), label);
    g.pill = QRectF(0, 0, label.width() + 2 * G::horizontalPadding, label.height() + 2 * G::verticalPadding);
    return g;
}

// The caption is looked up from m_model, not from `model`, which has been moved from by then. The
// opacity starts at the value for `hovered`, so a button created under the pointer does not fade
// in.
ConvenienceButton::ConvenienceButton(ui::Animator& animator, Model model, bool hovered, QWidget* parent)
    : QWidget(parent), m_model(std::move(model)), m_caption(localizedString(m_model.label)),
      m_hovered(hovered), m_opacity(animator, opacityFor(hovered), [this] { update(); })
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_hover = new ui::Hover(
        this, [this](bool over) { setHovered(over); }, hovered);
    // The action is read at the click, so one replaced by setModel takes effect without
    // registering the handler again.
    tappable(this, [this] {
        if (m_model.action)
            m_model.action();
    });
}

ConvenienceButton::~ConvenienceButton()
{
    // Closing hides the button, which the pointer then leaves: that must not reach the fade, gone by then.
    delete m_hover;
}

// The caption may have another width, so the layout is told as well as the painting. The hover
// state and a running fade stay as they are.
void ConvenienceButton::setModel(Model model)
{
    m_model = std::move(model);
    m_caption = localizedString(m_model.label);
    updateGeometry();
    update();
}

void ConvenienceButton::setHovered(bool hovered)
{
    m_hovered = hovered;
    m_opacity.set(opacityFor(hovered), ui::Anim::easeOut().ignoringSetting());
}

ConvenienceButtonGeometry ConvenienceButton::parts() const
{
    return convenienceButtonGeometry(ui::measureText(m_caption, captionStyle()));
}

QSize ConvenienceButton::sizeHint() const
{
    const QRectF pill = parts().pill;
    // Rounded up so that a fractional text width is not cut off.
    return QSize(int(std::ceil(pill.width())), int(std::ceil(pill.height())));
}

void ConvenienceButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ConvenienceButtonGeometry g = parts();
    // The pill keeps its natural size and sits in the middle when the widget is given more room.
    painter.translate(QRectF(rect()).center() - g.pill.center());
    QColor fill = ui::color(DSLightGray(), this);
    // Multiplies the colour's own alpha instead of replacing it, and leaves the caption at full
    // strength.
    fill.setAlphaF(float(fill.alphaF() * m_opacity.value()));
    ui::fillRoundedRect(painter, g.pill, ConvenienceButtonGeometry::cornerRadius, fill);
    const ui::TextStyle style = captionStyle();
    const ui::TextLayout layout(m_caption, style, g.label.width(), g.label.height());
    layout.draw(painter, g.label.topLeft(), ui::color(style.color, this));
}

} // namespace kairu
