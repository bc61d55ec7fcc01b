/*
 * Keeps at most one current overlay in step with a value owned by the caller. `update` reads the
 * binding and calls either `present` or `hide`; a cancel writes the binding and calls `update`
 * again, so closing takes the same path as a change made by the caller. The key remembered beside
 * the overlay decides whether a panel is kept or replaced.
 */
#include "gui/design/ModalPresenter.h"

namespace kairu {

OverlayLayout modalOverlayLayout(Edge from, qreal maxWidth)
{
    return {from, maxWidth,
            from == Edge::bottom ? Qt::AlignBottom | Qt::AlignHCenter : Qt::AlignTop | Qt::AlignHCenter};
}

// Doesn't call `update` itself: during base construction a virtual call can't reach the derived
// class, whose binding doesn't exist yet.
OverlayPresenter::OverlayPresenter(ui::Animator& animator, AppState& appState, QWidget* presenting,
                                   OverlayType type, OverlayLayout layout)
    : m_animator(animator), m_appState(appState), m_presenting(presenting), m_type(type), m_layout(layout)
{
}

OverlayPresenter::~OverlayPresenter()
{
    hide();
}

void OverlayPresenter::present(const QString& key, const std::function<std::unique_ptr<QWidget>()>& build,
                               std::function<void()> onBackgroundClick, std::function<void()> onCancel)
{
    if (m_overlay && key == m_key) {
        // The panel and its content stay and `build` isn't run, but the callbacks are renewed
        // because they may have captured an older item.
        m_overlay->setCallbacks(std::move(onBackgroundClick), std::move(onCancel));
        return;
    }
    // Must come before the key is stored, since `hide` clears it.
    hide();
    if (!m_presenting)
        return;
    m_key = key;
    m_overlay = new OverlayView(m_animator, m_appState,
                                {m_type, m_layout, std::move(onBackgroundClick), std::move(onCancel)},
                                build(), m_presenting);
}

void OverlayPresenter::hide()
{
    if (m_overlay)
        m_overlay->dismiss();
    // Forgotten at once, even if the panel is still leaving, so that the next `present` builds a
    // new one instead of reusing it.
    m_overlay = nullptr;
    m_key.clear();
}

ModalFlagPresenter::ModalFlagPresenter(ui::Animator& animator, AppState& appState, QWidget* presenting,
                                       ModalBinding<bool> isPresented, OverlayType type, OverlayLayout layout,
                                       Content content)
    : OverlayPresenter(animator, appState, presenting, type, layout), m_isPresented(std::move(isPresented)),
      m_content(std::move(content))
{
    // Runs last, once the binding and the content factory are in place, so a flag that is already
    // true shows its panel immediately.
    update();
}

void ModalFlagPresenter::update()
{
    if (!m_isPresented.get()) {
        hide();
        return;
    }
    // A popup closes only when its caller clears the flag.
    std::function<void()> cancel;
    // For a popup `cancel` stays empty.
    if (type() == OverlayType::modal)
        cancel = [this] {
            m_isPresented.set(false);
            // Reads the flag again rather than hiding directly: if the setter leaves it true, the
            // panel stays.
            update();
        };
    // The key is constant, so repeated updates while the flag is true keep one panel; clearing the
    // flag and setting it again builds the content anew.
    present(QStringLiteral("presented"), m_content, {}, std::move(cancel));
}

ModalFlagPresenter* modal(ui::Animator& animator, AppState& appState, QWidget* presenting,
                          ModalBinding<bool> isPresented, ModalFlagPresenter::Content content, Edge from,
                          qreal maxWidth)
{
    auto* presenter =
        new ModalFlagPresenter(animator, appState, presenting, std::move(isPresented), OverlayType::modal,
                               modalOverlayLayout(from, maxWidth), std::move(content));
    // Hands ownership to the presenting view, so callers needn't delete the returned presenter.
    presenter->setParent(presenting);
    return presenter;
}

ModalFlagPresenter* popup(ui::Animator& animator, AppState& appState, QWidget* presenting,
                          ModalBinding<bool> isPresented, ModalFlagPresenter::Content content, Edge from,
                          qreal maxWidth, Qt::Alignment alignment)
{
    auto* presenter =
        new ModalFlagPresenter(animator, appState, presenting, std::move(isPresented), OverlayType::popup,
                               {from, maxWidth, alignment}, std::move(content));
    presenter->setParent(presenting);
    return presenter;
}

} // namespace kairu
