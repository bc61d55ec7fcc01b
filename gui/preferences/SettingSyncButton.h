#pragma once

#include <QWidget>

namespace kairu {

// The round "sync now" face of the sync status row: an accent disc with an anticlockwise arrow.
class SettingSyncButton : public QWidget
{
    Q_OBJECT

public:
    static constexpr int diameter = 28; // times SCALE_FACTOR, which is 1
    static constexpr qreal glyphSize = 14;
    static inline const QString glyph = QStringLiteral("\u21BA");

    explicit SettingSyncButton(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {diameter, diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kairu
