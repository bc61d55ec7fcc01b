#include "gui/preferences/SettingAnyItem.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/Animations.h"
#include "gui/design/MaybeSystemImage.h"
#include "gui/design/TextStyles.h"
#include "platform/ui/Hover.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

namespace {

constexpr double hoverFade = 0.15;

} // namespace

SettingAnyItem::SettingAnyItem(ui::Animator& animator, Params params, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_content(params.content),
      m_hover(animator, 0.0, [this] { update(); })
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMinimumHeight(itemHeight);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(itemPadding, itemPadding, itemPadding, itemPadding);
    line->setSpacing(spacing);
    // Each level starts the line one step further in. (Qt puts no spacing around blank space.)
    if (params.indentation > 0)
        line->addSpacing(params.indentation * indentStep);
    if (params.iconView)
        line->addWidget(params.iconView);
    if (params.systemName) {
        ui::TextStyle symbol;
        symbol.size = CONSTANT::FONT_SIZE::LG;
        symbol.color = params.tintColor.value_or(ui::NamedColor::fixed(Qt::transparent));
        auto* image = new MaybeSystemImage(*params.systemName, symbol);
        image->setFixedSize(symbolSide, symbolSide);
        line->addWidget(image);
    }
    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(titleSpacing);
    titleBlock->addWidget(
        new ui::Text(localizedString(params.title), textStyle(CONSTANT::FONT_SIZE::LG, DSForeground())), 0,
        Qt::AlignLeading);
    if (params.subtitle) {
        auto* subtitle = new ui::Text(localizedString(*params.subtitle),
                                      textStyle(CONSTANT::FONT_SIZE::SM, DSMutedForeground()));
        subtitle->setMaximumWidth(subtitleWidth);
        titleBlock->addWidget(subtitle, 0, Qt::AlignLeading);
    }
    line->addLayout(titleBlock);
    // The flexible space of at least 8 points, plus the spacing it would have on its far side.
    line->addSpacerItem(new QSpacerItem(2 * spacing, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    if (params.content)
        line->addWidget(params.content);
    if (params.trailingView)
        line->addWidget(params.trailingView);

    if (params.withHover) {
        m_hoverTracker = new ui::Hover(this, [this](bool hovered) { setHovered(hovered); });
        m_hoverTracker->setHitTest([this](const QPointF& at) { return QRectF(lineRect()).contains(at); });
    }
}

SettingAnyItem::~SettingAnyItem()
{
    // Closing hides the row, which the pointer then leaves: that must not reach the fade, gone by then.
    delete m_hoverTracker;
}

QRect SettingAnyItem::lineRect() const
{
    return rect().adjusted(itemPadding, itemPadding, -itemPadding, -itemPadding);
}

void SettingAnyItem::setHovered(bool hovered)
{
    m_hovered = hovered;
    newWithAnimation(m_animator.settings(), ui::Anim::easeInOut(hoverFade),
                     [this, hovered] { m_hover.set(hovered ? 1.0 : 0.0); });
}

void SettingAnyItem::paintEvent(QPaintEvent*)
{
    if (m_hover.value() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = ui::color(DSAccent(), this);
    fill.setAlphaF(float(fill.alphaF() * m_hover.value()));
    ui::fillRoundedRect(painter, QRectF(rect()), CONSTANT::CORNER_RADIUS::MD, fill);
}

} // namespace kairu
