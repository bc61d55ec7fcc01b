/*
 * Lays out a heading from two texts in a frame of limited width. One alignment is converted into
 * two values: one places the lines inside a text, the other places the text widget inside the
 * frame. Both are needed, since a text narrower than the frame would otherwise sit apart from its
 * own lines' alignment.
 */
#include "gui/preferences/SettingTitle.h"

#include "app/design/Palette.h"
#include "gui/design/TextStyles.h"
#include "gui/preferences/AlignmentConversion.h"
#include "gui/preferences/LeadingWithin.h"
#include "platform/ui/Text.h"

#include <QVBoxLayout>

namespace kairu {

namespace {

ui::TextStyle headingStyle(qreal size, const ui::NamedColor& color, ui::TextAlignment alignment)
{
    ui::TextStyle style = textStyle(size, color);
    style.alignment = alignment;
    // Every line it needs, never cut off.
    style.fixedSizeVertical = true;
    return style;
}

} // namespace

SettingTitle::SettingTitle(const DisplayText& title, const std::optional<DisplayText>& subtitle,
                           Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), m_frame(new QWidget)
{
    const AlignmentConversion converted = convertAlignment(alignment);
    auto* stack = new QVBoxLayout(m_frame);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    // Created without a parent; adding it to the stack hands it to m_frame, which owns that
    // layout.
    m_title = new ui::Text(title.text(), headingStyle(titleSize, DSBlack(), converted.text));
    stack->addWidget(m_title, 0, converted.horizontal);
    // An empty subtitle counts as none: no widget or spacing is added, and subtitle() returns
    // null.
    if (subtitle && !subtitle->isEmpty()) {
        m_subtitle = new ui::Text(subtitle->text(), headingStyle(subtitleSize, DSGray(), converted.text));
        stack->addWidget(m_subtitle, 0, converted.horizontal);
    }
    // The 400-point frame sits at the leading edge; inside it the texts go where the alignment says.
    m_frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* line = leadingWithin(m_frame, maxWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(line);
}

} // namespace kairu
