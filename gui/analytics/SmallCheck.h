#pragma once

#include <QWidget>

namespace kairu {

// A small check box for display only: 14 points square, a white fill inside a 2-point light grey outline,
// with a 9-point check mark in the muted text colour while active.
class SmallCheck : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal side = 14;
    static constexpr qreal markSide = 9;
    static constexpr qreal outlineWidth = 2;
    static constexpr qreal cornerRadius = 4; // the app's check-box corners

    explicit SmallCheck(bool isActive, QWidget* parent = nullptr);

    bool isActive() const { return m_isActive; }
    void setActive(bool isActive);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_isActive;
};

} // namespace kairu
