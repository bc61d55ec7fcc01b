#include "gui/preferences/SettingAnyItem.h"

#include "app/design/AppTheme.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "gui/design/Animations.h"
#include "gui/design/MaybeSystemImageBadge.h"
#include "gui/design/TextStyles.h"
#include "gui/preferences/LeadingWithin.h"
#include "gui/preferences/PreferenceLabel.h"
#include "gui/preferences/SettingAnyItemTypeView.h"
#include "platform/ui/Hover.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

namespace {

QWidget* titleBlock(const SettingAnyItem::Params& params, const SettingAnyItemLook& look)
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(SettingAnyItem::titleSpacing);
    auto* title = new PreferenceLabel(params.title, look.title);
    if (params.titleLineLimit) {
        ui::TextStyle style = title->textStyle();
        style.lineLimit = params.titleLineLimit;
        title->setTextStyle(style);
        // Its longest word would otherwise set the row's narrowest width.
        title->setMinimumWidth(1);
    }
    column->addWidget(title, 0, Qt::AlignLeading);
    if (params.subtitle && !params.subtitle->isEmpty()) {
        auto* subtitle =
            new ui::Text(params.subtitle->text(), textStyle(SettingAnyItem::subtitleSize, look.description));
        subtitle->setObjectName(QStringLiteral("subtitle"));
        column->addLayout(leadingWithin(subtitle, SettingAnyItem::subtitleWidth));
    }
    return block;
}

} // namespace

SettingAnyItem::SettingAnyItem(ui::Animator& animator, Params params, QWidget* parent)
    : SettingAnyItem(animator, nullptr, std::move(params), parent)
{
}

SettingAnyItem::SettingAnyItem(ui::Animator& animator, const ThemeProvider* theme, Params params,
                               QWidget* parent)
    : SettingShell(ui::NamedColor::fixed(Qt::transparent), true, nullptr, parent), m_animator(animator),
      m_theme(theme), m_line(new QWidget), m_content(params.content), m_itemType(params.itemType),
      m_variant(params.variant), m_backgroundTint(params.backgroundTint),
      m_hover(animator, 0.0, [this] { update(); })
{
    const SettingAnyItemLook rest = look();
    auto* line = new QHBoxLayout(m_line);
    // The line is wider than what it shows by the room on each side; the row's padding gives it up, so the
    // items stay where they were.
    line->setContentsMargins(strokeRoom, 0, strokeRoom, 0);
    layout()->setContentsMargins(itemPadding - strokeRoom, itemPadding, itemPadding - strokeRoom,
                                 itemPadding);
    line->setSpacing(spacing);
    if (const std::optional<int> block = settingIndentationBlock(params.indentation)) {
        // A blank item, so the spacing after it adds the level's last step.
        auto* indent = new QWidget;
        indent->setObjectName(QStringLiteral("indentation"));
        indent->setFixedSize(*block, 1);
        line->addWidget(indent);
    }
    if (params.iconView)
        line->addWidget(params.iconView);
    if (params.systemName)
        line->addWidget(new MaybeSystemImageBadge(
            *params.systemName, params.tintColor.value_or(ui::NamedColor::fixed(Qt::transparent))));
    line->addWidget(titleBlock(params, rest));
    // The flexible space of at least 8 points, plus the spacing a blank item does not get on its far side.
    line->addSpacerItem(new QSpacerItem(2 * spacing, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    if (params.content)
        line->addWidget(params.content);
    if (params.trailingView)
        line->addWidget(params.trailingView);
    if (const std::optional<QString> symbol = settingItemTypeSymbol(params.itemType))
        line->addWidget(new SettingAnyItemTypeView(*symbol, rest.description));
    setShellContent(m_line);

    if (settingAnyItemTracksHover(params.itemType, params.withHover)) {
        m_hoverTracker = new ui::Hover(this, [this](bool hovered) { setHovered(hovered); });
        m_hoverTracker->setHitTest([this](const QPointF& at) { return QRectF(lineRect()).contains(at); });
    }
    // A selected row follows the theme's colour as it changes.
    if (const auto* appTheme = dynamic_cast<const AppTheme*>(theme))
        connect(appTheme, &AppTheme::activeColorChanged, this, [this] { update(); });
}

SettingAnyItem::~SettingAnyItem()
{
    // Closing hides the row, which the pointer then leaves: that must not reach the fade, gone by then.
    delete m_hoverTracker;
}

QRect SettingAnyItem::lineRect() const
{
    return m_line->geometry();
}

SettingAnyItemLook SettingAnyItem::look() const
{
    return settingAnyItemLook(m_variant, m_hovered, m_backgroundTint, activeColor());
}

ui::NamedColor SettingAnyItem::activeColor() const
{
    return m_theme ? m_theme->activeColor() : DSGray();
}

void SettingAnyItem::setHovered(bool hovered)
{
    m_hovered = hovered;
    // The animator's switch is the app state's, read now.
    newWithAnimation(m_animator.settings(), ui::Anim::easeInOut(hoverFade),
                     [this, hovered] { m_hover.set(hovered ? 1.0 : 0.0); });
}

void SettingAnyItem::paintEvent(QPaintEvent*)
{
    const ui::NamedColor active = activeColor();
    const SettingAnyItemLook rest = settingAnyItemLook(m_variant, false, m_backgroundTint, active);
    const SettingAnyItemLook hovered = settingAnyItemLook(m_variant, true, m_backgroundTint, active);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF fill = fillRect();
    if (rest.background)
        ui::fillRoundedRect(painter, fill, CONSTANT::CORNER_RADIUS::MD, ui::color(*rest.background, this));
    // The highlight fades in over the resting colour; a selected row has the same colour either way.
    if (m_hover.value() > 0 && hovered.background && hovered.background != rest.background) {
        QColor over = ui::color(*hovered.background, this);
        over.setAlphaF(float(over.alphaF() * m_hover.value()));
        ui::fillRoundedRect(painter, fill, CONSTANT::CORNER_RADIUS::MD, over);
    }
}

} // namespace kairu
