#pragma once

#include "gui/design/BaseNavigationWrapper.h"
#include "gui/design/FormSheetNavigationWrapper.h"

#include <QString>
#include <functional>
#include <variant>

namespace kairu {

// A page with a title bar and an action bar whose title and three actions are plain values.
class SimpleNavigationWrapper : public BaseNavigationWrapper
{
    Q_OBJECT

public:
    // What one place of the bars shows. Every case, `empty` included, is drawn as a widget of its own, so a
    // flexible bar of this wrapper keeps its height.
    class ContentVariant
    {
    public:
        static ContentVariant string(QString label) { return ContentVariant(Label{std::move(label)}); }
        static ContentVariant content(QWidget* view) { return ContentVariant(view); }
        static ContentVariant button(QString label, std::function<void()> action, bool disabled = false)
        {
            return ContentVariant(ChromeButton{std::move(label), std::move(action), disabled});
        }
        static ContentVariant empty() { return ContentVariant(Empty{}); }

        // The widget for the value, made now: a plain text, the given widget, a plain push button (off while
        // disabled), or an empty widget.
        QWidget* view() const;

    private:
        struct Label
        {
            QString key;
        };
        struct Empty
        {
        };
        using Value = std::variant<Label, QWidget*, ChromeButton, Empty>;
        explicit ContentVariant(Value value) : m_value(std::move(value)) {}

        Value m_value;
    };

    struct Props
    {
        BarNavigationWrapperVariant topBarVariant;
        BarNavigationWrapperVariant bottomBarVariant;
        ContentVariant title;             // centre of the top bar
        ContentVariant primaryButton;     // trailing end of the bottom bar
        ContentVariant secondaryButton;   // leading end of the bottom bar
        ContentVariant destructiveButton; // leading end of the top bar
        QWidget* content = nullptr;
    };

    explicit SimpleNavigationWrapper(const Props& props, QWidget* parent = nullptr);
};

} // namespace kairu
