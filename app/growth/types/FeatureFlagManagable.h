#pragma once

namespace kairu {

// Feature flags fetched from the experiments service. The flag store joins with the onboarding and
// experiments issue; until then only the question the timer commands ask is here.
class FeatureFlagManagable
{
public:
    virtual ~FeatureFlagManagable() = default;
    // Whether sessions may be bound to todos (the "intention_list" flag).
    virtual bool isTodoEnabled() const = 0;
};

// Answers what it was given; for previews and tests.
class MockFeatureFlagManager final : public FeatureFlagManagable
{
public:
    explicit MockFeatureFlagManager(bool todoEnabled = false) : m_todoEnabled(todoEnabled) {}
    bool isTodoEnabled() const override { return m_todoEnabled; }
    void setTodoEnabled(bool enabled) { m_todoEnabled = enabled; }

private:
    bool m_todoEnabled;
};

} // namespace kairu
