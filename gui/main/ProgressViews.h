#pragma once

#include "platform/color/NamedColor.h"
#include "platform/ui/Binding.h"

#include <QWidget>

// Small progress drawings that other screens place where a fraction of something done is shown. They draw
// from 12 o'clock clockwise, clamp the drawn fraction to 0…1 (the value itself is kept as given) and start no
// animation of their own.
namespace kairu {

// A ring of fixed diameter: a track and, over it, an arc with round ends. The stroke is centred on the
// circle, so the view is one stroke width larger than `diameter` to show its outer half.
class RadialProgressView : public QWidget
{
    Q_OBJECT

public:
    struct Props
    {
        qreal diameter = 32;
        qreal strokeWidth = 4;
        double progress = 0;
        ui::NamedColor backgroundColor{};
        ui::NamedColor filledColor{};
    };

    explicit RadialProgressView(Props props, QWidget* parent = nullptr);

    const Props& props() const { return m_props; }
    void setProgress(double progress);
    // The circle the stroke is centred on.
    QRectF circle() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Props m_props;
};

// A disc of `backgroundColor` with a sector of `filledColor` over `progress` of a turn.
class PieProgressView : public QWidget
{
    Q_OBJECT

public:
    struct Props
    {
        qreal diameter = 16;
        double progress = 0;
        ui::NamedColor backgroundColor{};
        ui::NamedColor filledColor{};
    };

    explicit PieProgressView(Props props, QWidget* parent = nullptr);

    const Props& props() const { return m_props; }
    void setProgress(double progress);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Props m_props;
};

// A pie inside a thin circular border, with a gap between them (the todo list's).
class BorderedPieProgressView : public QWidget
{
    Q_OBJECT

public:
    struct Props
    {
        qreal diameter = 20;
        qreal borderWidth = 2;
        qreal innerPadding = 3;
        ui::NamedColor borderColor{};
        ui::NamedColor backgroundColor{};
        ui::NamedColor filledColor{};
        double progress = 0;
    };

    explicit BorderedPieProgressView(Props props, QWidget* parent = nullptr);

    const Props& props() const { return m_props; }
    PieProgressView* pie() const { return m_pie; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Props m_props;
    PieProgressView* m_pie;
};

// A 5-point ring that fills the space it is given, its stroke included (a circle of 28 points needs 33), and
// reads its bound progress at every draw.
class ProgressCircle : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal lineWidth = 5;

    ProgressCircle(ui::Binding<float> progress, ui::NamedColor color, QWidget* parent = nullptr);

    QRectF circle() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::Binding<float> m_progress;
    ui::NamedColor m_color;
};

} // namespace kairu
