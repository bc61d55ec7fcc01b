#pragma once

#include "app/main/ActivityMenu.h"
#include "app/main/MainWindowObserver.h"
#include "app/settings/AppStateFixture.h"
#include "gui/design/ControlFixture.h"
#include "gui/design/ViewFixtures.h"
#include "gui/main/MenuEntry.h"
#include "gui/main/MenuEnvironment.h"
#include "platform/ui/Sync.h"

#include <QTest>

Q_DECLARE_METATYPE(kairu::MainMenuSelector)

namespace kairu::test {

// Everything the menus read, on virtual time: a fresh app state, a fake timer, the theme with a red accent,
// the window observer of a wide window and the session pages' selection.
struct MenuFixture
{
    explicit MenuFixture(bool disableAnimation = false) : time(disableAnimation)
    {
        AppStateFixture::clearDefaults();
        state.make();
    }

    AppState& appState() { return *state.appState; }
    FakeSessionMachine& machine() { return theme.machine; }
    MenuEnvironment environment()
    {
        return {time.animator, appState(), theme.machine, *theme.theme, observer};
    }

    // How many times the window switched pages.
    int navigations() const
    {
        int count = 0;
        for (const QString& call : state.log.calls)
            count += call.startsWith(QLatin1String("pagination:")) ? 1 : 0;
        return count;
    }

    // Sets the timer state and lets the menus follow.
    void setState(SessionState value)
    {
        machine().setState(value);
        ui::flush();
    }

    VirtualAnimator time;
    AppStateFixture state;
    ThemeFixture theme;
    MainWindowObserver observer{900.0};
    ActivityMenu activityMenu;
};

// Presses Ctrl with `key` (and any other modifiers) in the active window; the menus follow at once.
inline void pressCommand(QWidget& window, Qt::Key key, Qt::KeyboardModifiers more = {})
{
    QTest::keyClick(&window, key, Qt::ControlModifier | more);
    ui::flush();
}

// Clicks the middle of `widget`; the menus follow at once.
inline void click(QWidget* widget, QPoint at = {})
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    ui::flush();
}

// Whether `entry` shows its dot: a pixel of the accent in the dot's square.
inline bool showsDot(MenuEntry& entry)
{
    const QImage image = grabView(entry, ui::Appearance::light);
    const QRectF dot = menuEntryGeometry(entry.size(), entry.iconSide()).dot;
    return findColor(image, dot.toAlignedRect(), ui::color(entry.model().color, &entry), 40).has_value();
}

} // namespace kairu::test
