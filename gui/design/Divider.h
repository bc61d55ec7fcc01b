#pragma once

#include <QWidget>

namespace kairu {

// A one-point line across the width that separates rows, in the separator grey.
class Divider : public QWidget
{
    Q_OBJECT

public:
    explicit Divider(QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(0, 1); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kairu
