#pragma once

#include "app/main/iOSMenuSelectorModel.h"
#include "platform/ui/Animated.h"

#include <QList>
#include <QWidget>
#include <optional>

namespace kairu {

class ActivityMenu;
class AppState;

// One icon of the compact selector: white when it is the selection (with a dot beneath), 80 % white under the
// pointer, 60 % otherwise; the whole 32 by 44 area, rounded by 6 points, takes the pointer and the click.
class iOSMenuSelectorEntry : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize size{32, 44};
    static constexpr qreal iconSide = 16;
    static constexpr qreal hitRadius = 6;
    static constexpr double activeOpacity = 1.0;
    static constexpr double hoveredOpacity = 0.8;
    static constexpr double restingOpacity = 0.6;
    static constexpr double dotOpacity = 0.6;

    static double iconOpacity(bool isActive, bool hovered);

    iOSMenuSelectorEntry(ui::Animator& animator, MainMenuSelector menu, QWidget* parent = nullptr);

    const MainMenuSelector& menu() const { return m_menu; }
    bool isActive() const { return m_isActive; }
    // The icon's opacity now; it moves with the change's animation.
    double currentIconOpacity() const { return m_iconOpacity.value(); }
    void setLook(bool isActive, bool hovered);
    // The icon and the dot, as the bar's shadow follows them: in `color`, at the opacity they have now.
    void paintGlyphs(QPainter& painter, const QColor& color) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MainMenuSelector m_menu;
    bool m_isActive = false;
    ui::Animated<double> m_iconOpacity;
};

// The small floating bar of icons with which a screen switches between a few related destinations: the timer
// and the scratchpad during a session, the scratchpad and the calendar in the working pane of the two-pane
// layout. The variant decides the destinations and the selection they read and write (see
// iOSMenuSelectorModel). With fewer than two destinations it is an empty strip that keeps the same 24 points
// of bottom spacing.
class iOSMenuSelector : public QWidget
{
    Q_OBJECT

public:
    using Variant = iOSMenuSelectorModel::Variant;
    static constexpr int barPadding = 16;
    static constexpr qreal barRadius = 32;
    static constexpr qreal shadowRadius = 20;
    static constexpr double backgroundWhite = 0.15; // white over black

    // The state and the selection outlive the selector.
    iOSMenuSelector(ui::Animator& animator, AppState& appState, ActivityMenu& workingMenu, Variant variant,
                    bool isDoublePaneMode, QWidget* parent = nullptr);
    ~iOSMenuSelector() override;

    const iOSMenuSelectorModel& model() const { return m_model; }
    void setVariant(Variant variant);
    void setIsDoublePaneMode(bool isDoublePaneMode);

    const std::optional<MainMenuSelector>& hoveredItem() const { return m_hoveredItem; }
    const QList<iOSMenuSelectorEntry*>& entries() const { return m_entries; }
    // The drawn bar; hidden when there is nothing to choose between.
    QWidget* bar() const { return m_bar; }

private:
    void rebuild();
    void removeEntries();
    void applyLooks();
    void setHoveredItem(const std::optional<MainMenuSelector>& item);

    ui::Animator& m_animator;
    iOSMenuSelectorModel m_model;
    std::optional<MainMenuSelector> m_hoveredItem;
    QWidget* m_bar;
    QList<iOSMenuSelectorEntry*> m_entries;
};

} // namespace kairu
