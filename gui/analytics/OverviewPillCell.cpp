/*
 * Shows one figure as three centred one-line texts: change, value and name. The direction alone
 * decides how the change line looks, and the texts are localized once, in the constructor.
 */
#include "gui/analytics/OverviewPillCell.h"

#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/analytics/GenerateRatioString.h"
#include "platform/ui/Text.h"

#include <QVBoxLayout>

namespace kairu {

namespace {

ui::Text* oneLine(const QString& text, qreal size, ui::FontWeight weight, const ui::NamedColor& color,
                  ui::FontDesign design = ui::FontDesign::default_)
{
    ui::TextStyle style;
    style.size = size;
    style.weight = weight;
    style.design = design;
    style.color = color;
    style.lineLimit = 1;
    style.alignment = ui::TextAlignment::center;
    auto* label = new ui::Text(text, style);
    // Cut at the cell's width rather than widening the row.
    label->setMinimumWidth(1);
    return label;
}

} // namespace

// `void_` replaces `meta` with a hyphen at size 12, `unknown` shows `meta` at size 7, and other
// directions show it at size 12. The subtitle is looked up first and upper-cased afterwards, since
// upper-casing the key would change what is looked up.
OverviewPillCell::OverviewPillCell(const QString& meta, RatioDirection metaType, const QString& title,
                                   const QString& subtitle, QWidget* parent)
    : QWidget(parent),
      m_meta(oneLine(localizedString(metaType == RatioDirection::void_ ? QStringLiteral("-") : meta),
                     metaType == RatioDirection::unknown ? unknownMetaSize : metaSize, ui::FontWeight::bold,
                     color(metaType), ui::FontDesign::monospaced)),
      m_title(oneLine(localizedString(title), titleSize, ui::FontWeight::regular, DSBlack())),
      m_subtitle(oneLine(localizedString(subtitle).toUpper(), subtitleSize, ui::FontWeight::bold, DSGray()))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->addWidget(m_meta, 0, Qt::AlignHCenter);
    // A nested column without spacing keeps value and name together, while the outer spacing of 2
    // separates only the change line from them.
    auto* value = new QVBoxLayout;
    value->setSpacing(0);
    value->addWidget(m_title, 0, Qt::AlignHCenter);
    value->addWidget(m_subtitle, 0, Qt::AlignHCenter);
    column->addLayout(value);
}

} // namespace kairu
