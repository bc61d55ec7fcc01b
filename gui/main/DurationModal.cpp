/*
 * Edits a length on the modal's own copy and hands it over when the user saves. The picker's
 * bindings read and write that copy directly, so it is always what Save would submit. The first
 * show event loads the initial length into it; after that only the picker changes it. Cancel just
 * runs its action and leaves the copy as it is.
 */
#include "gui/main/DurationModal.h"

#include "app/design/AppTheme.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/DSButton.h"
#include "gui/design/SecondaryButton.h"
#include "gui/design/TextStyles.h"
#include "gui/main/HourMinutePicker.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Text.h"

#include <QVBoxLayout>
#include <utility>

namespace kairu {

DurationModal::DurationModal(const ViewContext& context, const EditDurationiOSParams& params,
                             HourMinuteSecond duration, QWidget* parent)
    : QWidget(parent), m_duration(duration), m_params(params)
{
    const ViewServices& services = context.services();
    setMaximumWidth(maxWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(rowSpacing);

    ui::TextStyle title = textStyle(CONSTANT::FONT_SIZE::XXXL, DSBlack());
    title.alignment = ui::TextAlignment::center;
    column->addWidget(new ui::Text(localizedString(QStringLiteral("$duration")), title, this), 0,
                      Qt::AlignHCenter);

    // The bindings capture this modal and reach its length member, so no step is needed to collect
    // the picker's values before saving. The third binding, for seconds, is left empty.
    m_picker = new HourMinutePicker(
        {[this] { return m_duration.hour; }, [this](const qint64& hour) { m_duration.hour = hour; }},
        {[this] { return m_duration.minute; }, [this](const qint64& minute) { m_duration.minute = minute; }},
        {}, false, this);
    column->addWidget(m_picker, 0, Qt::AlignHCenter);

    auto* buttons = new QWidget(this);
    auto* stack = new QVBoxLayout(buttons);
    stack->setContentsMargins(0, buttonsTop, 0, 0);
    stack->setSpacing(buttonSpacing);
    m_save = new DSButton(context.animator(), services.appTheme,
                          {.text = QStringLiteral("$save"),
                           .type = ButtonType::main,
                           .isLoading = false,
                           .isDisabled = false,
                           .action = [this] { save(); },
                           .extended = true,
                           .isWhite = false,
                           .isSecondaryWhite = false,
                           .renderShadow = false},
                          buttons);
    m_cancel = new SecondaryButton(context.animator(), services.appTheme,
                                   {.text = QStringLiteral("$cancel"),
                                    .action =
                                        [this] {
                                            if (m_params.onCancel)
                                                m_params.onCancel();
                                        },
                                    .extended = true},
                                   buttons);
    stack->addWidget(m_save, 0, Qt::AlignHCenter);
    stack->addWidget(m_cancel, 0, Qt::AlignHCenter);
    column->addWidget(buttons);
}

// Loads the initial length on the first show only. The exchange returns the old flag and sets it
// in one step, so when the modal is hidden and shown again, the user's edits stay. The picker must
// sync afterwards because the length changed without it.
void DurationModal::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (std::exchange(m_appeared, true))
        return;
    m_duration = m_params.initialDuration;
    m_picker->sync();
}

// Submits all three parts, including the seconds the user cannot edit: an initial 0:25:30 with the
// minutes set to 40 goes out as 0, 40, 30. Without a submit action nothing happens.
void DurationModal::save()
{
    if (m_params.onSubmit)
        m_params.onSubmit(m_duration.hour, m_duration.minute, m_duration.second);
}

DatePickerModal::DatePickerModal(EditDateiOSParams params, QWidget* parent)
    : QWidget(parent), m_params(std::move(params))
{
}

} // namespace kairu
