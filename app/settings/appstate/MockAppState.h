#pragma once

#include "app/settings/appstate/AppStateable.h"

namespace kairu {

// Stands in for the app state in previews and in tests of the session engine.
class MockAppState final : public AppStateable
{
public:
    explicit MockAppState(bool showReflectionOnTaskEnd = false)
        : m_showReflectionOnTaskEnd(showReflectionOnTaskEnd)
    {
    }
    bool showReflectionOnTaskEnd() const override { return m_showReflectionOnTaskEnd; }
    void setShowReflectionOnTaskEnd(bool value) { m_showReflectionOnTaskEnd = value; }

private:
    bool m_showReflectionOnTaskEnd;
};

} // namespace kairu
