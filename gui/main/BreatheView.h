#pragma once

#include <QWidget>
#include <memory>
#include <vector>

namespace kairu {

class BreatheManager;
class ViewContext;

namespace ui {
class Animator;
class Text;
} // namespace ui

// The breathing circle: a soft gradient disc seen through a round window that the exercise's pulse widens
// from a 20-point dot (for a 220-point circle) to the whole disc and back, once a breath. It repaints only
// when the pulse changes.
class BreathingPulseView : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal referenceWidth = 220;
    static constexpr qreal referenceDot = 20;

    BreathingPulseView(const BreatheManager& manager, bool isRed, QSize size, QWidget* parent = nullptr);

    // The visible disc's diameter for a circle `width` across at `pulseScale`.
    static qreal visibleDiameter(qreal width, double pulseScale);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const BreatheManager& m_manager;
    bool m_isRed;
};

// "Breathe in" or "Breathe out", with the breath's number when the exercise has more than one. Every
// instruction of the exercise is a row in the same place; the one shown slides into place as it fades in over
// 1.5 s, the old one fades out sliding away (a breathe-in row from 16 points below, a breathe-out row from
// 16 points above); the view keeps that much room above and below its rows. Without an animator rows switch
// at once and need no room; with animations off they switch at once too.
class BreatheTextView : public QWidget
{
    Q_OBJECT

public:
    enum class BreatheTextVariant { regular, miniPlayer };
    static constexpr qreal slideDistance = 16;
    static constexpr double fadeSeconds = 1.5;

    BreatheTextView(const BreatheManager& manager, BreatheTextVariant variant, QWidget* parent = nullptr);
    // The animator outlives the view.
    BreatheTextView(const BreatheManager& manager, ui::Animator* animator, BreatheTextVariant variant,
                    QWidget* parent = nullptr);
    ~BreatheTextView() override;

    // The texts of the row being shown.
    ui::Text* instruction() const;
    ui::Text* progress() const;
    // How far each row is shown (0 hidden … 1 shown), breathe-in and breathe-out row of each breath in turn.
    QList<double> rowLevels() const;
    // The rows' widgets in the same order.
    QList<QWidget*> rows() const;

    // "2/3", or nothing for an exercise of fewer than two breaths.
    static QString progressText(qint64 breath, qint64 totalBreaths);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Row;
    void rebuildRows();
    void follow();
    void placeRow(Row& row);
    int room() const;
    QRect rowRect() const;

    const BreatheManager& m_manager;
    ui::Animator* m_animator;
    BreatheTextVariant m_variant;
    qint64 m_rowsFor = -1;
    std::vector<std::unique_ptr<Row>> m_rows;
};

// The main window's screen while the machine is in breathe: the instruction, the pulsing circle, skipping
// to the focus (also Return) or cancelling the session (also Escape), and the coming session's intention.
// Refused commands are dropped without a word.
class BreatheView : public QWidget
{
    Q_OBJECT

public:
    // The context outlives the screen.
    explicit BreatheView(const ViewContext& context, QWidget* parent = nullptr);

    BreathingPulseView* pulse() const { return m_pulse; }
    BreatheTextView* text() const { return m_text; }
    ui::Text* intention() const { return m_intention; }

private:
    void skip();
    void cancel();
    void followIntention();

    const ViewContext& m_context;
    BreatheTextView* m_text;
    BreathingPulseView* m_pulse;
    ui::Text* m_intention;
};

} // namespace kairu
