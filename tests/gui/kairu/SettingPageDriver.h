#pragma once

#include "DelegateFixture.h"
#include "SettingSidebarRow.h"
#include "app/model/Localization.h"
#include "gui/settings/SettingDetailPane.h"
#include "platform/ui/Sync.h"

#include <QScrollArea>
#include <QtTest>

namespace kairu::test {

// A click in the middle of `widget` (or at `at` inside it), through its window as a user's pointer, once
// every scroll area around it has scrolled it into view; `settle` runs before and after. False when the
// widget is not shown.
inline bool clickThroughWindow(QWidget* widget, const std::function<void()>& settle,
                               std::optional<QPoint> at = std::nullopt)
{
    if (!widget || !widget->isVisible())
        return false;
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget())
        if (auto* scrolling = qobject_cast<QScrollArea*>(up))
            scrolling->ensureWidgetVisible(widget);
    settle();
    // A sheet may stand in a window of its own.
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(top, at.value_or(widget->rect().center())));
    settle();
    return true;
}

// The app and its delegate with the window shown and active, and a user's way to a settings page: the
// tray's settings command, then the page's sidebar row.
struct SettingPageDriver
{
    explicit SettingPageDriver(const std::function<void(AppFixture&)>& prepare = {})
        : d(std::make_unique<DelegateFixture>(prepare))
    {
        d->launched();
        window().activateWindow();
        if (!QTest::qWaitForWindowActive(&window()))
            qWarning("The main window did not become active");
        settle();
    }

    MainWindow& window() const { return d->window(); }
    App& app() const { return *d->app; }

    static void settle()
    {
        ui::flush();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // The page's frame; null when the settings or the page did not open.
    QWidget* open(PreferenceMenu page)
    {
        if (auto* command = trayItem(*d->delegate, localizedString(QStringLiteral("$preferences"))))
            command->trigger();
        settle();
        auto* screen = window().findChild<SettingView*>();
        if (!screen)
            return nullptr;
        if (screen->detailPane()->shownPage() != std::optional(page)) {
            SettingMenuItem* row = sidebarRow(*screen, page);
            if (!row)
                return nullptr;
            click(row);
        }
        return screen->detailPane()->shownPage() == std::optional(page) ? screen->detailPane()->page()
                                                                        : nullptr;
    }

    // A click in the middle of `widget` (or at `at` inside it), through the window as a user's pointer;
    // false when it is not shown.
    bool click(QWidget* widget, std::optional<QPoint> at = std::nullopt)
    {
        return clickThroughWindow(widget, settle, at);
    }

    std::unique_ptr<DelegateFixture> d;
};

} // namespace kairu::test
