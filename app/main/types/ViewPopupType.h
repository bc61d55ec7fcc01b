#pragma once

#include <QString>
#include <memory>

namespace kairu {

class Condition;

// A pop-up that belongs to one view; so far only the editor of one rule of a settings profile. The rule is
// held, not owned by this library (it belongs to the profile store), hence the shared pointer.
class ViewSpecificPopupType
{
public:
    enum class Kind { condition };

    static ViewSpecificPopupType condition(std::shared_ptr<const Condition> condition)
    {
        return ViewSpecificPopupType(std::move(condition));
    }

    Kind kind() const { return Kind::condition; }
    const std::shared_ptr<const Condition>& conditionValue() const { return m_condition; }
    // Fixed: every condition pop-up is the same item to a presenter that keys on the id.
    QString id() const { return QStringLiteral("condition"); }

    friend bool operator==(const ViewSpecificPopupType& a, const ViewSpecificPopupType& b)
    {
        return a.m_condition == b.m_condition;
    }

private:
    explicit ViewSpecificPopupType(std::shared_ptr<const Condition> condition)
        : m_condition(std::move(condition))
    {
    }

    std::shared_ptr<const Condition> m_condition;
};

} // namespace kairu
