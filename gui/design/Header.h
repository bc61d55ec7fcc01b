#pragma once

#include <QString>

class QWidget;

namespace kairu {

// A centred two-line heading across the full width: the text of `smallKey` in the description style above
// the text of `titleKey` in the title style.
QWidget* Header(const QString& smallKey, const QString& titleKey);

} // namespace kairu
