#include "app/design/types/AlertType.h"

namespace kairu {

AlertType::AlertType(Kind kind, QString itemName, std::function<void()> action)
    : m_kind(kind), m_itemName(std::move(itemName)), m_action(std::move(action))
{
}

AlertType AlertType::deleteItem(QString itemName, std::function<void()> action)
{
    return AlertType(Kind::deleteItem, std::move(itemName), std::move(action));
}

} // namespace kairu
