/*
 * Builds the widgets for a page's bars from plain values and hands them to BaseNavigationWrapper,
 * putting an empty widget in each place that has no value.
 */
#include "gui/design/SimpleNavigationWrapper.h"

#include "app/model/Localization.h"
#include "platform/ui/Text.h"

namespace kairu {

// Text and empty values make a new widget on each call, while a widget value returns the same
// pointer, so it can fill only one place at a time.
QWidget* SimpleNavigationWrapper::ContentVariant::view() const
{
    if (const auto* label = std::get_if<Label>(&m_value))
        return new ui::Text(localizedString(label->key));
    if (const auto* button = std::get_if<ChromeButton>(&m_value))
        return plainButton(*button);
    if (const auto* view = std::get_if<QWidget*>(&m_value))
        return *view;
    return new QWidget;
}

SimpleNavigationWrapper::SimpleNavigationWrapper(const Props& props, QWidget* parent)
    : BaseNavigationWrapper({props.topBarVariant,
                             props.bottomBarVariant,
                             {props.destructiveButton.view(), props.title.view(), new QWidget},
                             {props.secondaryButton.view(), new QWidget, props.primaryButton.view()},
                             new QWidget,
                             props.content},
                            parent)
{
}

} // namespace kairu
