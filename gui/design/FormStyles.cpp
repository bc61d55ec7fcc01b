/*
 * Holds the look shared by form controls: field fonts and colours, the label style, and a labelled
 * row for text areas. Both formField() overloads use formFieldLook() but remove the frame
 * themselves, because setFrame() is declared separately in the two Qt classes. Labels go through
 * formLabel(), which sets formLabelStyle() on the text it is given.
 */
#include "gui/design/FormStyles.h"

#include "app/design/Constant.h"
#include "app/design/FormItemLabel.h"
#include "app/design/Palette.h"
#include "gui/design/Divider.h"
#include "platform/ui/PaletteColor.h"
#include "platform/ui/Text.h"

#include <QAbstractSpinBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kairu {

namespace {

// Equal to FormItem::labelWidth, as the leading inset is to FormItem::horizontalPadding, so the
// labels of both kinds of row line up. Change them together.
constexpr qreal formItemLabelWidth = 60;
constexpr int formItemLabelTop = 14;
constexpr int formItemLeading = 24;

void formFieldLook(QWidget* field)
{
    field->setFont(ui::Fonts::font(CONSTANT::FONT_SIZE::LG, ui::FontWeight::regular));
    ui::setPaletteColor(field, QPalette::Text, DSBlack());
    // The plain field style: no bezel, so the field shows what lies behind it.
    ui::setPaletteColor(field, QPalette::Base, ui::NamedColor::fixed(Qt::transparent));
}

} // namespace

void formField(QLineEdit* field)
{
    formFieldLook(field);
    field->setFrame(false);
}

void formField(QAbstractSpinBox* field)
{
    formFieldLook(field);
    field->setFrame(false);
}

void showBoundText(QLineEdit* field, const ui::Binding<QString>& text)
{
    // A binding without a getter leaves the field as it is.
    if (!text.get)
        return;
    const QString bound = text.get();
    if (bound != field->text())
        field->setText(bound);
}

ui::TextStyle formLabelStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::SM;
    style.weight = ui::FontWeight::bold;
    style.design = ui::FontDesign::monospaced;
    style.color = DSGray();
    style.alignment = ui::TextAlignment::leading;
    style.lineLimit = 1;
    return style;
}

ui::Text* formLabel(ui::Text* text, qreal width)
{
    text->setTextStyle(formLabelStyle());
    // Fractions are dropped: 60.9 becomes 60.
    text->setFixedWidth(int(width));
    return text;
}

QWidget* wrapTextAreaWithFormItem(QWidget* view, const QString& labelKey)
{
    auto* row = new QWidget;
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* line = new QHBoxLayout;
    line->setContentsMargins(formItemLeading, 0, 0, 0);
    line->setSpacing(0);
    auto* label = formLabel(new ui::Text(formItemLabel(labelKey)), formItemLabelWidth);
    auto* labelColumn = new QVBoxLayout;
    labelColumn->setContentsMargins(0, formItemLabelTop, 0, 0);
    labelColumn->addWidget(label);
    // Takes the height left under the label, which so stays 14 points down however tall the view
    // grows.
    labelColumn->addStretch();
    line->addLayout(labelColumn);
    // With no spacing in the line, the view starts at 24 + 60 = 84 points and runs to the trailing
    // edge.
    line->addWidget(view, 1);

    column->addLayout(line, 1);
    column->addWidget(new Divider);
    return row;
}

} // namespace kairu
