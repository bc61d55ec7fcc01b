/*
 * Shows a boolean binding as a sliding switch. A click writes the opposite value through the
 * binding and then reads it back, so the switch follows what the binding returns and not the click
 * itself. The value read becomes the target of one animated number from 0 to 1, and each repaint
 * derives both the knob's place and the track's colour from it.
 */
#include "gui/design/MyToggleStyleView.h"

#include "app/design/AppTheme.h"
#include "app/design/Palette.h"
#include "gui/design/Animations.h"
#include "gui/design/Tappable.h"
#include "platform/ui/Interpolate.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

constexpr double slideDuration = 0.15;

} // namespace

ToggleSwitchGeometry toggleSwitchGeometry(const MyToggleStyle& style, double progress)
{
    // With the default sizes the knob's frame is 16 + 2 × 4 = 24, so the whole frame is 40 × 24
    // and the 20 high track starts at y 2. The travel is 40 - 24 = 16, which takes the knob's left
    // edge from 4 to 20.
    const qreal knobFrame = style.innerRadius + 2 * MyToggleStyle::knobPadding;
    ToggleSwitchGeometry g;
    g.frame = QRectF(0, 0, std::max(style.width, knobFrame), std::max(style.radius, knobFrame));
    const qreal centreY = g.frame.height() / 2;
    g.track = QRectF(0, centreY - style.radius / 2, style.width, style.radius);
    const qreal travel = g.frame.width() - knobFrame;
    g.knob = QRectF(travel * progress + MyToggleStyle::knobPadding, centreY - style.innerRadius / 2,
                    style.innerRadius, style.innerRadius);
    return g;
}

// The progress starts at the bound value, so a switch that is on at creation appears on without
// sliding. This relies on m_isOn, m_on and m_progress being declared in that order.
MyToggleStyleView::MyToggleStyleView(ui::Animator& animator, const AppTheme& appTheme, ui::Binding<bool> isOn,
                                     MyToggleStyle style, QWidget* parent)
    : QWidget(parent), m_theme(appTheme), m_isOn(std::move(isOn)), m_style(style),
      m_on(m_isOn.get && m_isOn.get()), m_progress(animator, m_on ? 1 : 0, [this] { update(); })
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    newAnimation(m_progress, animator.settings(), ui::Anim::easeInOut(slideDuration));
    ui::Pressable* press = tappable(this, [this] {
        if (m_isOn.set)
            m_isOn.set(!m_on);
        sync();
    });
    press->setHitTest([this](const QPointF& at) {
        return ui::continuousRoundedRect(QRectF(rect()), m_style.radius).contains(at);
    });
    connect(&appTheme, &AppTheme::activeColorChanged, this, [this] { update(); });
    ui::onSync(this, [this] { sync(); });
}

void MyToggleStyleView::sync()
{
    // A binding without a getter reads as off.
    m_on = m_isOn.get && m_isOn.get();
    m_progress.set(m_on ? 1 : 0);
}

QSize MyToggleStyleView::sizeHint() const
{
    // The frame does not depend on the progress, so 0 serves for any state; rounding up keeps
    // fractional sizes from being cut.
    const QRectF frame = toggleSwitchGeometry(m_style, 0).frame;
    return QSize(int(std::ceil(frame.width())), int(std::ceil(frame.height())));
}

void MyToggleStyleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ToggleSwitchGeometry g = switchGeometry();
    // Centred in whatever room the layout gave it.
    painter.translate(QRectF(rect()).center() - g.frame.center());
    const QColor track = ui::interpolate(ui::color(DSInput(), this), ui::color(m_theme.activeColor(), this),
                                         m_progress.value());
    ui::fillRoundedRect(painter, g.track, m_style.radius, track);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(g.knob);
}

} // namespace kairu
