/*
 * Shows the session's pauses as rows of two date editors, a remove button and a length line, and
 * writes each edit straight back into the bound list. rebuild() throws the rows away and makes
 * them again from the list's current size, while an edit of one date only runs refreshRow() on its
 * own row. Handlers and element bindings know their pause by a fixed index, so whatever changes
 * the number or order of the pauses has to be followed by rebuild(). The session bounds are only
 * used to choose the background of the editors.
 */
#include "gui/main/PauseEditor.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/AssetImages.h"
#include "gui/design/FormItem.h"
#include "gui/design/FormStyles.h"
#include "gui/design/Tappable.h"
#include "gui/design/WarningMessage.h"
#include "platform/ui/PaletteColor.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace kairu {

namespace {

ui::TextStyle pauseCaptionStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::SM;
    style.color = DSDarkGray();
    return style;
}

ui::NamedColor pickerBackgroundColor(RenderPauses::PickerBackground background)
{
    switch (background) {
    case RenderPauses::PickerBackground::Red:
        return DSRed();
    case RenderPauses::PickerBackground::FaintYellow:
        return warningYellow().withOpacity(0.2);
    case RenderPauses::PickerBackground::None:
        break;
    }
    // None leaves the switch and ends here: a transparent fill clears a red or yellow left by an
    // earlier refresh.
    return ui::NamedColor::fixed(Qt::transparent);
}

void setPickerBackground(QDateTimeEdit* editor, RenderPauses::PickerBackground background)
{
    const ui::NamedColor color = pickerBackgroundColor(background);
    editor->setAutoFillBackground(true);
    // Window is the role the automatic background fill uses and Base the one behind the text of an
    // input field, so both get the colour.
    ui::setPaletteColor(editor, QPalette::Window, color);
    ui::setPaletteColor(editor, QPalette::Base, color);
}

QDateTimeEdit* pauseDateEditor(const QString& accessibleName, QWidget* parent)
{
    auto* editor = new QDateTimeEdit(parent);
    editor->setTimeSpec(Qt::LocalTime);
    // The date follows the locale's short form, but the time is 24-hour in every locale.
    editor->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat) + u" HH:mm"_qs);
    editor->setAccessibleName(accessibleName);
    formField(editor);
    return editor;
}

// The catalogue's "x" as a template image in DSGray, filling the button.
class PauseRemoveButton final : public QWidget
{
public:
    explicit PauseRemoveButton(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(PauseEditor::removeButtonSide, PauseEditor::removeButtonSide);
        setAccessibleName(u"remove"_qs);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintTemplateAsset(painter, QRectF(rect()), u"x"_qs, ui::color(DSGray(), this));
    }
};

QWidget* pauseDateColumn(const QString& captionKey, QDateTimeEdit* editor, QWidget* parent)
{
    auto* column = new QWidget(parent);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    stack->addWidget(new ui::Text(localizedString(captionKey), pauseCaptionStyle(), column));
    // The editor was created as a child of the row; from here on the column is its parent and
    // deletes it.
    editor->setParent(column);
    stack->addWidget(editor);
    return column;
}

} // namespace

PauseEditor::PauseEditor(ui::Binding<QList<RenderPauses::PauseTuple>> pauses, QDateTime startDate,
                         QDateTime endDate, QWidget* parent)
    : QWidget(parent), m_pauses(std::move(pauses)), m_startDate(std::move(startDate)),
      m_endDate(std::move(endDate)), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    rebuild();
}

// The bounds are stored before the rebuild because refreshRow() reads them when it colours each
// new row.
void PauseEditor::setSessionBounds(const QDateTime& startDate, const QDateTime& endDate)
{
    m_startDate = startDate;
    m_endDate = endDate;
    rebuild();
}

void PauseEditor::rebuild()
{
    // The rows hold plain pointers to widgets inside the form item that is discarded below, so
    // they are dropped first.
    m_rows.clear();
    if (m_formItem) {
        // May run from inside a row's own remove button: the old row goes once its event is done.
        m_formItem->hide();
        // Deletion waits for the event loop, so the old item is also hidden and taken out of the
        // layout; otherwise it would share the space with its successor for a while.
        m_layout->removeWidget(m_formItem);
        m_formItem->deleteLater();
        m_formItem = nullptr;
    }
    const qsizetype count = m_pauses.get().size();
    if (count == 0) {
        // With no pauses m_formItem stays null and the layout empty, so formItem() returns null in
        // this state.
        updateGeometry();
        return;
    }
    auto* rows = new QWidget;
    auto* stack = new QVBoxLayout(rows);
    stack->setContentsMargins(0, verticalPadding, 0, verticalPadding);
    stack->setSpacing(rowSpacing);
    // Ascending order matters: buildRow() appends to m_rows, and the position there has to equal
    // the index its handlers captured.
    for (int index = 0; index < int(count); ++index)
        stack->addWidget(buildRow(index, rows));
    m_formItem = new FormItem({.label = u"$pause"_qs, .withDivider = true}, rows, this);
    m_layout->addWidget(m_formItem);
    updateGeometry();
}

QWidget* PauseEditor::buildRow(int index, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* stack = new QVBoxLayout(row);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);

    auto* line = new QHBoxLayout;
    line->setSpacing(formLineSpacing);
    auto* start = pauseDateEditor(u"start"_qs, row);
    auto* end = pauseDateEditor(u"end"_qs, row);
    line->addWidget(pauseDateColumn(u"$start_date"_qs, start, row), 0, Qt::AlignBottom);
    line->addStretch();
    line->addWidget(pauseDateColumn(u"$end_date"_qs, end, row), 0, Qt::AlignBottom);
    auto* remove = new PauseRemoveButton(row);
    tappable(remove, [this, index] { removePause(index); });
    line->addWidget(remove, 0, Qt::AlignBottom);
    stack->addLayout(line);

    ui::TextStyle lengthStyle = pauseCaptionStyle();
    lengthStyle.alignment = ui::TextAlignment::trailing;
    auto* length = new ui::Text(QString(), lengthStyle, row);
    length->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    stack->addWidget(length);

    m_rows.append(Row{ui::elementBinding(m_pauses, index), start, end, remove, length});
    // Until this call the editors show the default date of the widget, not the pause's.
    refreshRow(m_rows.last());

    // The index is captured rather than a reference to the Row, because appending further rows may
    // move the list's elements in memory.
    connect(start, &QDateTimeEdit::dateTimeChanged, this, [this, index](const QDateTime& chosen) {
        if (index >= m_rows.size())
            return;
        Row& edited = m_rows[index];
        // The pair is read whole, changed at one end and written whole, so the other end keeps its
        // value.
        RenderPauses::PauseTuple pause = edited.pause.get();
        pause.first = chosen;
        edited.pause.set(pause);
        refreshRow(edited);
    });
    connect(end, &QDateTimeEdit::dateTimeChanged, this, [this, index](const QDateTime& chosen) {
        // Ignores a signal from a row that is gone: with two rows left, index 2 is past the end.
        if (index >= m_rows.size())
            return;
        Row& edited = m_rows[index];
        RenderPauses::PauseTuple pause = edited.pause.get();
        pause.second = chosen;
        edited.pause.set(pause);
        refreshRow(edited);
    });
    return row;
}

// Brings the widgets of one row in line with its pause: ranges first, then dates, colours and
// length. The ranges come before the dates because an editor clamps a date that lies outside its
// current range.
void PauseEditor::refreshRow(Row& row)
{
    const RenderPauses::PauseTuple pause = row.pause.get();
    {
        // A pause that already ends before it starts keeps its dates, shown in red: the ranges only stop the
        // user from reversing it further, they never move a date by themselves.
        const QSignalBlocker startBlocker(row.start);
        // Changing a range can clamp the shown date and emit dateTimeChanged; unblocked, that
        // would write the clamped date back into the pause.
        const QSignalBlocker endBlocker(row.end);
        // For a pause from 10:00 to 10:30 the start may go up to 10:30 and the end down to 10:00.
        // For a reversed one from 11:00 to 10:30 the limits become 11:00 for the start and 10:30
        // for the end, so both dates still fit.
        row.start->setMaximumDateTime(std::max(pause.second, pause.first));
        row.end->setMinimumDateTime(std::min(pause.first, pause.second));
        // The editor the user has just changed already shows the new date and is left alone.
        if (row.start->dateTime() != pause.first)
            row.start->setDateTime(pause.first);
        if (row.end->dateTime() != pause.second)
            row.end->setDateTime(pause.second);
    }
    const RenderPauses::RowBackgrounds backgrounds =
        RenderPauses::rowBackgrounds(pause, m_startDate, m_endDate);
    setPickerBackground(row.start, backgrounds.start);
    setPickerBackground(row.end, backgrounds.end);
    row.length->setText(RenderPauses::lengthLine(pause));
}

void PauseEditor::removePause(int index)
{
    m_pauses.set(RenderPauses::removingPause(m_pauses.get(), index));
    // Removing pause 0 of three makes the former pause 1 the new pause 0, so the indexes captured
    // by the remaining rows no longer fit and all rows are made anew.
    rebuild();
}

} // namespace kairu
