/*
 * Passes a label, a divider flag and a content widget to FormItem, and stores a value and an
 * action.
 */
#include "gui/design/ToggledFormItem.h"

namespace kairu {

ToggledFormItem::ToggledFormItem(const QString& label, const QString& value, bool withDivider,
                                 std::function<void()> action, QWidget* content, QWidget* parent)
    : FormItem({label, std::nullopt, true, withDivider}, content, parent), m_value(value),
      m_action(std::move(action))
{
}

} // namespace kairu
