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

    // `id` identifies the pop-up: the id of the rule it edits.
    static ViewSpecificPopupType condition(std::shared_ptr<const Condition> condition, QString id)
    {
        return ViewSpecificPopupType(std::move(condition), std::move(id));
    }

    Kind kind() const { return Kind::condition; }
    const std::shared_ptr<const Condition>& conditionValue() const { return m_condition; }
    const QString& id() const { return m_id; }

    friend bool operator==(const ViewSpecificPopupType& a, const ViewSpecificPopupType& b)
    {
        return a.m_id == b.m_id && a.m_condition == b.m_condition;
    }

private:
    ViewSpecificPopupType(std::shared_ptr<const Condition> condition, QString id)
        : m_condition(std::move(condition)), m_id(std::move(id))
    {
    }

    std::shared_ptr<const Condition> m_condition;
    QString m_id;
};

} // namespace kairu
