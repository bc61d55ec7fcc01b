/*
 * Builds a two-line heading as a plain widget with a column layout, looking up both texts once, at
 * the call.
 */
#include "gui/design/Header.h"

#include "app/design/SharedSpace.h"
#include "app/model/Localization.h"
#include "gui/design/TextStyles.h"
#include "platform/ui/Text.h"

#include <QVBoxLayout>

namespace kairu {

namespace {

// Between the two lines: the toolkit's default spacing of a stack.
constexpr int stackSpacing = int(SHARED_SPACE::s2);

} // namespace

QWidget* Header(const QString& smallKey, const QString& titleKey)
{
    // Has no parent yet, so it belongs to the caller until a layout or parent takes it.
    auto* header = new QWidget;
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(stackSpacing);
    // The alignment keeps the text at its own width and centres it.
    column->addWidget(new ui::Text(localizedString(smallKey), descriptionStyle()), 0, Qt::AlignHCenter);
    column->addWidget(new ui::Text(localizedString(titleKey), titleStyle()), 0, Qt::AlignHCenter);
    return header;
}

} // namespace kairu
