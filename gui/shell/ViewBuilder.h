#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace kairu {

class ViewContext;

// Builds a view when none is registered: an empty widget, and one warning naming the view the first time.
QWidget* buildMissingView(const QString& viewName, bool& warned, QWidget* parent);

// One entry of the builder table: how to build one view that a feature library owns, from the view context,
// the parent and the view's own arguments. The composition root registers the function.
template <typename... Args> class ViewBuilder
{
public:
    using Function = std::function<QWidget*(const ViewContext& context, QWidget* parent, Args... args)>;

    explicit ViewBuilder(QString viewName) : m_viewName(std::move(viewName)) {}

    void registerBuilder(Function function) { m_function = std::move(function); }
    bool isRegistered() const { return static_cast<bool>(m_function); }
    const QString& viewName() const { return m_viewName; }

    // The registered view; without one an empty widget, so the screen that asks still shows.
    QWidget* build(const ViewContext& context, QWidget* parent, Args... args) const
    {
        if (!m_function)
            return buildMissingView(m_viewName, m_warned, parent);
        return m_function(context, parent, std::forward<Args>(args)...);
    }

private:
    QString m_viewName;
    Function m_function;
    mutable bool m_warned = false;
};

} // namespace kairu
