/*
 * Builds the mini player's round buttons and runs the overlay that fans them out. `follow`
 * compares new facts with the stored ones, rebuilds the buttons when the items or colours changed,
 * and starts the slide on opening. The slide value then reaches the screen through `place`, which
 * derives positions and opacity from it. Clicks go to the model, so the menu stays open until
 * `follow` is called with `shown` false.
 */
#include "gui/main/MiniPlayerMenu.h"

#include "app/main/MiniPlayerViewModel.h"
#include "gui/design/Animations.h"
#include "gui/design/CircularButton.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

namespace kairu {

CircularButton* miniPlayerButton(ui::Animator& animator, MiniPlayerViewModel& model,
                                 const MiniPlayerButtonFace& face, const MiniPlayerFacts& facts,
                                 QWidget* parent)
{
    const ui::NamedColor tint =
        face.primary ? miniPlayerPrimaryIconColor(facts) : miniPlayerSecondaryIconColor(facts);
    CircularButton::Payload payload;
    if (face.isText)
        payload.variant = CircularButton::Text{face.icon, tint};
    else
        payload.variant = CircularButton::ImageName{face.icon, tint};
    payload.color = face.tintedBackground ? tint.withOpacity(0.3) : ui::NamedColor::fixed(Qt::transparent);
    payload.radius = face.size;
    // The action is copied because `face` may be a temporary, as the close button's is; the model
    // is held by reference and must outlive the button.
    payload.action = [&model, action = face.action] { runMiniPlayerAction(model, action); };
    auto* button = new CircularButton(animator, std::move(payload), parent);
    button->setObjectName(face.icon);
    return button;
}

MiniPlayerMenu::MiniPlayerMenu(ui::Animator& animator, MiniPlayerViewModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_animator(animator), m_slide(animator, 0, [this] { place(); })
{
    newAnimation(m_slide, animator.settings(), quickSpring());
    hide();
}

void MiniPlayerMenu::follow(const MiniPlayerFacts& facts, bool shown)
{
    if (!shown) {
        // Closing skips the animation: the slide jumps to 0 so that the next opening starts from
        // the stack.
        if (m_isSliding) {
            m_isSliding = false;
            m_slide.set(0, std::nullopt);
            hide();
        }
        return;
    }
    const QList<MiniPlayerMenuButton> items = contextualMenuItems(facts);
    const bool restyled =
        miniPlayerBackgroundColor(miniPlayerBackgroundCase(facts), facts.activeColor) !=
            miniPlayerBackgroundColor(miniPlayerBackgroundCase(m_facts), m_facts.activeColor) ||
        miniPlayerPrimaryIconColor(facts) != miniPlayerPrimaryIconColor(m_facts);
    // While open, facts that change neither items nor colours leave the buttons alone. An opening
    // always rebuilds, since the stored facts may be stale.
    const bool rebuilt = !m_isSliding || items != m_items || restyled;
    m_facts = facts;
    m_items = items;
    if (rebuilt) {
        rebuild();
        update();
    }
    if (!m_isSliding) {
        m_isSliding = true;
        show();
        raise();
        m_slide.set(1);
    }
}

void MiniPlayerMenu::rebuild()
{
    // Deletion is deferred so that a rebuild reached from a button's own action does not destroy
    // it mid-call.
    for (CircularButton* button : std::exchange(m_buttons, {})) {
        button->hide();
        button->deleteLater();
    }
    if (m_close) {
        m_close->hide();
        m_close->deleteLater();
    }
    // Listed from the bottom of the stack up: later buttons lie over earlier ones.
    for (const MiniPlayerMenuButton& item : m_items) {
        CircularButton* button = miniPlayerButton(m_animator, m_model, item.face, m_facts, this);
        button->show();
        m_buttons << button;
    }
    m_close = miniPlayerButton(
        m_animator, m_model,
        {QStringLiteral("more-horizontal"), false, false, false, buttonSize, MiniPlayerAction::closeMenu},
        m_facts, this);
    m_close->show();
    place();
}

QPoint MiniPlayerMenu::stackPoint() const
{
    // At width 300 the close button starts at 300 - 8 - 40 = 252 and the stack at 252 - 4 - 40 =
    // 208.
    const int closeX = width() - rowPadding - buttonSize;
    return {closeX - rowSpacing - buttonSize, (height() - buttonSize) / 2};
}

void MiniPlayerMenu::place()
{
    const QPoint stack = stackPoint();
    const double slide = m_slide.value();
    for (int i = 0; i < m_buttons.size() && i < m_items.size(); ++i) {
        CircularButton* button = m_buttons[i];
        // With the stack at 208, an offset of -44 and a slide of 0.5 give x = 186. A spring may
        // overshoot 1, so only the opacity is clamped.
        button->setGeometry(stack.x() + qRound(m_items[i].offset * slide), stack.y(), buttonSize, buttonSize);
        ui::layer(button)->setOpacity(std::clamp(slide, 0.0, 1.0));
    }
    // Null until the first rebuild, which a resize can precede.
    if (m_close)
        m_close->setGeometry(stack.x() + buttonSize + rowSpacing, stack.y(), buttonSize, buttonSize);
}

void MiniPlayerMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ui::NamedColor backdrop =
        miniPlayerBackgroundColor(miniPlayerBackgroundCase(m_facts), m_facts.activeColor).withOpacity(0.7);
    painter.fillRect(rect(), ui::color(backdrop, this));
}

void MiniPlayerMenu::mousePressEvent(QMouseEvent* event)
{
    // Accepting keeps the press from the parent and brings the release here.
    event->accept();
}

void MiniPlayerMenu::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_model.toggleContextMenuActive(false);
}

void MiniPlayerMenu::resizeEvent(QResizeEvent*)
{
    place();
}

} // namespace kairu
