#pragma once

#include "app/main/types/HasOnCancel.h"
#include "gui/design/OverlayView.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>

namespace kairu {

// A modal's panel stands at the bottom when it comes from the bottom, at the top otherwise.
OverlayLayout modalOverlayLayout(Edge from, qreal maxWidth);

// A value the caller owns and the presenter reads and writes back: what decides whether a panel is shown.
template <typename T> struct ModalBinding
{
    std::function<T()> get;
    std::function<void(T)> set;
};

// Something presented by identity: the same id keeps its panel, a new one replaces it.
template <typename T>
concept IdentifiableItem = requires(const T& item)
{
    {
        item.id()
        } -> std::convertible_to<QString>;
};

// Shows one overlay over a presenting view while the caller's binding says so. `update()` reads the binding
// again: connect the binding's change signal to it (it also runs once at construction and after every cancel,
// so a plain value works too). The content is built when a panel comes and goes with it; a panel keeps its
// content while the presented identity stays the same.
class OverlayPresenter : public QObject
{
    Q_OBJECT

public:
    OverlayPresenter(ui::Animator& animator, AppState& appState, QWidget* presenting, OverlayType type,
                     OverlayLayout layout);
    ~OverlayPresenter() override;

    // The shown panel; none while nothing is presented (a leaving one no longer counts).
    OverlayView* overlay() const { return m_overlay; }
    virtual void update() = 0;

protected:
    OverlayType type() const { return m_type; }
    // Shows the panel for `key`, building its content only when the key is new.
    void present(const QString& key, const std::function<std::unique_ptr<QWidget>()>& build,
                 std::function<void()> onBackgroundClick, std::function<void()> onCancel);
    void hide();

private:
    ui::Animator& m_animator;
    AppState& m_appState;
    QPointer<QWidget> m_presenting;
    OverlayType m_type;
    OverlayLayout m_layout;
    QPointer<OverlayView> m_overlay;
    QString m_key;
};

// Presents a modal panel while the binding holds an item, built from that item. Cancelling (Escape or the
// backdrop) runs the item's own `onCancel` when it has one, and otherwise clears the binding; a backdrop
// click first runs `onBackgroundClick` with the item.
template <IdentifiableItem Item> class ModalItemPresenter final : public OverlayPresenter
{
public:
    using Content = std::function<std::unique_ptr<QWidget>(const Item&)>;

    ModalItemPresenter(ui::Animator& animator, AppState& appState, QWidget* presenting,
                       ModalBinding<std::optional<Item>> item, Edge from, qreal maxWidth,
                       std::function<void(const Item&)> onBackgroundClick, Content content)
        : OverlayPresenter(animator, appState, presenting, OverlayType::modal,
                           modalOverlayLayout(from, maxWidth)),
          m_item(std::move(item)), m_onBackgroundClick(std::move(onBackgroundClick)),
          m_content(std::move(content))
    {
        update();
    }

    void update() override
    {
        const std::optional<Item> item = m_item.get();
        if (!item) {
            hide();
            return;
        }
        present(
            QString(item->id()), [this, &item] { return m_content(*item); },
            [this, item = *item] {
                if (m_onBackgroundClick)
                    m_onBackgroundClick(item);
            },
            cancelAction(*item));
    }

private:
    std::function<void()> cancelAction(const Item& item)
    {
        if constexpr (HasOptionalOnCancel<Item>) {
            if (auto own = item.onCancel())
                return [this, own = *own] {
                    own();
                    update();
                };
        }
        return [this] {
            m_item.set(std::nullopt);
            update();
        };
    }

    ModalBinding<std::optional<Item>> m_item;
    std::function<void(const Item&)> m_onBackgroundClick;
    Content m_content;
};

// The same for a flag: shown while it is true; cancelling sets it false.
class ModalFlagPresenter final : public OverlayPresenter
{
    Q_OBJECT

public:
    using Content = std::function<std::unique_ptr<QWidget>()>;

    ModalFlagPresenter(ui::Animator& animator, AppState& appState, QWidget* presenting,
                       ModalBinding<bool> isPresented, OverlayType type, OverlayLayout layout,
                       Content content);
    void update() override;

private:
    ModalBinding<bool> m_isPresented;
    Content m_content;
};

// The modal presenters over `presenting` (owned by it), from the bottom at most 380 points wide unless told.
template <IdentifiableItem Item>
ModalItemPresenter<Item>* modal(ui::Animator& animator, AppState& appState, QWidget* presenting,
                                ModalBinding<std::optional<Item>> item,
                                typename ModalItemPresenter<Item>::Content content, Edge from = Edge::bottom,
                                qreal maxWidth = 380, std::function<void(const Item&)> onBackgroundClick = {})
{
    auto* presenter =
        new ModalItemPresenter<Item>(animator, appState, presenting, std::move(item), from, maxWidth,
                                     std::move(onBackgroundClick), std::move(content));
    presenter->setParent(presenting);
    return presenter;
}
ModalFlagPresenter* modal(ui::Animator& animator, AppState& appState, QWidget* presenting,
                          ModalBinding<bool> isPresented, ModalFlagPresenter::Content content,
                          Edge from = Edge::bottom, qreal maxWidth = 380);

// A popup over `presenting` while the flag is true: no backdrop and no Escape; it closes when the caller
// clears the flag. `alignment` places it along the edges it does not come from.
ModalFlagPresenter* popup(ui::Animator& animator, AppState& appState, QWidget* presenting,
                          ModalBinding<bool> isPresented, ModalFlagPresenter::Content content,
                          Edge from = Edge::bottom, qreal maxWidth = 380,
                          Qt::Alignment alignment = Qt::AlignBottom | Qt::AlignHCenter);

} // namespace kairu
