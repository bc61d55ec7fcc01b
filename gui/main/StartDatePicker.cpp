/*
 * Builds a small form over m_model, which holds the edited start and length. The time field and
 * the duration picker write each change into the model, and save() reads the result back out of
 * it, so the widgets are not consulted on submit. The buttons and the hidden keys lead to the same
 * two callbacks, copied from the parameters at construction.
 */
#include "gui/main/StartDatePicker.h"

#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/FormStyles.h"
#include "gui/design/MainButton.h"
#include "gui/design/SecondaryButton.h"
#include "gui/main/HourMinutePicker.h"
#include "gui/main/TimerScreenParts.h"
#include "gui/shell/ViewContext.h"
#include "platform/time/Clock.h"
#include "platform/ui/Text.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kairu {

namespace {

// Looks the key up and cuts the label to one line of fixed width, so both rows' fields start at
// the same place: 70 points of label plus the row's 8 of spacing, 78 in.
ui::Text* startDatePickerLabel(const QString& key, QWidget* parent)
{
    ui::TextStyle style;
    style.lineLimit = 1;
    auto* label = new ui::Text(localizedString(key), style, parent);
    label->setFixedWidth(StartDatePicker::labelWidth);
    return label;
}

QWidget* startDatePickerRow(const QString& labelKey, QWidget* field, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(startDatePickerLabel(labelKey, row), 0, Qt::AlignVCenter);
    // The fields are created without a parent; from here the row owns them.
    field->setParent(row);
    line->addWidget(field, 0, Qt::AlignVCenter);
    // Takes up the spare width, which keeps the label and field together at the leading edge.
    line->addStretch();
    return row;
}

} // namespace

// The clock is read once, here, so the upper limit does not move while the modal stays open. The
// unnamed bool has no effect.
StartDatePicker::StartDatePicker(const ViewContext& context, const ShowStartDatePickerParams& params,
                                 MainModalBinding modalType, bool, QWidget* parent)
    : QWidget(parent), m_model(params.startDate, params.duration, context.clock().now()),
      m_onSubmit(params.onSubmit), m_onCancel(params.onCancel), m_modalType(std::move(modalType))
{
    const ViewServices& services = context.services();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(rowSpacing);

    // Hour and minute of the start's own day, up to the moment the modal was made.
    m_time = new QDateTimeEdit;
    m_time->setTimeSpec(Qt::LocalTime);
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    // The range is set before the value, so a start outside it is brought to the nearer bound by
    // the editor.
    m_time->setDateTimeRange(m_model.minimumStartDate(), m_model.maximumStartDate());
    m_time->setDateTime(m_model.startDate());
    formField(m_time);
    // Connected after the initial value is set, so filling the field does not count as an edit.
    // Only the time of day is passed on; which day it belongs to is left to the model.
    connect(m_time, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime& chosen) { m_model.setStartClockTime(chosen.time()); });
    column->addWidget(startDatePickerRow(QStringLiteral("$start_time"), m_time, this));

    // The seconds column stays hidden; the length's seconds go back as they came.
    m_duration = new HourMinutePicker({[this] { return m_model.hourMinDuration().hour; },
                                       [this](const qint64& hour) { m_model.setHour(hour); }},
                                      {[this] { return m_model.hourMinDuration().minute; },
                                       [this](const qint64& minute) { m_model.setMinute(minute); }},
                                      {}, false);
    column->addWidget(startDatePickerRow(QStringLiteral("$duration"), m_duration, this));

    // Holds the two buttons and also owns the hidden keys bound below, so the keys go away with
    // it.
    auto* buttons = new QWidget(this);
    auto* stack = new QVBoxLayout(buttons);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(buttonSpacing);
    m_save = new MainButton(context.animator(), services.appTheme,
                            {.text = QStringLiteral("$save"),
                             .isLoading = false,
                             .action = [this] { save(); },
                             .extended = true,
                             .renderShadow = true},
                            buttons);
    m_cancel = new SecondaryButton(context.animator(), services.appTheme,
                                   {.text = QStringLiteral("$cancel"),
                                    .action =
                                        [this] {
                                            // Calling an empty std::function throws, so a missing
                                            // cancel action is checked for here and in the Escape
                                            // key below.
                                            if (m_onCancel)
                                                m_onCancel();
                                        },
                                    .extended = true},
                                   buttons);
    stack->addWidget(m_save, 0, Qt::AlignHCenter);
    stack->addWidget(m_cancel, 0, Qt::AlignHCenter);
    // The keys sit behind the buttons.
    const AppState& appState = services.appState;
    // Runs the same save() as the button, so both routes submit the same values.
    bindHiddenKey(buttons, appState, KSModifier::KSCommandEnter, KSDisableList{}, [this] { save(); });
    bindHiddenKey(buttons, appState, KSModifier::KSEscape,
                  KSDisableList{KSDisableVariant::inputIsFocused(), KSDisableVariant::overlayViewIsShown()},
                  [this] {
                      if (m_onCancel)
                          m_onCancel();
                  });
    column->addWidget(buttons);
}

// Hands over the model's current values and leaves the modal as it is, so a second call submits
// again. A length of 1 hour 30 minutes goes out as 5400. Without a submit action it does nothing.
void StartDatePicker::save()
{
    // Nothing is checked here: a zero length goes on as 0.
    if (m_onSubmit)
        m_onSubmit(m_model.startDate(), m_model.durationSecond());
}

} // namespace kairu
