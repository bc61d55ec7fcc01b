#pragma once

#include "platform/webfilter/DesktopProxySettings.h"
#include "platform/webfilter/FilteringProxy.h"
#include "platform/webfilter/HostRules.h"

#include <QString>
#include <memory>

namespace kairu {

// One blocking phase on the desktop: the user's proxy values kept in a restore file (0600, replaced
// atomically) before anything changes, the filtering proxy started, the PAC file written (0600) and the
// desktop's setting pointed at it; at the end the values put back where ours still stand (a change the user
// made meanwhile stays), the proxy stopped and the files removed. A run killed in a phase leaves its restore
// file, which the next start reads to do the same. The restore file and the PAC file it names stay until the
// user's values are read back as they were: a settings program that fails or hangs costs a retry at the next
// phase end, the next phase start or the next program start, never the user's setting. Synchronous and slow
// (it runs programs): its owner calls it on a worker.
class ProxyPhase
{
public:
    // The restore file and the PAC files go in `folder`.
    ProxyPhase(std::unique_ptr<DesktopProxySettings> settings, QString folder);
    ~ProxyPhase();

    // Starts a phase, or takes new rules in the running one (a new PAC name, so browsers read it again).
    // Empty when blocking runs, else why it cannot.
    QString apply(const HostRules& rules, const QByteArray& refusalPage);
    // Ends the phase, if one runs; else retries putting back the values of an earlier phase, if any wait.
    void end();
    // Ends a phase a killed run (or a phase whose values could not be put back) left behind; true when no
    // restore file is left.
    bool restoreLeftOver();
    // Why blocking cannot work here, read now; empty when it can.
    QString unavailableReason() const;
    // Whether the user's values of an earlier phase still wait to be put back.
    bool restorePending() const;

    bool isActive() const { return m_proxy.isRunning(); }
    quint16 port() const { return m_proxy.port(); }
    QString restoreFile() const;
    const QString& pacFile() const { return m_pac; }

private:
    QString newPacPath() const;
    bool writeRestoreFile();
    // True once the user's values are read back where ours stood (or the user has set their own meanwhile).
    bool restore(const QString& settingsName, const DesktopProxySettings::Values& saved,
                 const DesktopProxySettings::Values& ours, const DesktopProxySettings::Values& oursBefore);
    void removeOurPac(const QString& pac) const;

    std::unique_ptr<DesktopProxySettings> m_settings;
    QString m_folder;
    FilteringProxy m_proxy;
    HostRules m_rules;
    QString m_pac;
    DesktopProxySettings::Values m_saved;
    DesktopProxySettings::Values m_ours;
    DesktopProxySettings::Values m_oursBefore; // the values of the rules before, while they may still stand
};

} // namespace kairu
