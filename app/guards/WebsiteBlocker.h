#pragma once

#include "app/guards/types/WebsiteBlockable.h"
#include "platform/time/Scheduler.h"
#include "platform/webfilter/HostRules.h"

#include <QFuture>
#include <QObject>
#include <QThread>
#include <functional>
#include <memory>

namespace kairu {

class DesktopProxySettings;
class ProxyPhase;

// Website blocking for the browsers that follow the desktop's proxy settings: while a session or a break
// blocks sites, the desktop's setting points at a PAC file that sends the refused hosts (or, for an allow
// list, all but the allowed ones) to a filtering proxy on 127.0.0.1. No root is needed and the network is
// never cut: without Kairu every request goes direct. Which browser is in front does not matter, so there is
// no script to run: `isSupportedBrowser` is false and `runWebsiteBlocker` does nothing.
//
// The first `updateWebBlockerScript` whose rules refuse anything starts a phase, later ones with other rules
// change it; `clearWebsiteBlockerScript` ends it at once and `clearWebsiteBlocker` 2 seconds later, unless an
// update for the next phase comes first, which then keeps blocking without a gap. The desktop's settings are
// read and written on a worker of the blocker's own (they run programs), in the order of the calls. GUI
// thread.
//
// The website page's status line shows `statusLine()` and follows `statusLineChanged`.
class WebsiteBlocker final : public QObject, public WebsiteBlockable
{
    Q_OBJECT

public:
    // Made on the worker, when the blocker starts.
    using SettingsFactory = std::function<std::unique_ptr<DesktopProxySettings>()>;

    static constexpr Scheduler::Duration clearDelay{2000};

    // The restore file and the PAC files go in `stateFolder`.
    WebsiteBlocker(SettingsFactory makeSettings, QString stateFolder, Scheduler& scheduler,
                   QObject* parent = nullptr);
    ~WebsiteBlocker() override;

    // At program start: puts back the settings a killed run left, and finds out whether blocking can work
    // here.
    void start();
    // At quit: ends a phase; finished once the desktop's settings are back.
    QFuture<void> endAtQuit();

    void runWebsiteBlocker() override {}
    void clearWebsiteBlocker() override;
    bool isSupportedBrowser(const QString&) const override { return false; }
    void updateWebBlockerScript(const RunningApplication& app, const QString& taskName,
                                const QString& projectName, WebsiteBlockerType websiteBlockerType,
                                const QString& websitesToBlock, const QString& websitesToAllow) override;
    void clearWebsiteBlockerScript() override;

    // Whether the worker has done every step asked of it.
    bool isSettled() const { return m_inFlight == 0; }
    // Whether a phase has been asked for and not ended.
    bool isBlocking() const { return m_blocking; }
    // Why blocking cannot work on this desktop; empty while it can (or before `start` found out).
    const QString& unavailableReason() const { return m_unavailableReason; }
    // Whether the user's proxy values of an earlier phase could not be put back yet (then retried at each
    // phase end and each start).
    bool restorePending() const { return m_restorePending; }
    // How blocking works here, or why it does not, in one line.
    QString statusLine() const;

    // The page a refused plain-http request gets: the title, the subtitle and the session's label.
    static QByteArray refusalPage(const QString& projectName, const QString& taskName);

Q_SIGNALS:
    void statusLineChanged();
    // A posted step of the worker ended (tests wait on it).
    void settled();

private:
    void endPhase();
    void post(std::function<QString(ProxyPhase&)> step);
    void setUnavailableReason(const QString& reason, bool restorePending);

    QThread m_worker;
    QObject* m_context = nullptr; // lives on the worker
    // Made, used and ended on the worker alone.
    std::shared_ptr<std::unique_ptr<ProxyPhase>> m_phase;
    Scheduler& m_scheduler;
    Cancellable m_pendingClear;
    bool m_blocking = false;
    HostRules m_rules;
    QByteArray m_page;
    QString m_unavailableReason;
    bool m_restorePending = false;
    int m_inFlight = 0;
};

} // namespace kairu
