#pragma once

#include "AppFixture.h"
#include "FakeSleepSource.h"
#include "gui/kairu/AppDelegate.h"
#include "gui/shell/MacStatusBar.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/StatusItemView.h"

#include <QAction>
#include <QMenu>
#include <memory>

namespace kairu::test {

// The app and its delegate over a fake sleep; the delegate's exits are recorded instead of ending the loop.
struct DelegateFixture
{
    // `prepare` sets up the app's platform before the app starts.
    explicit DelegateFixture(const std::function<void(AppFixture&)>& prepare = {})
    {
        if (prepare)
            prepare(f);
        app = &f.start();
        f.settle();
    }

    AppDelegate& makeDelegate(std::shared_ptr<TimeZoneWatcher> timeZoneWatcher = nullptr)
    {
        delegate = std::make_unique<AppDelegate>(
            *app,
            AppDelegate::Platform{sleep, std::move(timeZoneWatcher), [this](int code) { exits << code; },
                                  [this] {
                                      auto view = std::make_unique<RecordingStatusItemView>();
                                      view->available = trayAvailable;
                                      tray = view.get();
                                      return std::unique_ptr<StatusItemView>(std::move(view));
                                  }});
        return *delegate;
    }

    AppDelegate& launched()
    {
        makeDelegate().applicationDidFinishLaunching();
        return *delegate;
    }

    MainWindow& window() const { return *delegate->window(); }

    // A pending change on the main context, which only a save ends.
    void changeUnsaved() const
    {
        QVERIFY(app->dataController().context().change(u"SessionTask"_qs,
                                                       u"DELETE FROM SessionTask WHERE 0"_qs, {}));
        QVERIFY(app->dataController().context().hasChanges());
    }
    bool saved() const { return !app->dataController().context().hasChanges(); }

    AppFixture f;
    App* app = nullptr;
    std::shared_ptr<FakeSleepSource> sleep = std::make_shared<FakeSleepSource>(&f.trace);
    QList<int> exits;
    // Whether the tray item finds a tray at the launch; the item the launch made.
    bool trayAvailable = true;
    RecordingStatusItemView* tray = nullptr;
    std::unique_ptr<AppDelegate> delegate;
};

// The status menu's item with `text`.
inline QAction* trayItem(AppDelegate& delegate, const QString& text)
{
    QList<QAction*> actions = delegate.statusBar()->statusMenu().actions();
    actions << delegate.statusBar()->confirmEndSessionStatusItem();
    for (QAction* action : actions)
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace kairu::test
