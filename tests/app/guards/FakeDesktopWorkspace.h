#pragma once

#include "app/guards/types/ApplicationWorkspace.h"

#include <QHash>
#include <map>

namespace kairu::test {

// A desktop the test arranges: the application in front, the titles of processes' front windows, and the
// two notices the tracker listens to, sent when the test says.
class FakeDesktopWorkspace final : public ApplicationWorkspace
{
public:
    std::optional<RunningApplication> frontmostApplication() const override
    {
        ++frontReads;
        return front;
    }
    std::optional<QString> mainBundleIdentifier() const override { return QStringLiteral("org.kairu.test"); }
    void hide(const RunningApplication&) override {}
    Cancellable observeDidActivateApplication(std::function<void(const RunningApplication&)> onActivate) override
    {
        m_activate = std::move(onActivate);
        return Cancellable([this] { m_activate = nullptr; });
    }
    std::optional<QString> frontWindowTitle(qint64 processId) const override
    {
        ++titleReads;
        const auto it = titles.constFind(processId);
        return it == titles.cend() ? std::nullopt : std::optional(*it);
    }
    Cancellable observeFrontWindowTitle(std::function<void()> onChange) override
    {
        m_retitle = std::move(onChange);
        return Cancellable([this] { m_retitle = nullptr; });
    }

    // `app` comes to the front with a window titled `title` (none: no title to read).
    void activate(const RunningApplication& app, std::optional<QString> title)
    {
        front = app;
        if (title)
            titles.insert(app.processId, *title);
        else
            titles.remove(app.processId);
        if (m_activate)
            m_activate(app);
    }
    // None: the front window has no title to read any more.
    void retitle(const std::optional<QString>& title)
    {
        if (title)
            titles.insert(front->processId, *title);
        else
            titles.remove(front->processId);
        if (m_retitle)
            m_retitle();
    }

    std::optional<RunningApplication> front;
    QHash<qint64, QString> titles;
    mutable int frontReads = 0;
    mutable int titleReads = 0;

private:
    std::function<void(const RunningApplication&)> m_activate;
    std::function<void()> m_retitle;
};

} // namespace kairu::test
