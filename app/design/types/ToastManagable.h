#pragma once

#include "app/design/types/ToastMessage.h"

#include <QList>

namespace kairu {

// Whatever takes toasts to show; code that only posts them holds a queue through this.
class ToastManagable
{
public:
    virtual ~ToastManagable() = default;
    virtual void add(ToastMessage message) = 0;
};

// Shows nothing: for tools and tests that have no window.
class NullToastManager final : public ToastManagable
{
public:
    void add(ToastMessage) override {}
};

// Keeps every toast posted, in order, for tests.
class RecordingToastManager final : public ToastManagable
{
public:
    void add(ToastMessage message) override { m_messages.append(std::move(message)); }
    const QList<ToastMessage>& messages() const { return m_messages; }
    void clear() { m_messages.clear(); }

private:
    QList<ToastMessage> m_messages;
};

} // namespace kairu
