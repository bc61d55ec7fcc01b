/*
 * Supplies the empty widget that ViewBuilder::build returns when no function is registered.
 */
#include "gui/shell/ViewBuilder.h"

#include <QLoggingCategory>
#include <QWidget>

namespace kairu {

namespace {

Q_LOGGING_CATEGORY(lcViewBuilders, "kairu.viewbuilders")

} // namespace

QWidget* buildMissingView(const QString& viewName, bool& warned, QWidget* parent)
{
    if (!warned) {
        // The flag belongs to the calling ViewBuilder, so each builder warns once.
        warned = true;
        qCWarning(lcViewBuilders) << "No builder registered for" << viewName << "- showing an empty view";
    }
    return new QWidget(parent);
}

} // namespace kairu
