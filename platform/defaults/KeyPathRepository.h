#pragma once

#include "platform/defaults/Repository.h"

#include <memory>

namespace kairu {

// A repository of one field of a value that another repository holds.
template <typename Root, typename Value> class KeyPathRepository final : public Repository<Value>
{
public:
    KeyPathRepository(std::shared_ptr<Repository<Root>> rootRepository, Value Root::*keyPath)
        : m_rootRepository(std::move(rootRepository)), m_keyPath(keyPath),
          // The default is the field of what is stored now, not of the root's default.
          m_defaultValue(m_rootRepository->get().*m_keyPath)
    {
    }

    Value get() const override { return m_rootRepository->get().*m_keyPath; }
    SaveResult save(const Value& value) override
    {
        Root root = m_rootRepository->get();
        root.*m_keyPath = value;
        return m_rootRepository->save(root);
    }
    Value defaultValue() const override { return m_defaultValue; }
    void setDefaultValue(Value value) { m_defaultValue = std::move(value); }

private:
    std::shared_ptr<Repository<Root>> m_rootRepository;
    Value Root::*m_keyPath;
    Value m_defaultValue;
};

} // namespace kairu
