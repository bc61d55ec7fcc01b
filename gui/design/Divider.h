#pragma once

#include "app/design/Palette.h"
#include "gui/design/ColorFill.h"

namespace kairu {

// A one-point line that separates rows (or, in a row, columns): across the width in the separator grey unless
// told otherwise.
class Divider : public ColorFill
{
    Q_OBJECT

public:
    explicit Divider(QWidget* parent = nullptr);
    Divider(ui::NamedColor color, Qt::Orientation orientation, QWidget* parent = nullptr);

    QSize sizeHint() const override;

private:
    Qt::Orientation m_orientation = Qt::Horizontal;
};

} // namespace kairu
