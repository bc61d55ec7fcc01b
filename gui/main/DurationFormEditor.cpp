/*
 * Builds the part of a session form that edits length, clock times, start day and pauses, and
 * keeps it in step with the date model. User edits go to the model, and its three change signals
 * all lead to one refresh that shows the model's values again. The date editors are filled with
 * their signals blocked, so a refresh does not come back as an edit. The time row is replaced when
 * the session starts or stops overflowing, and a line beneath the clock times counts how long ago
 * the session started.
 */
#include "gui/main/DurationFormEditor.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/main/DatePickerModel.h"
#include "app/main/DurationFormRules.h"
#include "app/model/Localization.h"
#include "gui/design/ConvenienceButton.h"
#include "gui/design/Divider.h"
#include "gui/design/FormItem.h"
#include "gui/design/FormStyles.h"
#include "gui/main/HourMinutePicker.h"
#include "gui/main/PauseEditor.h"
#include "platform/time/Clock.h"
#include "platform/ui/Text.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <utility>

namespace kairu {

namespace {

ui::TextStyle durationEditorSmallStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::BASE;
    style.color = DSGray();
    return style;
}

// The editor has no parent yet, so the caller must put it in a layout or row that takes it over.
QDateTimeEdit* durationEditorDateEdit(const QString& format, const QString& accessibleName)
{
    auto* editor = new QDateTimeEdit;
    editor->setTimeSpec(Qt::LocalTime);
    editor->setDisplayFormat(format);
    editor->setAccessibleName(accessibleName);
    formField(editor);
    return editor;
}

// An editor that already holds the date is left alone, which spares the user's cursor and
// selection. Otherwise the blocker is needed: without it, setting the date would emit
// dateTimeChanged and write the value back into the model as if the user had picked it.
void showDate(QDateTimeEdit* editor, const QDateTime& date)
{
    if (editor->dateTime() == date)
        return;
    const QSignalBlocker blocker(editor);
    editor->setDateTime(date);
}

// The editors show hours and minutes only; what they hand back below the minute is the date's own, not an
// artefact of the editor's range (which turns 23:59 into 23:59:59.999 on wrapping).
QDateTime keepingSeconds(const QDateTime& chosen, const QDateTime& shown)
{
    // Day, hour and minute come from the chosen date, seconds and milliseconds from the shown one,
    // all in local time. Choosing 23:59:59.999 while 09:15:20.000 is shown gives 23:59:20.000 on
    // the chosen day.
    const QTime local = chosen.toLocalTime().time();
    const QTime kept = shown.toLocalTime().time();
    return QDateTime(chosen.toLocalTime().date(),
                     QTime(local.hour(), local.minute(), kept.second(), kept.msec()));
}

} // namespace

// The first text is reckoned from the moment passed in; the clock is read only on a tick.
StartedLine::StartedLine(const DatePickerModel& model, const Clock& clock, Scheduler& scheduler,
                         QDateTime currentDate, QWidget* parent)
    : QWidget(parent), m_model(model), m_clock(clock), m_scheduler(scheduler),
      m_currentDate(std::move(currentDate)), m_text(new ui::Text(QString(), durationEditorSmallStyle(), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    refresh();
}

// Asks about visibility relative to this widget, so the text is also reported while the window
// itself is not on screen. A hidden line gives an empty string, although the label still holds its
// last text.
QString StartedLine::text() const
{
    return m_text->isVisibleTo(this) ? m_text->text() : QString();
}

// Runs on model changes and on each tick. It never moves the kept moment itself; only the tick
// does so, just before calling it.
void StartedLine::refresh()
{
    const std::optional<QString> line = DurationFormRules::startedLine(m_model.startDate(), m_currentDate);
    m_text->setVisible(line.has_value());
    if (!line) {
        m_tick.cancel();
        return;
    }
    m_text->setText(*line);
    // Without this check every model change and every tick would set up the timer anew.
    if (!m_tick.isActive()) {
        m_tick = m_scheduler.every(std::chrono::seconds(1), [this] {
            m_currentDate = m_clock.now();
            refresh();
        });
    }
}

DurationFormEditor::DurationFormEditor(ui::Animator& animator, const Clock& clock, Scheduler& scheduler,
                                       DatePickerModel& model, MainModalBinding modalType,
                                       ui::Binding<QList<RenderPauses::PauseTuple>> pauses, QWidget* parent)
    : QWidget(parent), m_clock(clock), m_model(model), m_modalType(std::move(modalType))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The length; the model moves the end when it changes.
    auto* durationRow = new QWidget(this);
    auto* durationLine = new QHBoxLayout(durationRow);
    durationLine->setContentsMargins(durationRowHorizontalPadding, durationRowVerticalPadding,
                                     durationRowHorizontalPadding, durationRowVerticalPadding);
    durationLine->setSpacing(0);
    durationLine->addWidget(
        formLabel(new ui::Text(localizedString(u"$duration"_qs).toUpper(), {}, durationRow),
                  FormItem::labelWidth),
        0, Qt::AlignTop);
    // The model takes a length as a whole, so each setter reads the current one, replaces its own
    // part and writes all three back. With 1 h 25 min 10 s in the model, picking minute 40 stores
    // 1 h 40 min 10 s.
    m_duration = new HourMinutePicker({[this] { return m_model.hourMinDuration().hour; },
                                       [this](const qint64& hour) {
                                           HourMinuteSecond duration = m_model.hourMinDuration();
                                           duration.hour = hour;
                                           m_model.setHourMinDuration(duration);
                                       }},
                                      {[this] { return m_model.hourMinDuration().minute; },
                                       [this](const qint64& minute) {
                                           HourMinuteSecond duration = m_model.hourMinDuration();
                                           duration.minute = minute;
                                           m_model.setHourMinDuration(duration);
                                       }},
                                      {[this] { return m_model.hourMinDuration().second; },
                                       [this](const qint64& second) {
                                           HourMinuteSecond duration = m_model.hourMinDuration();
                                           duration.second = second;
                                           m_model.setHourMinDuration(duration);
                                       }},
                                      false);
    auto* pickerBox = new QWidget(durationRow);
    auto* pickerPad = new QVBoxLayout(pickerBox);
    pickerPad->setContentsMargins(pickerPadding, 0, pickerPadding, 0);
    m_duration->setParent(pickerBox);
    pickerPad->addWidget(m_duration);
    durationLine->addWidget(pickerBox, 0, Qt::AlignTop);
    durationLine->addStretch();
    column->addWidget(durationRow);
    column->addWidget(new Divider(this));

    // The clock times: a minute stepped past the hour's edge carries into the hour.
    m_timeContent = new QWidget;
    // Takes the row's width, so the Now button sits at its trailing end.
    m_timeContent->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* timeStack = new QVBoxLayout(m_timeContent);
    timeStack->setContentsMargins(0, 0, 0, 0);
    timeStack->setSpacing(2);
    auto* timeLine = new QHBoxLayout;
    timeLine->setSpacing(formLineSpacing);
    m_startTime = durationEditorDateEdit(u"HH:mm"_qs, u"$start_date"_qs);
    m_endTime = durationEditorDateEdit(u"HH:mm"_qs, u"$end_date"_qs);
    for (QDateTimeEdit* editor : {m_startTime, m_endTime})
        editor->setWrapping(true);
    timeLine->addWidget(m_startTime, 0, Qt::AlignVCenter);
    timeLine->addWidget(new ui::Text(u"\u2192"_qs, durationEditorSmallStyle()), 0, Qt::AlignVCenter);
    timeLine->addWidget(m_endTime, 0, Qt::AlignVCenter);
    timeLine->addStretch();
    // Writes the clock's time straight to the end, seconds included, whereas the editor beside it
    // keeps the end's old seconds.
    m_now = new ConvenienceButton(animator, {u"$now"_qs, [this] { m_model.setEndDate(m_clock.now()); }});
    timeLine->addWidget(m_now, 0, Qt::AlignVCenter);
    timeStack->addLayout(timeLine);
    m_started = new StartedLine(m_model, clock, scheduler, clock.now());
    timeStack->addWidget(m_started);
    // The model still holds the old start here. It supplies the seconds the editor doesn't show,
    // and the rule gets it together with the new value; what the rule returns is what is stored.
    connect(m_startTime, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& chosen) {
        m_model.setStartDate(DurationFormRules::adjustMacDateIfNeeded(
            m_model.startDate(), keepingSeconds(chosen, m_model.startDate())));
    });
    connect(m_endTime, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& chosen) {
        m_model.setEndDate(DurationFormRules::adjustMacDateIfNeeded(
            m_model.endDate(), keepingSeconds(chosen, m_model.endDate())));
    });
    // Worked out before the row is built, so the row has the right subtitle from the start and the
    // first refresh has no reason to replace it.
    m_overflowing = DurationFormRules::isOverflowing(m_model.startDate(), m_model.endDate());
    placeTimeRow(m_overflowing);

    // The day the session started; the whole session moves to the day picked, its length unchanged. Set as
    // one interval, so no reaction takes a start after the end's clock time back to the old day.
    m_startDay = durationEditorDateEdit(QLocale().dateFormat(QLocale::ShortFormat), u"$start_date"_qs);
    // Only the local day of the picked value is used; its clock time is ignored. Settling comes
    // first because it can change the start and end read right after it. If the start comes out
    // the same, the interval is not written.
    connect(m_startDay, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& picked) {
        // The length carried over is the one on show, with any edit still waiting taken in.
        m_model.settle();
        const StartAndEndDate interval = DurationFormRules::intervalOnPickedStartDay(
            picked.toLocalTime().date(), m_model.startDate(), m_model.endDate());
        if (interval.startDate != m_model.startDate())
            m_model.setInterval(interval.startDate, interval.endDate);
    });
    column->addWidget(new FormItem({.label = u"$start_date"_qs, .fixedHeight = true, .withDivider = true},
                                   m_startDay, this));

    m_pauses = new PauseEditor(std::move(pauses), m_model.startDate(), m_model.endDate(), this);
    column->addWidget(m_pauses);

    // Connected once all the widgets exist, because the refresh touches each of them. The direct
    // call then gives the date editors their first values and decides whether the Now button
    // shows.
    connect(&m_model, &DatePickerModel::startDateChanged, this, &DurationFormEditor::refresh);
    connect(&m_model, &DatePickerModel::endDateChanged, this, &DurationFormEditor::refresh);
    connect(&m_model, &DatePickerModel::hourMinDurationChanged, this, &DurationFormEditor::refresh);
    refresh();
}

// Puts the time row in place, or swaps it for a new one with the other subtitle. The content
// widget, with its editors, button and started line, is made once and passed from row to row.
void DurationFormEditor::placeTimeRow(bool overflowing)
{
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    int position = 2; // after the length and its divider
    if (m_timeRow) {
        // The content moves into the new row, so the started line keeps its moment.
        position = layout->indexOf(m_timeRow);
        // The content must leave the old row before the row is deleted, since a widget deletes its
        // children and the editor pointers would dangle. An edit in one of these editors can lead
        // here, and that editor lives on with the content. The position was read earlier, while
        // the old row was still in the layout.
        m_timeContent->setParent(nullptr);
        layout->removeWidget(m_timeRow);
        delete m_timeRow;
    }
    m_timeRow = new FormItem({.label = u"$time"_qs,
                              .subtitle = overflowing ? u"$overflow"_qs : QString(),
                              .fixedHeight = true,
                              .withDivider = true},
                             m_timeContent, this);
    layout->insertWidget(position, m_timeRow);
}

// One edit can move several of the model's values and so run this more than once; repeating it
// with the same values changes nothing in the date editors or the time row.
void DurationFormEditor::refresh()
{
    const QDateTime start = m_model.startDate();
    const QDateTime end = m_model.endDate();
    // The picker was given only bindings, so it has to be told to read the model again.
    m_duration->sync();
    showDate(m_startTime, start);
    showDate(m_endTime, end);
    showDate(m_startDay, start);
    const bool overflowing = DurationFormRules::isOverflowing(start, end);
    // The row is replaced only when the state flips, not on each change, so ordinary edits leave
    // the row and its focus alone.
    if (overflowing != m_overflowing) {
        m_overflowing = overflowing;
        placeTimeRow(overflowing);
    }
    // Judged against the clock at the time of a refresh; the started line's tick updates that line
    // alone.
    m_now->setVisible(DurationFormRules::showNowButton(start, end, m_clock.now()));
    m_started->refresh();
    m_pauses->setSessionBounds(start, end);
}

} // namespace kairu
