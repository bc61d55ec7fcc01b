/*
 * Shows a ready-made time string in one centred text, whose colour is chosen at construction and
 * stays the same when setInterval() replaces the string.
 */
#include "gui/main/RemainingTimeView.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "platform/ui/Text.h"

#include <QVBoxLayout>

namespace kairu {

ui::TextStyle RemainingTimeView::textStyle(bool isRedBackground)
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::XXXL;
    // Digits of equal width keep the centred line from shifting as the time changes.
    style.monospacedDigits = true;
    style.alignment = ui::TextAlignment::center;
    style.color = isRedBackground ? ui::NamedColor::fixed(QColor(255, 255, 255)).withOpacity(0.9)
                                  : DSDuplicateLightGray();
    return style;
}

RemainingTimeView::RemainingTimeView(Props props, QWidget* parent)
    : QWidget(parent), m_props(std::move(props)),
      m_text(new ui::Text(m_props.interval, textStyle(m_props.isRedBackground), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text, 0, Qt::AlignHCenter);
}

void RemainingTimeView::setInterval(const QString& interval)
{
    // The copy in m_props is updated too, so props() agrees with the text shown.
    m_props.interval = interval;
    m_text->setText(interval);
}

} // namespace kairu
