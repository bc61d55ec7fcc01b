/*
 * Shows the form for a calendar event and keeps its values in AddOrEditCalendarModel. Edits flow
 * from the widgets into the model through signal handlers and bindings, and refresh() carries the
 * model's state back to the widgets. It runs on the model's changed signal, after a date edit or a
 * calendar choice, and after a submit that leaves the form open. The calendar picker is a modal
 * whose visibility lives in the model, so code that changes that flag here then calls
 * m_picker->update().
 */
#include "gui/calendar/AddOrEditCalendar.h"

#include "app/design/AppTheme.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/design/types/ToastQueue.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "gui/calendar/CalendarDot.h"
#include "gui/calendar/GroupedCalendarItems.h"
#include "gui/design/DSPicker.h"
#include "gui/design/DSToggle.h"
#include "gui/design/FormItem.h"
#include "gui/design/FormStyles.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/MaskScrollView.h"
#include "gui/design/ModalPresenter.h"
#include "gui/design/SmallButton.h"
#include "gui/design/SmallCaret.h"
#include "gui/design/Tappable.h"
#include "gui/design/TextArea.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <limits>

namespace kairu {

namespace {

constexpr qreal headingSize = CONSTANT::FONT_SIZE::XXXL;
constexpr qreal caretOpacity = 0.3;
constexpr qreal caretLineWidth = 2;
constexpr int messageSpacing = 4;
constexpr int alertSpacing = 8;

// Shared by the rows of single-line controls, so they have the same height and divider. The notes,
// which need more room, are wrapped by wrapTextAreaWithFormItem() instead.
FormItem::Params rowParams(const QString& label)
{
    return {.label = label, .subtitle = std::nullopt, .fixedHeight = true, .withDivider = true};
}

// The row's chevron: it says the row opens something.
class RowCaret final : public QWidget
{
public:
    explicit RowCaret(QWidget* parent = nullptr) : QWidget(parent)
    {
        setFixedSize(5, 10);
        // Clicks on the chevron pass through to the row beneath, which opens the picker.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor color = ui::color(DSBlack(), this);
        // Scales the colour's own alpha instead of replacing it: an alpha of 0.5 would end at
        // 0.15.
        color.setAlphaF(color.alphaF() * caretOpacity);
        strokeCaret(painter, QRectF(rect()).center(), QSizeF(size()), 0, color, caretLineWidth);
    }
};

QLineEdit* plainField(const QString& placeholderKey, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    formField(field);
    // A line edit keeps 32767 characters by default; a longer stored title or link would be cut on the
    // first keystroke.
    field->setMaxLength(std::numeric_limits<int>::max());
    field->setPlaceholderText(localizedString(placeholderKey));
    // The placeholder disappears once the field has text, so the same words also serve as its
    // accessible name.
    field->setAccessibleName(localizedString(placeholderKey));
    return field;
}

QDateTimeEdit* dateTimeEditor(const QString& labelKey, QWidget* parent)
{
    auto* editor = new QDateTimeEdit(parent);
    // The editor works in local time; showDate() converts the model's dates to match.
    editor->setTimeSpec(Qt::LocalTime);
    // Date, hours and minutes in the user's own form.
    QString format = QLocale().dateTimeFormat(QLocale::ShortFormat);
    // A pattern such as HH:mm:ss becomes HH:mm; one without this part is left as it is.
    format.remove(QStringLiteral(":ss"));
    editor->setDisplayFormat(format);
    editor->setAccessibleName(localizedString(labelKey));
    formField(editor);
    return editor;
}

// Puts a date from the model into an editor without reporting it as a user's edit. For a user two
// hours ahead of UTC, 10:00 UTC is shown as 12:00. An editor that already has the value is left
// alone, so the user's place in it is not disturbed.
void showDate(QDateTimeEdit* editor, const QDateTime& date)
{
    const QDateTime local = date.toLocalTime();
    if (editor->dateTime() == local)
        return;
    // Without the blocker, setDateTime() would emit dateTimeChanged, whose handler writes to the
    // model and calls refresh(), which leads back here.
    const QSignalBlocker blocker(editor);
    editor->setDateTime(local);
}

AddOrEditCalendarModel::Services modelServices(const ViewContext& context)
{
    const ViewServices& services = context.services();
    return {services.calendarManager, services.instr, services.toastQueue, context.clock(),
            context.scheduler()};
}

} // namespace

// The variant and the original event move into the model, so from here on the form reads both
// through m_model alone.
AddOrEditCalendar::AddOrEditCalendar(const ViewContext& context, AddOrEditCalendarModel::Variant variant,
                                     std::optional<CalendarEvent> originalEvent, QWidget* parent)
    : QWidget(parent), m_context(context),
      m_model(std::make_unique<AddOrEditCalendarModel>(modelServices(context), std::move(variant),
                                                       std::move(originalEvent)))
{
    setObjectName(QStringLiteral("AddOrEditCalendar"));
    const ViewServices& services = context.services();
    // Runs before the widgets exist, so the rows and the bar are built from the state it leaves.
    // The changed signal is not connected yet, so it cannot reach refresh() too early.
    m_model->handleAppear();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The rows take the width of the viewport, which is why no horizontal scroll bar is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(buildRows(scroll));
    maskScrollView(scroll, 20);
    // The scroll area takes all spare height, and the bar, placed outside it, stays in view while
    // the rows scroll.
    column->addWidget(scroll, 1);
    column->addWidget(buildBar());

    // Ctrl+Return submits from anywhere in the form, a text field included.
    auto* shortcut = new QWidget(this);
    // A tiny child widget carries the shortcut; as a child of the form it is destroyed with it.
    shortcut->setFixedSize(1, 1);
    applyKS(KSModifier::KSCommandEnter, shortcut, services.appState, KSDisableList{},
            [this] { handleSubmit(); });

    // The order matters: refresh() uses the widgets of the rows and ends with m_picker->update().
    // The rows and the picker must therefore exist before the signal is connected and the first
    // refresh() runs.
    buildPicker();
    connect(m_model.get(), &AddOrEditCalendarModel::changed, this, &AddOrEditCalendar::refresh);
    refresh();
}

AddOrEditCalendar::~AddOrEditCalendar() = default;

QWidget* AddOrEditCalendar::buildRows(QWidget* parent)
{
    // The bindings below capture this reference, which means the model object itself and not the
    // local name. They stay valid after this method returns, for as long as m_model keeps the same
    // object.
    AddOrEditCalendarModel& model = *m_model;
    const ViewServices& services = m_context.services();
    auto* rows = new QWidget(parent);
    rows->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    ui::TextStyle headingStyle;
    headingStyle.size = headingSize;
    headingStyle.color = DSBlack();
    headingStyle.lineLimit = 1;
    m_heading = new ui::Text(localizedString(model.pageTitle()), headingStyle, rows);
    auto* heading = new QHBoxLayout;
    heading->setContentsMargins(headingInset, headingInset, headingInset, headingBottom);
    heading->addWidget(m_heading);
    column->addLayout(heading);

    m_title = plainField(QStringLiteral("$title"), rows);
    // textEdited reports the user's typing but not setText(), so text written by refresh() does
    // not come back as an edit.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) { m_model->title = text; });
    column->addWidget(new FormItem(rowParams(QStringLiteral("$title")), m_title, rows));

    column->addWidget(buildCalendarRow(rows));

    // Reads and writes the model's field directly. When the model changes from another side,
    // refresh() schedules the sync that makes the switch read it again.
    m_allDay = new DSToggle(
        m_context.animator(), services.appTheme, QStringLiteral("$all_day"),
        {[&model] { return model.isAllDay; }, [&model](const bool& on) { model.isAllDay = on; }});
    column->addWidget(new FormItem(rowParams(QStringLiteral("$all_day")), m_allDay, rows));

    m_start = dateTimeEditor(QStringLiteral("$start_date"), rows);
    connect(m_start, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& chosen) {
        // The editor's format has no seconds once they are removed, so the old date is passed
        // along to keep what the user cannot see.
        m_model->setStartDate(AddOrEditCalendarModel::keepingSeconds(chosen, m_model->startDate()));
        // The end depends on the start: its minimum moves along, and the model's end date may have
        // to be shown again.
        refresh();
    });
    column->addWidget(new FormItem(rowParams(QStringLiteral("$start_date")), m_start, rows));
    m_end = dateTimeEditor(QStringLiteral("$end_date"), rows);
    connect(m_end, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& chosen) {
        // The model has the last word on the end date. If it settles on another value than the one
        // chosen, the refresh() that follows puts that value into the editor.
        m_model->setEndDate(AddOrEditCalendarModel::keepingSeconds(chosen, m_model->endDate()));
        refresh();
    });
    column->addWidget(new FormItem(rowParams(QStringLiteral("$end_date")), m_end, rows));

    auto* alerts = new QWidget;
    auto* alertLine = new QHBoxLayout(alerts);
    alertLine->setContentsMargins(0, 0, 0, 0);
    alertLine->setSpacing(alertSpacing);
    // Takes a pointer to the model's member, so one lambda builds both pickers. The inner
    // callbacks copy that pointer, because they outlive this call.
    const auto alertPicker = [&](CalendarAlertChoices AddOrEditCalendarModel::*slot) {
        return new DSPicker(DSPickerParams<CalendarAlertChoices>{
            .title = QStringLiteral("$alarm"),
            .selection = {[&model, slot] { return model.*slot; },
                          [&model, slot](const CalendarAlertChoices& choice) { model.*slot = choice; }},
            .choices = CalendarAlertChoices::allCases(),
            .itemFormatter = [](const CalendarAlertChoices& choice) { return choice.localizedDescription(); },
            .variant = PickerStyle::Menu});
    };
    m_firstAlert = alertPicker(&AddOrEditCalendarModel::firstAlert);
    m_secondAlert = alertPicker(&AddOrEditCalendarModel::secondAlert);
    alertLine->addWidget(m_firstAlert);
    alertLine->addWidget(m_secondAlert);
    alertLine->addStretch(1);
    column->addWidget(new FormItem(rowParams(QStringLiteral("$alarm")), alerts, rows));

    m_url = plainField(QStringLiteral("$url"), rows);
    connect(m_url, &QLineEdit::textEdited, this, [this](const QString& text) { m_model->url = text; });
    column->addWidget(new FormItem(rowParams(QStringLiteral("$url")), m_url, rows));

    m_notes = new TextArea(
        m_context.scheduler(),
        {.placeholder = QStringLiteral("$notes"),
         .text = {[&model] { return model.notes; }, [&model](const QString& notes) { model.notes = notes; }},
         .autoFocus = false});
    // Bounds the height of the notes, so long text cannot push the rest of the form away.
    m_notes->setMinimumHeight(notesMinHeight);
    m_notes->setMaximumHeight(notesMaxHeight);
    column->addWidget(wrapTextAreaWithFormItem(m_notes, QStringLiteral("$notes")));
    // Spare height in a tall window gathers below the last row instead of spreading the rows
    // apart.
    column->addStretch(1);
    return rows;
}

// Builds the row that opens the picker, with a line for a problem beneath it. The dot and the
// title start empty, and refresh() fills them from the selected calendar.
QWidget* AddOrEditCalendar::buildCalendarRow(QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto* content = new QWidget;
    // As wide as the row allows, so the chevron stands at its end.
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(formLineSpacing);
    m_calendarDot = new CalendarDot(std::nullopt, content);
    line->addWidget(m_calendarDot, 0, Qt::AlignVCenter);
    ui::TextStyle titleStyle;
    titleStyle.size = CONSTANT::FONT_SIZE::LG;
    titleStyle.color = DSBlack();
    titleStyle.lineLimit = 1;
    m_calendarTitle = new ui::Text({}, titleStyle, content);
    line->addWidget(m_calendarTitle, 1, Qt::AlignVCenter);
    line->addWidget(new RowCaret(content), 0, Qt::AlignVCenter);
    m_calendarRow = new FormItem(rowParams(QStringLiteral("$calendar")), content, block);
    m_calendarRow->setCursor(Qt::PointingHandCursor);
    // The flag is set first, because the modal reads it through its binding when updated. m_picker
    // does not exist yet while the row is being built; it is used just on a tap, after
    // buildPicker() has run.
    sheetTappable(m_calendarRow, [this] {
        m_model->setShowCalendarPicker(true);
        m_picker->update();
    });
    stack->addWidget(m_calendarRow);

    ui::TextStyle messageStyle;
    messageStyle.size = CONSTANT::FONT_SIZE::SM;
    messageStyle.color = DSRed();
    m_calendarMessage = new ui::Text({}, messageStyle, block);
    m_calendarMessage->setObjectName(QStringLiteral("calendarMessage"));
    auto* message = new QHBoxLayout;
    // Under the row's content, past its label.
    const int leading = FormItem::horizontalPadding + FormItem::labelWidth + FormItem::labelGap;
    message->setContentsMargins(leading, messageSpacing, FormItem::horizontalPadding, messageSpacing);
    message->addWidget(m_calendarMessage);
    stack->addLayout(message);
    // Hidden until refresh() finds a problem. Box layouts skip a line whose items are all hidden,
    // so no gap shows under the row.
    m_calendarMessage->hide();
    return block;
}

QWidget* AddOrEditCalendar::buildBar()
{
    const ViewServices& services = m_context.services();
    auto* bar = new QWidget(this);
    auto* line = new QHBoxLayout(bar);
    line->setContentsMargins(barHorizontalInset, barVerticalInset, barHorizontalInset, barVerticalInset);
    // Decided once, when the bar is built; without the delete action m_delete is not assigned
    // here. The stretch after it keeps the submit button at the far end in both cases.
    if (m_model->showsDeleteAction()) {
        ui::TextStyle style;
        style.size = CONSTANT::FONT_SIZE::BASE;
        style.weight = ui::FontWeight::semibold;
        style.color = DSRed();
        style.lineLimit = 1;
        auto* text = new ui::Text(localizedString(QStringLiteral("$delete_event")), style, bar);
        text->setObjectName(QStringLiteral("deleteEvent"));
        text->setCursor(Qt::PointingHandCursor);
        tappable(text, [this] { m_model->deleteEvent(); });
        m_delete = text;
        line->addWidget(m_delete, 0, Qt::AlignVCenter);
    }
    line->addStretch(1);
    // Captioned with the page's title, like the heading. The button and the keyboard shortcut both
    // run handleSubmit(), so they behave alike.
    m_submit = new SmallButton(m_context.animator(), services.appTheme,
                               {.type = SmallButtonType::Primary,
                                .size = SmallButton::SizeVariant::base,
                                .text = m_model->pageTitle(),
                                .action = [this] { handleSubmit(); }},
                               bar);
    line->addWidget(m_submit, 0, Qt::AlignVCenter);
    return bar;
}

void AddOrEditCalendar::buildPicker()
{
    AddOrEditCalendarModel& model = *m_model;
    // The modal gets access to the model's flag instead of a copy: it reads whether to show and
    // can write the flag back. Its content comes from makePicker() through a callback, not from a
    // widget built in advance.
    m_picker = modal(
        m_context.animator(), m_context.services().appState, this,
        ModalBinding<bool>{[&model] { return model.showCalendarPicker(); },
                           [&model](bool shown) { model.setShowCalendarPicker(shown); }},
        [this] { return makePicker(); }, Edge::bottom, pickerMaxWidth);
}

std::unique_ptr<QWidget> AddOrEditCalendar::makePicker()
{
    const ViewServices& services = m_context.services();
    // The callbacks belong to a separate widget, which may still call them when the form is gone.
    // QPointer turns null when the form is destroyed, and each callback then does nothing.
    const QPointer<AddOrEditCalendar> self(this);
    return std::make_unique<GroupedCalendarItems>(
        m_context.animator(), services.appTheme, services.calendarManager,
        GroupedCalendarItems::Params{.selectedCalendar = m_model->selectedCalendar,
                                     .onCancel =
                                         [self] {
                                             if (!self)
                                                 return;
                                             // Cancelling changes just the flag; the selected
                                             // calendar stays as it was.
                                             self->m_model->setShowCalendarPicker(false);
                                             self->m_picker->update();
                                         },
                                     .onCalendarClick =
                                         [self](const UserCalendar& calendar) {
                                             if (!self)
                                                 return;
                                             // The model takes the choice first. The picker is
                                             // then updated from the model's flag, and refresh()
                                             // redraws the dot, the title and the problem line for
                                             // the new calendar.
                                             self->m_model->chooseCalendar(calendar);
                                             self->m_picker->update();
                                             self->refresh();
                                         }});
}

OverlayView* AddOrEditCalendar::pickerOverlay() const
{
    // Valid only after buildPicker() has set m_picker, as it is in a constructed form.
    return m_picker->overlay();
}

void AddOrEditCalendar::handleSubmit()
{
    // Just the close outcome ends the sheet. The method returns right after dismissSheet() and
    // does not touch the form again, since dismissing may take the form down with the sheet.
    if (m_model->handleSubmit() == CalendarFormOutcome::close) {
        // Ends this sheet only.
        m_context.services().appState.dismissSheet();
        return;
    }
    // The form stays open, so a problem the model found, such as one with the calendar, becomes
    // visible.
    refresh();
}

// Brings the widgets in line with the model and can be called at any time after construction. Text
// and dates are written only where they differ, and the dates with signals blocked, so a call does
// not start new edits.
void AddOrEditCalendar::refresh()
{
    const AddOrEditCalendarModel& model = *m_model;
    // setText() moves the cursor to the end. While the user types, the model already holds the
    // same text, so the comparison keeps the cursor in place in the middle of a word.
    if (m_title->text() != model.title)
        m_title->setText(model.title);
    if (m_url->text() != model.url)
        m_url->setText(model.url);
    m_calendarDot->setCalendar(model.selectedCalendar);
    // The calendar's own name, never looked up.
    m_calendarTitle->setText(model.selectedCalendar ? model.selectedCalendar->title : QString());
    // An empty key means there is no problem; the message is then cleared and hidden.
    const QString problem = model.calendarProblemKey();
    m_calendarMessage->setText(problem.isEmpty() ? QString() : localizedString(problem));
    m_calendarMessage->setVisible(!problem.isEmpty());
    showDate(m_start, model.startDate());
    {
        // Raising the minimum can move the editor's value and emit dateTimeChanged. With the end
        // at 11:00 and the start moved to 12:00, the editor jumps to 12:00; unblocked, that would
        // be stored as if the user had chosen it.
        const QSignalBlocker blocker(m_end);
        m_end->setMinimumDateTime(model.startDate().toLocalTime());
    }
    // Comes after the new minimum. If the start moves from 12:00 to 9:00 and the end is 10:00, the
    // old minimum would still hold the editor at 12:00.
    showDate(m_end, model.endDate());
    // These widgets read the model through their bindings, so they are told to sync instead of
    // being given values. The casts give the list a single element type.
    for (QWidget* bound : {static_cast<QWidget*>(m_allDay), static_cast<QWidget*>(m_firstAlert),
                           static_cast<QWidget*>(m_secondAlert), static_cast<QWidget*>(m_notes)})
        ui::scheduleSync(bound);
    // Covers a change of the picker's flag that came from the model and not from a tap here.
    m_picker->update();
}

} // namespace kairu
