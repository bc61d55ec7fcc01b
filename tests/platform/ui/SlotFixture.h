#pragma once

#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/AnimationSettings.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TransitionSlot.h"

#include <QTest>
#include <QWidget>

namespace kairu::test {

// An animator on virtual time with the user's animation switch at hand.
struct VirtualAnimator
{
    explicit VirtualAnimator(bool disableAnimation = false) : settings(disableAnimation) {}

    ManualClock clock;
    ManualScheduler scheduler{clock};
    ui::FixedAnimationSettings settings;
    ui::Animator animator{clock, scheduler, settings};
};

// A window filled by one transition slot, on virtual time.
struct SlotFixture : VirtualAnimator
{
    explicit SlotFixture(bool disableAnimation = false) : VirtualAnimator(disableAnimation)
    {
        window.resize(160, 100);
        slot = new ui::TransitionSlot(animator, &window);
        slot->resize(window.size());
    }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    // A plain child named `key`; its build and hooks are logged.
    ui::TransitionSlot::Content content(const QString& key)
    {
        return {key,
                [this, key] {
                    log << "build " + key;
                    auto widget = std::make_unique<QWidget>();
                    widget->setObjectName(key);
                    return widget;
                },
                [this, key] { log << "insert " + key; }, [this, key] { log << "remove " + key; }};
    }

    // What the layer of `widget` does now; identity for a widget without one.
    static ui::LayerState layerOf(QWidget* widget)
    {
        auto* layer = widget ? qobject_cast<ui::Layer*>(widget->graphicsEffect()) : nullptr;
        return layer ? layer->state() : ui::LayerState{};
    }
    ui::LayerState inserted() const { return layerOf(slot->currentWidget()); }
    ui::LayerState leaving() const { return layerOf(slot->leaving().value(0)); }

    QWidget window;
    ui::TransitionSlot* slot;
    QStringList log;
};

} // namespace kairu::test
