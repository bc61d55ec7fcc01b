#pragma once

#include "platform/defaults/Repository.h"

namespace kairu {

// Keeps the value in memory only; previews and tests put it where a stored repository would be.
template <typename T> class InMemoryRepository final : public Repository<T>
{
public:
    InMemoryRepository(T value, T defaultValue)
        : value(std::move(value)), m_defaultValue(std::move(defaultValue))
    {
    }

    T get() const override { return value; }
    SaveResult save(const T& newValue) override
    {
        value = newValue;
        return {};
    }
    // Only reported: get() returns `value` even when it equals nothing stored.
    T defaultValue() const override { return m_defaultValue; }
    void setDefaultValue(T newDefault) { m_defaultValue = std::move(newDefault); }

    T value;

private:
    T m_defaultValue;
};

} // namespace kairu
