#pragma once

#include "app/main/types/MainMenuSelector.h"
#include "platform/ui/KeyChord.h"

#include <QList>
#include <QWidget>
#include <optional>

namespace kairu {

class AppState;
class SessionMachineObservable;

namespace ui {
class Animator;
}

// One row of the floating list: the destination's icon, then its title from 8 points after it, 44 points
// high with 12 points of side padding, which does not take clicks.
class FloatingTabBarRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal rowHeight = 44;
    static constexpr qreal sidePadding = 12;
    static constexpr qreal spacerLength = 8; // the least length of the gap before the title
    static constexpr qreal cornerRadius = 6;

    FloatingTabBarRow(MainMenuSelector menu, QWidget* parent = nullptr);

    const MainMenuSelector& menu() const { return m_menu; }
    QRectF iconRect() const;
    QRectF titleRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MainMenuSelector m_menu;
};

// The list the tab bar's More button opens: a row per destination More put in `tabBarItemSelectors`, with 24
// points of padding round them and no surface of its own (the modal panel gives it one). A click, or Ctrl
// and the row's key (Ctrl+7 for the first row on), opens the destination and closes the list; nothing works
// while the timer keeps the user on its screen. No row is shown as the active one.
class FloatingTabBarItems : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal ICON_SIZE = 16;
    static constexpr int padding = 24;

    // The state and the timer outlive the list.
    FloatingTabBarItems(AppState& appState, SessionMachineObservable& store, QWidget* parent = nullptr);

    const QList<FloatingTabBarRow*>& rows() const { return m_rows; }

private:
    void sync();
    void rebuild(const QList<MainMenuSelector>& items);

    AppState& m_appState;
    SessionMachineObservable& m_store;
    QList<MainMenuSelector> m_items;
    QList<FloatingTabBarRow*> m_rows;
    bool m_built = false;
};

// The chord that types `character` with Ctrl on the common layout: a character typed with Shift ("7" is
// plain, ":" is Shift and ";") takes Shift too.
ui::KeyChord commandChordFor(QChar character);

} // namespace kairu
