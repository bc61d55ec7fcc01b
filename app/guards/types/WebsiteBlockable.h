#pragma once

#include "app/guards/types/RunningApplication.h"

#include <QString>

namespace kairu {

// Declared with the synced settings; only passed through here.
enum class WebsiteBlockerType;

// Browser website blocking for the current lists, behind an interface so that the session engine does not
// link the blocker (`WebsiteBlocker`, over the desktop's proxy settings).
class WebsiteBlockable
{
public:
    virtual ~WebsiteBlockable() = default;
    // Runs the prepared script in the open browsers (throttled inside the blocker).
    virtual void runWebsiteBlocker() = 0;
    // Runs the restore script that undoes the blocking in the open browsers.
    virtual void clearWebsiteBlocker() = 0;
    // `bundleIdentifier` is lower case.
    virtual bool isSupportedBrowser(const QString& bundleIdentifier) const = 0;
    // Prepares the script for `app` with the given intention, category title, list kind and lists (one
    // entry per line).
    virtual void updateWebBlockerScript(const RunningApplication& app, const QString& taskName,
                                        const QString& projectName, WebsiteBlockerType websiteBlockerType,
                                        const QString& websitesToBlock, const QString& websitesToAllow) = 0;
    // Drops the prepared script.
    virtual void clearWebsiteBlockerScript() = 0;
};

class NullWebsiteBlocker final : public WebsiteBlockable
{
public:
    void runWebsiteBlocker() override {}
    void clearWebsiteBlocker() override {}
    bool isSupportedBrowser(const QString&) const override { return false; }
    void updateWebBlockerScript(const RunningApplication&, const QString&, const QString&, WebsiteBlockerType,
                                const QString&, const QString&) override
    {
    }
    void clearWebsiteBlockerScript() override {}
};

} // namespace kairu
