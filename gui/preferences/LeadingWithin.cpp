/*
 * Caps the text's width and follows it with a stretch that takes whatever the line has left over.
 */
#include "gui/preferences/LeadingWithin.h"

#include <QHBoxLayout>
#include <QWidget>

namespace kairu {

QHBoxLayout* leadingWithin(QWidget* text, int maxWidth)
{
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    text->setMaximumWidth(maxWidth);
    line->addWidget(text);
    line->addStretch(0);
    return line;
}

} // namespace kairu
