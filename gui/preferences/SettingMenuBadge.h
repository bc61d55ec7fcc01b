#pragma once

#include <QWidget>

namespace kairu {

// The warning on a sidebar row whose page lacks a permission: a bold white "!" on a yellow disc, fixed at
// its own size.
class SettingMenuBadge : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal fontSize = 12; // CONSTANT.FONT_SIZE.BASE
    static constexpr int padding = 6;

    explicit SettingMenuBadge(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // The disc inside the widget: the largest circle its box holds, centred.
    QRectF disc() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kairu
