#pragma once

#include "app/main/MiniPlayerRules.h"
#include "platform/ui/Animated.h"
#include "platform/ui/Text.h"
#include "platform/ui/TransitionSlot.h"

#include <QPointer>
#include <QWidget>

namespace kairu {

class BlinkingFrame;
class CircularButton;
class MiniPlayerMenu;
class MiniPlayerViewModel;
class ProgressBar;
class ViewContext;

// The 80-point strip that mirrors and drives the running session: a 4-point progress bar over a row of the
// window button and the state's block on the left and the clock and round buttons on the right, the "more"
// menu over the row, and the frame that blinks after the window turns into the mini player. It holds no
// timer data: everything is read from the mini player model on each of its changes, and only what changed is
// redrawn. Blocks and button groups that come and go fade; the background cross-fades.
class MiniPlayer : public QWidget
{
    Q_OBJECT

public:
    static constexpr int HEIGHT = 80;
    static constexpr int MIN_WIDTH = 348;
    static constexpr int barHeight = 4;
    static constexpr int rowHeight = HEIGHT - barHeight;
    static constexpr int leadingPadding = 8;
    static constexpr double menuBlurRadius = 4;

    // From these widths on the strip shows "-5" and "+5": the floating window's and the main window's
    // double-pane width (the strip spans the window's content).
    static constexpr int floatingDoublePaneWidth = 401;
    static constexpr int stripDoublePaneWidth = 748;

    // The context outlives the strip. `floating`: the strip is the whole floating window.
    MiniPlayer(const ViewContext& context, bool floating, QWidget* parent = nullptr);
    ~MiniPlayer() override;

    bool isFloating() const { return m_floating; }
    bool doublePaneMode() const { return m_doublePaneMode; }
    const MiniPlayerFacts& facts() const { return m_facts; }
    ProgressBar* progressBar() const { return m_progressBar; }
    QWidget* bar() const { return m_bar; }
    QWidget* row() const { return m_row; }
    CircularButton* windowButton() const { return m_windowButton; }
    ui::TransitionSlot* leftSlot() const { return m_leftSlot; }
    ui::TransitionSlot* rightSlot() const { return m_rightSlot; }
    ui::TransitionSlot* background() const { return m_background; }
    // The notes button while the time group shows it.
    QWidget* notesButton() const { return m_notesButton; }
    // The clock while the right section shows the time group.
    ui::Text* clock() const { return m_clock; }
    // The round buttons of the right section now, left to right.
    QList<CircularButton*> rightButtons() const;
    MiniPlayerMenu* menu() const { return m_menu; }
    BlinkingFrame* blinkingFrame() const { return m_frame; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void followBackground();
    void followWindowButton();
    void followLeft();
    void followRight();
    void followGroups();
    void followClock();
    std::unique_ptr<QWidget> buildRight();
    std::unique_ptr<QWidget> buildGroups(const MiniPlayerRightSection& section);

    const ViewContext& m_context;
    MiniPlayerViewModel& m_model;
    bool m_floating;
    bool m_doublePaneMode = false;
    bool m_built = false;
    MiniPlayerFacts m_facts;
    ui::TransitionSlot* m_background;
    QWidget* m_bar;
    ProgressBar* m_progressBar;
    QWidget* m_row;
    QWidget* m_left;
    CircularButton* m_windowButton = nullptr;
    QString m_windowButtonKey;
    ui::TransitionSlot* m_leftSlot;
    ui::TransitionSlot* m_rightSlot;
    double m_leftRemoval = 0.2;
    QPointer<ui::Text> m_clock;
    QPointer<ui::TransitionSlot> m_groupSlot;
    // The notes button, built by the scratchpad, while the time group shows it.
    QPointer<QWidget> m_notesButton;
    MiniPlayerMenu* m_menu;
    BlinkingFrame* m_frame;
    ui::Animated<double> m_blur;
};

// A plain fill of the category's colour over the whole strip at the model's blinking opacity.
class BlinkingFrame : public QWidget
{
    Q_OBJECT

public:
    explicit BlinkingFrame(QWidget* parent = nullptr);
    void follow(bool shown, const ui::NamedColor& color, double opacity);
    double opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::NamedColor m_color;
    double m_opacity = 0;
};

} // namespace kairu
