/*
 * Builds the reminder step around a model that holds the chosen time and weekdays. Edits in the
 * time field, clicks on a weekday column and the two buttons all go to the model. Its changed
 * signal leads to refresh(), which copies time and weekdays back into the widgets. No click
 * handler sets a mark directly, so the marks follow the model.
 */
#include "gui/growth/OnboardingReminderView.h"

#include "app/design/ColorWeight.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "gui/design/BaseCheckmarkView.h"
#include "gui/design/DSButton.h"
#include "gui/design/SecondaryButton.h"
#include "gui/design/TextStyles.h"
#include "gui/growth/SurveyShellView.h"
#include "gui/preferences/SettingNotificationView.h"
#include "platform/ui/Text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace kairu {

namespace {

constexpr int titleSpacing = 16;
constexpr int weekdaySpacing = 16;
constexpr int columnSpacing = 4;
constexpr int buttonSpacing = 8;

// One weekday: the mark over the short name, the whole column a click target.
class WeekdayColumn final : public QWidget
{
public:
    // The layout makes the mark and the label children of the column, so the column owns the mark
    // it is given. `onClick` must be callable, as it is later called without a test.
    WeekdayColumn(BaseCheckmarkView* mark, const QString& name, std::function<void()> onClick)
        : m_onClick(std::move(onClick))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(columnSpacing);
        layout->addWidget(mark, 0, Qt::AlignHCenter);
        auto* label =
            new ui::Text(name, lineStyle(CONSTANT::FONT_SIZE::BASE, DSGray(), ui::FontWeight::bold));
        layout->addWidget(label, 0, Qt::AlignHCenter);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The release has to fall inside the column: pressing on it, dragging off and letting go
        // does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

// Stacks the children centred, in list order. They become children of the returned box, which
// itself has no parent until the caller places it.
QWidget* group(const QList<QWidget*>& children, int spacing)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children)
        layout->addWidget(child, 0, Qt::AlignHCenter);
    return box;
}

} // namespace

OnboardingReminderView::OnboardingReminderView(ui::Animator& animator, const AppTheme& appTheme,
                                               OnboardingReminderModel::Services services,
                                               bool isPageAfterOnboarding, std::function<void()> onNext,
                                               QWidget* parent)
    : QWidget(parent), m_model(new OnboardingReminderModel(std::move(services), isPageAfterOnboarding,
                                                           std::move(onNext), this)),
      m_time(new QTimeEdit)
{
    setObjectName(QStringLiteral("OnboardingReminderView"));
    auto* title = new ui::Text(qtTrId("Get reminded to start a Session!"), onboardingTitleStyle());
    auto* subtitle = new ui::Text(
        qtTrId(
            "To kickstart your focus habit, we can help by sending you a reminder to start a focus Session."),
        onboardingSubtitleStyle());
    QWidget* titles = group({title, subtitle}, titleSpacing);

    // The format comes from the notification settings view, so the time is written the same way in
    // both places.
    m_time->setDisplayFormat(SettingNotificationView::hourAndMinuteFormat());
    m_time->setAccessibleName(qtTrId("Remind at"));
    connect(m_time, &QTimeEdit::timeChanged, this, [this](QTime time) {
        // The field knows only a time of day, so the date and time zone are taken from the model's
        // current value. With 14:00 on the 3rd selected, picking 09:30 stores 09:30 on the 3rd in
        // the same zone.
        const QDateTime shown = m_model->selectedTime();
        m_model->setSelectedTime(QDateTime(shown.date(), time, shown.timeZone()));
    });
    auto* remindAt = new QWidget;
    auto* remindRow = new QHBoxLayout(remindAt);
    remindRow->setContentsMargins(0, 0, 0, 0);
    remindRow->addWidget(new ui::Text(qtTrId("Remind at"), lineStyle(CONSTANT::FONT_SIZE::LG, DSBlack())));
    remindRow->addWidget(m_time);

    auto* weekdays = new QWidget;
    auto* weekdayRow = new QHBoxLayout(weekdays);
    weekdayRow->setContentsMargins(0, 0, 0, 0);
    weekdayRow->setSpacing(weekdaySpacing);
    const QStringList names = OnboardingReminderModel::shortWeekdaySymbols();
    // One index ties everything together: name i, weekday i in the model, m_marks[i] and
    // m_columns[i]. The lists must stay in this order, or a click would flip a different day from
    // the one shown.
    for (int i = 0; i < names.size(); ++i) {
        auto* mark = new BaseCheckmarkView(animator, BaseCheckmarkView::Variant::checkbox,
                                           m_model->selectedWeekdays().value(i),
                                           getColorByIndex(i, ColorWeight::w600), 24, DSInput());
        // `i` is captured by value, so each column keeps its own weekday after the loop has moved
        // on.
        auto* column = new WeekdayColumn(mark, names[i], [this, i] { m_model->toggleWeekday(i); });
        weekdayRow->addWidget(column, 0, Qt::AlignVCenter);
        m_marks.append(mark);
        m_columns.append(column);
    }
    QWidget* picker = group({remindAt, weekdays}, titleSpacing);

    // The label is read from the model once, here; refresh() does not touch it.
    m_primary = new DSButton(animator, appTheme,
                             {.text = m_model->primaryLabel(), .action = [this] { m_model->primary(); }});
    m_skip = new SecondaryButton(animator, appTheme,
                                 {.text = QStringLiteral("Skip"), .action = [this] { m_model->skip(); }});
    QWidget* buttons = group({m_primary, m_skip}, buttonSpacing);

    auto* shell =
        new SurveyShellView({titles, nullptr, picker, nullptr, buttons}, SURVEY_SHELL_DEFAULT_SPACING);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shell);

    connect(m_model, &OnboardingReminderModel::changed, this, &OnboardingReminderView::refresh);
    // Sets the time field for the first time, since the connection above covers later changes
    // only. It runs after the loop because refresh() walks m_marks.
    refresh();
}

void OnboardingReminderView::refresh()
{
    {
        // setTime() would otherwise emit timeChanged and write the model's own value back into it.
        // That value is built from hour and minute alone, so a selected time of 09:30:45 would
        // become 09:30:00. The inner braces end the blocking before the marks are updated.
        const QSignalBlocker blocker(m_time);
        m_time->setTime(QTime(m_model->selectedHour(), m_model->selectedMinute()));
    }
    for (int i = 0; i < m_marks.size(); ++i)
        m_marks[i]->setActive(m_model->selectedWeekdays().value(i));
}

} // namespace kairu
