/*
 * Starts, changes and ends a proxy phase on a worker thread as a session's rules come and go. The
 * GUI thread compares new rules and page with the last ones sent and posts a step only when
 * something differs. The worker's event loop runs the steps in the order they were posted, and
 * post() brings each step's reason back for the status line. The flags, rules and step counter
 * belong to the GUI thread, while the ProxyPhase is used on the worker alone.
 */
#include "app/guards/WebsiteBlocker.h"

#include "app/settings/types/WebsiteBlockerType.h"
#include "platform/webfilter/DesktopProxySettings.h"
#include "platform/webfilter/ProxyPhase.h"

#include <QPointer>
#include <QPromise>

namespace kairu {

WebsiteBlocker::WebsiteBlocker(SettingsFactory makeSettings, QString stateFolder, Scheduler& scheduler,
                               QObject* parent)
    : QObject(parent), m_phase(std::make_shared<std::unique_ptr<ProxyPhase>>()), m_scheduler(scheduler)
{
    m_worker.setObjectName(QStringLiteral("kairu-webblock"));
    // Has no parent, because Qt cannot move an object with a parent to another thread; it is
    // deleted when the worker finishes instead.
    m_context = new QObject;
    m_context->moveToThread(&m_worker);
    connect(&m_worker, &QThread::finished, m_context, &QObject::deleteLater);
    m_worker.start();
    // Posted before any other step can be, so the later ones find the phase already made.
    QMetaObject::invokeMethod(
        m_context,
        [phase = m_phase, makeSettings = std::move(makeSettings), folder = std::move(stateFolder)] {
            *phase = std::make_unique<ProxyPhase>(makeSettings(), folder);
        },
        Qt::QueuedConnection);
}

WebsiteBlocker::~WebsiteBlocker()
{
    // The delayed clear calls back into this object, so it must not fire once destruction has
    // begun.
    m_pendingClear.cancel();
    // A phase still running (a quit that did not go through `endAtQuit`) ends before the worker does.
    QMetaObject::invokeMethod(
        m_context,
        [phase = m_phase] {
            phase->reset();
            // From inside the loop: a quit sent before it has begun would be lost.
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    // Waits for the loop to end: a QThread must not be destroyed while its thread still runs.
    m_worker.wait();
}

// Runs `step` on the worker and brings its answer back to the GUI thread. The destructor waits for
// the worker, so the blocker still exists while a step runs; an answer not delivered by then is
// discarded with it.
void WebsiteBlocker::post(std::function<QString(ProxyPhase&)> step)
{
    ++m_inFlight;
    QMetaObject::invokeMethod(
        m_context,
        [phase = m_phase, step = std::move(step), self = QPointer<WebsiteBlocker>(this)] {
            const QString reason = step(**phase);
            const bool pending = (*phase)->restorePending();
            QMetaObject::invokeMethod(
                self,
                [self, reason, pending] {
                    if (!self)
                        return;
                    // Lowered before the signals, so a slot on settled() reads the right count.
                    // After two posts settled() comes twice, and isSettled() is true only at the
                    // second.
                    --self->m_inFlight;
                    self->setUnavailableReason(reason, pending);
                    Q_EMIT self->settled();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void WebsiteBlocker::start()
{
    post([](ProxyPhase& phase) {
        phase.restoreLeftOver();
        return phase.unavailableReason();
    });
}

QFuture<void> WebsiteBlocker::endAtQuit()
{
    m_pendingClear.cancel();
    m_blocking = false;
    m_rules = {};
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    // Queued behind the steps already posted, so an apply() still waiting runs first and is then
    // ended. It does not go through post(), so isSettled() takes no account of it; the future
    // tells when it is done.
    QMetaObject::invokeMethod(
        m_context,
        [phase = m_phase, promise] {
            if (*phase)
                (*phase)->end();
            promise->finish();
        },
        Qt::QueuedConnection);
    return future;
}

void WebsiteBlocker::updateWebBlockerScript(const RunningApplication&, const QString& taskName,
                                            const QString& projectName, WebsiteBlockerType websiteBlockerType,
                                            const QString& websitesToBlock, const QString& websitesToAllow)
{
    // The next phase's rules come within the delayed clear: blocking goes on without a gap.
    m_pendingClear.cancel();
    const bool deny = websiteBlockerType == WebsiteBlockerType::DenyList;
    const HostRules rules = HostRules::fromList(deny ? HostRules::Mode::deny : HostRules::Mode::allow,
                                                deny ? websitesToBlock : websitesToAllow);
    // Rules that refuse nothing need no proxy, so a running phase is ended instead of changed.
    if (!rules.refusesAnything()) {
        endPhase();
        return;
    }
    const QByteArray page = refusalPage(projectName, taskName);
    // `m_blocking` is part of the test because the same rules must be sent again after a phase has
    // ended. The page names the task, so a new task under equal rules is still posted.
    if (m_blocking && rules == m_rules && page == m_page)
        return;
    m_blocking = true;
    m_rules = rules;
    m_page = page;
    post([rules, page](ProxyPhase& phase) { return phase.apply(rules, page); });
}

void WebsiteBlocker::clearWebsiteBlockerScript()
{
    m_pendingClear.cancel();
    endPhase();
}

void WebsiteBlocker::clearWebsiteBlocker()
{
    if (!m_blocking)
        return;
    // If the phase has ended in some other way by then, endPhase() finds `m_blocking` false and
    // does nothing.
    m_pendingClear = m_scheduler.after(clearDelay, [this] { endPhase(); });
}

void WebsiteBlocker::endPhase()
{
    if (!m_blocking)
        return;
    // Changed at once, before the worker has acted: isBlocking() tells what was asked for, not
    // what the desktop's settings are at this moment.
    m_blocking = false;
    m_rules = {};
    m_page.clear();
    post([](ProxyPhase& phase) {
        phase.end();
        return phase.unavailableReason();
    });
}

void WebsiteBlocker::setUnavailableReason(const QString& reason, bool restorePending)
{
    if (reason == m_unavailableReason && restorePending == m_restorePending)
        return;
    m_unavailableReason = reason;
    m_restorePending = restorePending;
    Q_EMIT statusLineChanged();
}

QString WebsiteBlocker::statusLine() const
{
    // Settings still to be put back come first, even when there is also a reason why blocking
    // cannot work.
    if (m_restorePending)
        return qtTrId("$website_blocker_restore_pending");
    if (m_unavailableReason.isEmpty())
        return qtTrId("$website_blocker_works_through_proxy");
    //: %1: why, as the desktop's proxy settings answered
    return qtTrId("$website_blocker_unavailable").arg(m_unavailableReason);
}

QByteArray WebsiteBlocker::refusalPage(const QString& projectName, const QString& taskName)
{
    const QString task = taskName.isEmpty() ? QStringLiteral("—") : taskName;
    const QString trimmed = task.trimmed();
    // Project "Work" with no task gives "Work"; with the task " Report " it gives "Work: Report".
    const QString label = trimmed == u"—" ? projectName : projectName + QStringLiteral(": ") + trimmed;
    const QString title = qtTrId("$currently_focusing_on");
    const QString subtitle = qtTrId(
        "$this_tab_will_automatically_restore_when_your_focus_session_has_ended_please_come_back_later");
    // The three texts go in with one arg() call, so a "%1" in a task name is not taken for a
    // placeholder. Each is escaped, so a name like "A<B" shows as text.
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                          "<style>body{font-family:sans-serif;text-align:center;margin-top:20vh;color:#333}"
                          "h2{font-weight:600}</style></head>\n"
                          "<body><p>%1</p><h2>%3</h2><p>%2</p></body></html>\n")
        .arg(title.toHtmlEscaped(), subtitle.toHtmlEscaped(), label.toHtmlEscaped())
        .toUtf8();
}

} // namespace kairu
