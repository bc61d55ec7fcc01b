#pragma once

namespace kairu {

// The feature flags, kept on this machine: nothing fetches them, and only the developer's flag editor writes
// them. The one question asked of them is whether the todo features are on.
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
