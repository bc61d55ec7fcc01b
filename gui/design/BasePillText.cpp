/*
 * Draws a content-sized capsule around a localised label, with an optional view before it and,
 * when an action is given, a caret after it. The constructor lays the children out in a row and
 * leaves blank room for the caret, which paintEvent later places from the label's geometry. One
 * path, outline(), serves the painted stroke, the underlay and the click test, so the three agree
 * at any size. The variant picks two colours: one for the label and an accent shared by outline,
 * caret and leading view.
 */
#include "gui/design/BasePillText.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/BackgroundShape.h"
#include "gui/design/SmallCaret.h"
#include "gui/design/Tappable.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kairu {

namespace {
ui::TextStyle pillTextStyle(const ui::NamedColor& color, ui::FontWeight weight)
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::SM;
    style.weight = weight;
    style.color = color;
    style.lineLimit = 1;
    return style;
}
} // namespace

ui::NamedColor BasePillText::textColor(BasePillTextVariant variant)
{
    return variant == BasePillTextVariant::Normal ? DSDarkGray() : ui::NamedColor::fixed(Qt::white);
}

ui::NamedColor BasePillText::accentColor(BasePillTextVariant variant)
{
    return variant == BasePillTextVariant::Normal ? DSLightGray()
                                                  : ui::NamedColor::fixed(Qt::white).withOpacity(0.5);
}

BasePillText::BasePillText(Props props, QWidget* parent) : QWidget(parent), m_props(std::move(props))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(int(horizontalPadding), int(verticalPadding), int(horizontalPadding),
                            int(verticalPadding));
    row->setSpacing(0);
    if (m_props.leftView)
        m_leftView = m_props.leftView(pillTextStyle(accentColor(m_props.variant), ui::FontWeight::regular));
    if (m_leftView) {
        row->addWidget(m_leftView);
        row->addSpacing(int(leadingSpacing));
    }
    m_label = new ui::Text(localizedString(m_props.text),
                           pillTextStyle(textColor(m_props.variant), ui::FontWeight::bold));
    row->addWidget(m_label);
    if (m_props.action) {
        // The caret is painted in the room kept for it.
        row->addSpacing(int(caretSpacing + caretSize.width()));
        // Clicks count only inside the capsule, so the corners of the widget's rectangle beyond
        // the rounded ends do not trigger the action.
        ui::Pressable* tap = tappable(this, *m_props.action);
        tap->setHitTest([this](const QPointF& at) { return outline().contains(at); });
    }
    // The stroke is centred on the widget's edge, so 1 of its 2 points falls outside rect(), where
    // paintEvent cannot draw. The underlay gets margins of the full outline width to have room for
    // it.
    ui::layer(this)->setUnderlay({QMarginsF(outlineWidth, outlineWidth, outlineWidth, outlineWidth),
                                  [this](QPainter& painter) { paintUnderlay(painter); }});
}

void BasePillText::setText(const QString& text)
{
    m_props.text = text;
    m_label->setText(localizedString(text));
    // The size policy is Fixed, so the pill's size follows its hint; this makes a surrounding
    // layout ask for the hint again.
    updateGeometry();
}

QPainterPath BasePillText::outline() const
{
    return ui::continuousRoundedRect(rect(), CONSTANT::BUTTON::CORNER_RADIUS);
}

QPen BasePillText::outlinePen() const
{
    return QPen(ui::color(accentColor(m_props.variant), this), outlineWidth);
}

void BasePillText::paintUnderlay(QPainter& painter)
{
    strokeOutside(painter, outline(), outlinePen(), rect());
}

void BasePillText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(outline(), outlinePen());
    if (!m_props.action)
        return;
    const QRect label = m_label->geometry();
    // QRect::right() is the last pixel inside, hence the + 1. A label at x 16 and 40 wide has
    // right() 55, so the caret's centre is 56 + 12 + 1.5 = 69.5 and the caret fills the end of the
    // 15 points reserved in the constructor.
    const QPointF centre(label.right() + 1 + caretSpacing + caretSize.width() / 2,
                         QRectF(rect()).center().y());
    strokeCaret(painter, centre, caretSize, 90, ui::color(accentColor(m_props.variant), this), outlineWidth);
}

} // namespace kairu
