/*
 * Holds an empty widget at one row's height while its width may grow.
 */
#include "gui/preferences/SettingSpacer.h"

namespace kairu {

SettingSpacer::SettingSpacer(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(height);
}

} // namespace kairu
