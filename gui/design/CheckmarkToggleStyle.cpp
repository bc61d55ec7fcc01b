/*
 * Mirrors a bound boolean as a check box whose fill and mark fade separately between 0 and 1. A
 * click writes the opposite value through the binding and then calls sync(), which reads the
 * binding back and sets both levels; outside changes arrive through the same sync(). Painting uses
 * just the current levels, and each change of a level requests a repaint.
 */
#include "gui/design/CheckmarkToggleStyle.h"

#include "app/design/AppTheme.h"
#include "app/design/AssetCatalogue.h"
#include "app/design/Palette.h"
#include "gui/design/Animations.h"
#include "gui/design/AssetImages.h"
#include "gui/design/Tappable.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"

#include <QPainter>

namespace kairu {

namespace {

constexpr double flipDuration = 0.15;

} // namespace

// All three squares share the centre (24, 24), so the box spans 16 to 32 and the mark 18 to 30 on
// both axes.
CheckmarkToggleGeometry checkmarkToggleGeometry()
{
    using G = CheckmarkToggleGeometry;
    CheckmarkToggleGeometry g;
    g.target = QRectF(0, 0, G::tapTarget, G::tapTarget);
    const QPointF centre = g.target.center();
    g.box = QRectF(centre - QPointF(G::width, G::width) / 2, QSizeF(G::width, G::width));
    g.mark = QRectF(centre - QPointF(G::markSide, G::markSide) / 2, QSizeF(G::markSide, G::markSide));
    return g;
}

// The levels start at the bound value, so a box that is on appears filled without animating. This
// relies on the members' declaration order: m_isOn, then m_on, then the two levels.
CheckmarkToggleStyle::CheckmarkToggleStyle(ui::Animator& animator, const AppTheme& appTheme,
                                           ui::Binding<bool> isOn, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_theme(appTheme), m_isOn(std::move(isOn)),
      m_on(m_isOn.get && m_isOn.get()), m_fill(animator, m_on ? 1 : 0, [this] { update(); }),
      m_mark(animator, m_on ? 1 : 0, [this] { update(); })
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    newAnimation(m_mark, animator.settings(), ui::Anim::default_());
    // The target is an invisible square over the box: pressing it shows nothing.
    tappable(this, [this] { toggle(); })->setPressFeedback(false);
    connect(&appTheme, &AppTheme::activeColorChanged, this, [this] { update(); });
    ui::onSync(this, [this] { sync(); });
}

void CheckmarkToggleStyle::toggle()
{
    newWithAnimation(m_animator.settings(), ui::Anim::easeInOut(flipDuration), [this] {
        if (m_isOn.set)
            m_isOn.set(!m_on);
        // The result is read back, not assumed: if the setter is absent or does not change the
        // value, the box stays as it was.
        sync();
    });
}

void CheckmarkToggleStyle::sync()
{
    // A binding without a getter counts as off.
    m_on = m_isOn.get && m_isOn.get();
    m_fill.set(m_on ? 1 : 0);
    m_mark.set(m_on ? 1 : 0);
}

QSize CheckmarkToggleStyle::sizeHint() const
{
    const int side = int(CheckmarkToggleGeometry::tapTarget);
    return QSize(side, side);
}

void CheckmarkToggleStyle::paintEvent(QPaintEvent*)
{
    using G = CheckmarkToggleGeometry;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const CheckmarkToggleGeometry g = checkmarkToggleGeometry();
    // The geometry is fixed at 48 points, so it is shifted to the widget's centre: a widget 60
    // wide moves it 6 to the right.
    painter.translate(QRectF(rect()).center() - g.target.center());
    ui::strokeRoundedRect(painter, g.box, G::cornerRadius,
                          QPen(ui::color(DSDuplicateLightGray(), this), G::outlineWidth, Qt::SolidLine,
                               Qt::FlatCap, Qt::MiterJoin),
                          ui::StrokeAlignment::Inside);
    if (m_fill.value() > 0) {
        QColor fill = ui::color(m_theme.activeColor(), this);
        // Scales the colour's own alpha, so a translucent theme colour stays translucent at full
        // level. The fill has the same box as the outline and is drawn over it.
        fill.setAlphaF(float(fill.alphaF() * m_fill.value()));
        ui::fillRoundedRect(painter, g.box, G::cornerRadius, fill);
    }
    if (m_mark.value() > 0) {
        painter.setOpacity(m_mark.value());
        paintAsset(painter, g.mark, ImageResource::check(), Qt::white);
    }
}

} // namespace kairu
