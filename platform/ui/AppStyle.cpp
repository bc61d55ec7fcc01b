/*
 * Paints scroll bars as a flat track with a rounded thumb and hands the other complex controls to
 * Fusion. Positions still come from the base style; only the painting differs.
 */
#include "platform/ui/AppStyle.h"

#include "platform/ui/Theme.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace kairu::ui {

AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void AppStyle::install()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
        qobject_cast<AppStyle*>(QApplication::style()))
        return;
    // The application takes ownership of the style.
    QApplication::setStyle(new AppStyle);
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                  QPainter* painter, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(bar->rect, color(scrollTrack, widget));
    QRectF thumb = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
    thumb.adjust(thumbInset, thumbInset, -thumbInset, -thumbInset);
    // With minimum equal to maximum there is nothing to scroll, so only the track shows. A slider
    // of 12 by 60 becomes a thumb of 8 by 56 with radius 4.
    if (thumb.isValid() && bar->minimum != bar->maximum) {
        const qreal radius = std::min(thumb.width(), thumb.height()) / 2;
        painter->setPen(Qt::NoPen);
        painter->setBrush(color(scrollThumb, widget));
        painter->drawRoundedRect(thumb, radius, radius);
    }
    painter->restore();
    // The step buttons, if the bar has any, stay Fusion's.
    QStyleOptionSlider buttons = *bar;
    // Masks out the groove and slider, which Fusion would otherwise paint over the track and thumb
    // drawn above.
    buttons.subControls &= SC_ScrollBarAddLine | SC_ScrollBarSubLine;
    if (buttons.subControls)
        QProxyStyle::drawComplexControl(control, &buttons, painter, widget);
}

} // namespace kairu::ui
