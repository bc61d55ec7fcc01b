#pragma once

#include "app/main/MiniPlayerRules.h"
#include "platform/ui/Animated.h"

#include <QWidget>

namespace kairu {

class CircularButton;
class MiniPlayerViewModel;

// The mini player's "more" menu: the strip's background dimmed at 0.7 over the row, and the round buttons
// that fan out to the left of the close button with a spring. A tap on the backdrop, the close button and
// every choice close the menu. Empty outside the running states.
class MiniPlayerMenu : public QWidget
{
    Q_OBJECT

public:
    static constexpr int buttonSize = 40;
    static constexpr int rowPadding = 8;
    static constexpr int rowSpacing = 4;

    MiniPlayerMenu(ui::Animator& animator, MiniPlayerViewModel& model, QWidget* parent = nullptr);

    // Shows the content for `facts` while `shown`, otherwise nothing.
    void follow(const MiniPlayerFacts& facts, bool shown);
    // Whether the content is on screen (the buttons then slide out).
    bool isSliding() const { return m_isSliding; }
    // How far the buttons are out: 0 stacked and hidden, 1 at their offsets.
    double slide() const { return m_slide.value(); }
    const QList<CircularButton*>& buttons() const { return m_buttons; }
    CircularButton* closeButton() const { return m_close; }
    // Where the menu's buttons stack while they are in.
    QPoint stackPoint() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void place();

    MiniPlayerViewModel& m_model;
    ui::Animator& m_animator;
    MiniPlayerFacts m_facts;
    QList<MiniPlayerMenuButton> m_items;
    QList<CircularButton*> m_buttons;
    CircularButton* m_close = nullptr;
    bool m_isSliding = false;
    ui::Animated<double> m_slide;
};

// One round button of the mini player, drawn from its face in the strip's colours.
CircularButton* miniPlayerButton(ui::Animator& animator, MiniPlayerViewModel& model,
                                 const MiniPlayerButtonFace& face, const MiniPlayerFacts& facts,
                                 QWidget* parent);

} // namespace kairu
