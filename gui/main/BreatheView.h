#pragma once

#include <QWidget>

namespace kairu {

class BreatheManager;
class ViewContext;

namespace ui {
class Text;
}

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

// "Breathe in" or "Breathe out", with the breath's number when the exercise has more than one.
class BreatheTextView : public QWidget
{
    Q_OBJECT

public:
    enum class BreatheTextVariant { regular, miniPlayer };

    BreatheTextView(const BreatheManager& manager, BreatheTextVariant variant, QWidget* parent = nullptr);

    ui::Text* instruction() const { return m_instruction; }
    ui::Text* progress() const { return m_progress; }

    // "2/3", or nothing for an exercise of fewer than two breaths.
    static QString progressText(qint64 breath, qint64 totalBreaths);

private:
    void follow();

    const BreatheManager& m_manager;
    ui::Text* m_instruction;
    ui::Text* m_progress;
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
