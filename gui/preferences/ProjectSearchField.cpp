/*
 * Wraps a text field and an overlaid button in one painted box and keeps a single string, m_text,
 * as the state they share. Typing comes in through the field's onTextChange, which stores the
 * text, updates the button through refresh() and then tells the caller. clear() goes the other
 * way: it empties m_text and has the field read it again. The button sits outside the layout, so
 * resizeEvent places it by hand.
 */
#include "gui/preferences/ProjectSearchField.h"

#include "gui/design/NativeTextField.h"
#include "gui/design/XButton.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <cmath>

namespace kairu {

TypeaheadInputStyling ProjectSearchField::styling()
{
    return TypeaheadInputStyling::base();
}

ProjectSearchField::ProjectSearchField(Scheduler& scheduler, ui::Animator& animator,
                                       std::shared_ptr<KeydownHandler> keys,
                                       std::function<void(const QString&)> onSearch, QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const TypeaheadInputStyling look = styling();
    m_field = new NativeTextField(
        scheduler,
        {.text = ui::Binding<QString>::to(m_text),
         .tfInstance = {[this] { return m_lineEdit; },
                        [this](const QPointer<QLineEdit>& line) { m_lineEdit = line; }},
         .makeFirstResponder = true,
         .placeholder = QStringLiteral("$categories"),
         .textAlignment = ui::TextAlignment::leading,
         .onFocus =
             [this] {
                 m_isActive = true;
                 refresh();
             },
         .onBlur = {},
         .onTextChange =
             [this, onSearch = std::move(onSearch)](const QString&, const QString& current) {
                 // The binding takes the text after this call; the button follows the new text.
                 m_text = current;
                 // Runs before the caller's callback, so text() and the button already match the
                 // new text when the search starts. An empty onSearch is allowed and skipped.
                 refresh();
                 if (onSearch)
                     onSearch(current);
             },
         .keydownHandler = std::move(keys),
         .fontSize = CONSTANT::FONT_SIZE::LG},
        this);
    // Giving focus to this widget passes it on to the field, so callers need not reach inside.
    setFocusProxy(m_field);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(int(look.paddingHorizontal), int(look.paddingVertical),
                            int(look.paddingHorizontal), int(look.paddingVertical));
    row->addWidget(m_field, 1);
    setMaximumWidth(int(searchBarWidth));

    m_clear = new XButton(animator,
                          {.radius = clearButtonRadius,
                           .foregroundColor = DSMutedForeground(),
                           .backgroundColor = DSMuted(),
                           .action = [this] { clear(); }},
                          this);
    // Clicking the button must not pull the keyboard focus out of the field.
    m_clear->setFocusPolicy(Qt::NoFocus);
    // refresh() dereferences m_clear, so this first call has to come after the button is made.
    refresh();
}

void ProjectSearchField::clear()
{
    // Emptied before sync(), because the field reads its text back through the binding to m_text.
    m_text.clear();
    m_field->sync();
    refresh();
}

void ProjectSearchField::refresh()
{
    // Hidden rather than see-through, so a click on the empty field's end reaches the field.
    m_clear->setVisible(showsClearButton());
    // The button and the field are overlapping siblings, so the button has to be on top to be seen
    // and clicked.
    m_clear->raise();
}

QLineEdit* ProjectSearchField::lineEdit() const
{
    return m_lineEdit;
}

QSize ProjectSearchField::sizeHint() const
{
    const TypeaheadInputStyling look = styling();
    return {int(searchBarWidth), int(std::ceil(m_field->sizeHint().height() + 2 * look.paddingVertical))};
}

void ProjectSearchField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int side = int(clearButtonRadius);
    // At the full width of 270 the button starts at 270 - 8 - 20 = 242; in a right-to-left layout
    // it starts at 8. The radius constant serves as the whole side here.
    const int x = isRightToLeft() ? int(clearButtonInset) : width() - int(clearButtonInset) - side;
    m_clear->setGeometry(x, (height() - side) / 2, side, side);
}

void ProjectSearchField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TypeaheadInputStyling look = styling();
    // Half the pen's width: a 1-point line centred on a box from 0.5 to 269.5 covers 0 to 270 and
    // is not cut off at the widget's edge.
    const qreal inset = borderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    ui::fillRoundedRect(painter, box, look.cornerRadius, ui::color(look.backgroundColor, this));
    ui::strokeRoundedRect(painter, box, look.cornerRadius,
                          QPen(ui::color(look.borderColor, this), borderWidth), ui::StrokeAlignment::Centred);
}

} // namespace kairu
