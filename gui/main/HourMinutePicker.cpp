/*
 * Shows a duration as two or three combo boxes and passes each choice straight to the binding
 * behind it. Column i of m_columns belongs to entry i of m_bindings, and that shared index is how
 * a choice finds its binding and how sync finds the box to update. Data goes one way round: a
 * choice writes the binding, then sync reads all the bindings back into the boxes.
 */
#include "gui/main/HourMinutePicker.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/main/HourMinuteChoices.h"
#include "app/model/Localization.h"
#include "gui/design/TextStyles.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/PaletteColor.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"

#include <QComboBox>
#include <QHBoxLayout>

namespace kairu {

HourMinutePicker::HourMinutePicker(ui::Binding<qint64> hour, ui::Binding<qint64> minute,
                                   ui::Binding<qint64> second, bool showSecond, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(columnSpacing);
    // A column keeps the address of its list of choices, not a copy, so the list has to outlive
    // the picker.
    addColumn({std::move(hour), &pickerHours()}, QStringLiteral("$hour"), QStringLiteral("h"));
    addColumn({std::move(minute), &pickerMinute()}, QStringLiteral("$minute"), QStringLiteral("m"));
    // Without its column the seconds' binding is neither read nor written.
    if (showSecond)
        addColumn({std::move(second), &pickerMinute()}, QStringLiteral("$second"), QStringLiteral("s"));
    row->addStretch();
    ui::onSync(this, [this] { sync(); });
    sync();
}

void HourMinutePicker::addColumn(Column column, const QString& labelKey, const QString& unitKey)
{
    auto* cell = new QWidget(this);
    auto* line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(unitSpacing);

    auto* box = new QComboBox(cell);
    // The picker's own title stays hidden; it still names the pop-up.
    box->setAccessibleName(localizedString(labelKey).toLower());
    // Each item carries its position as data, and the choice handler writes that number to the
    // binding.
    for (qsizetype position = 0; position < column.choices->size(); ++position)
        box->addItem(pickerChoiceText(column.choices->at(position)), QVariant::fromValue(qint64(position)));
    box->setMinimumWidth(minimumChoiceWidth);
    box->setFont(ui::Fonts::font(CONSTANT::FONT_SIZE::LG, ui::FontWeight::regular));
    ui::setPaletteColor(box, QPalette::ButtonText, DSBlack());
    ui::setPaletteColor(box, QPalette::Text, DSBlack());
    line->addWidget(box);

    ui::TextStyle unitStyle = textStyle(CONSTANT::FONT_SIZE::LG, DSBlack());
    unitStyle.lineLimit = 1;
    line->addWidget(new ui::Text(localizedString(unitKey).toLower(), unitStyle, cell));
    layout()->addWidget(cell);

    // Taken before the appends below, so it is the place this column is about to get in both
    // lists. The handler captures the index because a reference into the list could dangle when a
    // later column makes it grow.
    const qsizetype index = m_bindings.size();
    // activated fires for a user's choice and not for setCurrentIndex, so the sync at the end
    // cannot set off another write.
    connect(box, &QComboBox::activated, this, [this, index](int position) {
        // The tag is the position, which equals the number shown.
        const ui::Binding<qint64>& value = m_bindings[index].value;
        if (value.set)
            value.set(m_columns[index]->itemData(position).toLongLong());
        // Shows what the binding now holds, which differs from the choice if the owner refused or
        // adjusted it.
        sync();
    });
    m_bindings.append(std::move(column));
    m_columns.append(box);
}

void HourMinutePicker::sync()
{
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const Column& column = m_bindings[i];
        // Index -1 clears the selection and leaves the box blank; it is also used when the binding
        // has no getter.
        m_columns[i]->setCurrentIndex(column.value.get ? pickerPosition(*column.choices, column.value.get())
                                                       : -1);
    }
}

} // namespace kairu
