#pragma once

#include <QString>
#include <functional>

namespace kairu {

// The alerts the main window can present; the catalogue grows with the screens that raise them.
class AlertType
{
public:
    enum class Kind { deleteItem };

    // "Are you sure you want to delete " and the item name; the destructive button runs `action`.
    static AlertType deleteItem(QString itemName, std::function<void()> action);

    Kind kind() const { return m_kind; }
    const QString& itemName() const { return m_itemName; }
    const std::function<void()>& action() const { return m_action; }

    // Actions cannot be compared: two alerts are the same when they ask the same question.
    friend bool operator==(const AlertType& a, const AlertType& b)
    {
        return a.m_kind == b.m_kind && a.m_itemName == b.m_itemName;
    }

private:
    AlertType(Kind kind, QString itemName, std::function<void()> action);

    Kind m_kind;
    QString m_itemName;
    std::function<void()> m_action;
};

} // namespace kairu
