/*
 * Keeps one offer row in step with the date model and the bound session. refresh() is the centre:
 * it runs at construction, on either date signal and when the owner asks, and it either empties
 * the slot or gives it the offer. The slot's callbacks start and stop the one-second tick, which
 * moves m_currentDate on and rewrites the text. A click on the button writes new dates to the
 * model, whose signals lead back to refresh().
 */
#include "gui/main/AutoUpdatedNearestSessionTaskFormItem.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/main/DatePickerModel.h"
#include "app/main/NearestSessionRules.h"
#include "gui/design/ConvenienceButton.h"
#include "gui/design/FormItem.h"
#include "gui/design/FormStyles.h"
#include "gui/design/TextStyles.h"
#include "platform/ui/Text.h"
#include "platform/ui/TransitionSlot.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kairu {

namespace {
const QString offerKey = QStringLiteral("offer");
} // namespace

AutoUpdatedNearestSessionTaskFormItem::AutoUpdatedNearestSessionTaskFormItem(
    ui::Animator& animator, Scheduler& scheduler, DatePickerModel& model,
    ui::Binding<NearestSession> nearestSessionStruct, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_scheduler(scheduler), m_model(model),
      m_nearestSessionStruct(std::move(nearestSessionStruct)), m_slot(new ui::TransitionSlot(animator, this)),
      m_currentDate(model.startDate())
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slot);
    connect(&m_model, &DatePickerModel::startDateChanged, this,
            &AutoUpdatedNearestSessionTaskFormItem::refresh);
    connect(&m_model, &DatePickerModel::endDateChanged, this,
            &AutoUpdatedNearestSessionTaskFormItem::refresh);
    refresh();
}

AutoUpdatedNearestSessionTaskFormItem::~AutoUpdatedNearestSessionTaskFormItem() = default;

bool AutoUpdatedNearestSessionTaskFormItem::isShowingOffer() const
{
    return m_slot->currentWidget() != nullptr;
}

QString AutoUpdatedNearestSessionTaskFormItem::text() const
{
    // Both the slot's widget and m_text are needed for an answer, so a cleared offer reads as
    // empty whichever of the two goes first.
    return isShowingOffer() && m_text ? m_text->text() : QString();
}

void AutoUpdatedNearestSessionTaskFormItem::refresh()
{
    if (!NearestSessionRules::showNearestSessionForm(m_nearestSessionStruct.get(), m_model.startDate())) {
        m_slot->clear();
        return;
    }
    m_slot->setContent({offerKey, [this] { return buildOffer(); },
                        [this] {
                            // Each appearance counts from the start the form shows then.
                            m_currentDate = m_model.startDate();
                            showText();
                            m_tick = m_scheduler.every(std::chrono::seconds(1), [this] {
                                m_currentDate = m_currentDate.addSecs(1);
                                showText();
                            });
                        },
                        [this] {
                            // Stops the tick and drops both pointers, because the widgets they
                            // point to belong to the offer that is going away; showText() takes a
                            // null m_text as nothing to write.
                            m_tick.cancel();
                            m_text = nullptr;
                            m_button = nullptr;
                        }});
    // Rewrites the text of an offer already on screen, for the bound session may have changed
    // while the key stayed the same. Such an offer uses m_currentDate as the tick left it, not the
    // model's start.
    showText();
}

std::unique_ptr<QWidget> AutoUpdatedNearestSessionTaskFormItem::buildOffer()
{
    auto content = std::make_unique<QWidget>();
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* line = new QHBoxLayout(content.get());
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(formLineSpacing);
    m_text = new ui::Text(QString(), textStyle(CONSTANT::FONT_SIZE::BASE, DSGray()));
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    line->addWidget(m_text, 1, Qt::AlignVCenter);
    m_button = new ConvenienceButton(m_animator,
                                     {u"$set_start_date"_qs, [this] { setStartDateToNearestSession(); }});
    line->addWidget(m_button, 0, Qt::AlignVCenter);
    return std::make_unique<FormItem>(FormItem::Params{.label = QString(), .withDivider = true},
                                      content.release());
}

void AutoUpdatedNearestSessionTaskFormItem::showText()
{
    const NearestSession nearest = m_nearestSessionStruct.get();
    if (!m_text || !nearest)
        return;
    m_text->setText(NearestSessionRules::nearestSessionText(*nearest, m_currentDate));
}

void AutoUpdatedNearestSessionTaskFormItem::setStartDateToNearestSession()
{
    // Both dates are worked out before the first setter runs. setStartDate() can lead to refresh()
    // through the signal, and an end computed only after it would be based on the moved start.
    const std::optional<NearestSessionRules::Interval> interval = NearestSessionRules::intervalAfter(
        m_nearestSessionStruct.get(), m_model.startDate(), m_model.endDate());
    if (!interval)
        return;
    m_model.setStartDate(interval->startDate);
    m_model.setEndDate(interval->endDate);
}

} // namespace kairu
