#pragma once

#include "gui/design/FormItem.h"

#include <functional>

namespace kairu {

// A form row that always has the fixed height and no subtitle; its value and action are kept for the
// caller and take no part in what is drawn.
class ToggledFormItem : public FormItem
{
    Q_OBJECT

public:
    ToggledFormItem(const QString& label, const QString& value, bool withDivider,
                    std::function<void()> action, QWidget* content, QWidget* parent = nullptr);

    const QString& value() const { return m_value; }
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    const std::function<void()>& action() const { return m_action; }

private:
    QString m_value;
    std::function<void()> m_action;
};

} // namespace kairu
