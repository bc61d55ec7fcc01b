#pragma once

#include <QFuture>

namespace kairu {

// Blocking distractions on the user's phone while a session runs.
class iOSDistractionBlockerManagable
{
public:
    virtual ~iOSDistractionBlockerManagable() = default;
    // Asks the user to allow the blocker.
    virtual QFuture<void> askForPermission() = 0;
    virtual bool isApproved() const = 0;
    // Reads the permission again.
    virtual void forceReinvalidate() = 0;
};

// The desktop has no phone blocker: the permission stays as it was given, and asking changes nothing.
class NulliOSDistractionBlockerManager final : public iOSDistractionBlockerManagable
{
public:
    explicit NulliOSDistractionBlockerManager(bool approved = false) : m_approved(approved) {}

    QFuture<void> askForPermission() override { return QtFuture::makeReadyFuture(); }
    bool isApproved() const override { return m_approved; }
    void forceReinvalidate() override {}

private:
    const bool m_approved;
};

} // namespace kairu
