/*
 * Puts an entry's drawn view into a widget of the placement's size and paints a background behind
 * it when one was given.
 */
#include "widgets/bundle/WidgetContent.h"

#include "platform/ui/Theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

FilledWidgetFrame::FilledWidgetFrame(std::unique_ptr<QWidget> content, const WidgetRenderContext& render,
                                     std::optional<ui::NamedColor> background)
    : m_content(content.release()), m_render(render), m_background(std::move(background))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The layout makes this frame the content's parent, so the pointer released above is deleted
    // with the frame. The content must not be null.
    layout->addWidget(m_content, 1, Qt::AlignCenter);
    m_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // toSize() rounds to whole units: a width of 157.6 becomes 158.
    setFixedSize(render.size().toSize());
}

void FilledWidgetFrame::paintEvent(QPaintEvent*)
{
    if (!m_background)
        return;
    QPainter painter(this);
    m_render.widgetBackground(painter, ui::color(*m_background, this));
}

} // namespace kairu
