/*
 * Shows a list of progress lines driven by a shared model. The constructor makes one empty, hidden
 * slot per line; showLines fills slots as the model's count rises, and each line reports its end
 * back to the model, whose next change of count brings the next showLines. The model is told to
 * start only when the view is first shown. Lines are only ever added here, not taken away.
 */
#include "gui/growth/CreatingProfileBasedOnView.h"

#include "app/design/SharedSpace.h"
#include "gui/design/TextLoadingToCheckmarkView.h"
#include "gui/design/TextStyles.h"
#include "gui/growth/SurveyShellView.h"
#include "platform/ui/Text.h"
#include "platform/ui/TransitionSlot.h"

#include <QShowEvent>
#include <QVBoxLayout>

namespace kairu {

namespace {

// The toolkit's default spacing between the lines of a stack.
constexpr int lineSpacing = int(SHARED_SPACE::s2);

} // namespace

// Indexed by line position in showLines, so there must be at least one key per slot. The macro
// only marks the strings for translation; the entries stay plain keys.
const QList<const char*>& CreatingProfileBasedOnView::lineKeys()
{
    //: The lines of the profile-creation step, in order.
    static const QList<const char*> keys{QT_TRID_NOOP("Analyzing issues"), QT_TRID_NOOP("Analyzing goal"),
                                         QT_TRID_NOOP("Analyzing professions"),
                                         QT_TRID_NOOP("Analyzing personal preference"),
                                         QT_TRID_NOOP("Generating personalized profiles")};
    return keys;
}

CreatingProfileBasedOnView::CreatingProfileBasedOnView(ui::Animator& animator, Scheduler& scheduler,
                                                       const ThemeProvider& appTheme, int curr,
                                                       std::function<void()> onNext, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_scheduler(scheduler), m_appTheme(appTheme),
      m_model(CreatingProfileModel::create(scheduler, curr, std::move(onNext))),
      m_heading(new ui::Text(qtTrId("Creating Kairu profile"), onboardingTitleStyle()))
{
    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, topPadding, 0, 0);
    columnLayout->setSpacing(columnSpacing);
    columnLayout->addWidget(m_heading, 0, Qt::AlignLeft);
    auto* lines = new QWidget;
    auto* linesLayout = new QVBoxLayout(lines);
    linesLayout->setContentsMargins(0, 0, 0, 0);
    linesLayout->setSpacing(lineSpacing);
    for (int i = 0; i < CreatingProfileModel::lineCount; ++i) {
        auto* slot = new ui::TransitionSlot(animator);
        slideAnimationWrapper(*slot);
        slot->hide(); // takes no room, and no spacing, before its line comes
        linesLayout->addWidget(slot);
        m_lines.append(slot);
    }
    columnLayout->addWidget(lines);

    auto* shell = new SurveyShellView({column, nullptr}, SURVEY_SHELL_DEFAULT_SPACING);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shell);

    // The signal reports later changes only, so the starting count is applied by hand. A view
    // created with curr at 3 fills its first three slots at once.
    connect(m_model.get(), &CreatingProfileModel::currChanged, this, &CreatingProfileBasedOnView::showLines);
    showLines(m_model->curr());
}

CreatingProfileBasedOnView::~CreatingProfileBasedOnView() = default;

TextLoadingToCheckmarkView* CreatingProfileBasedOnView::line(int index) const
{
    // An index out of range gives a null slot, and the cast of null is null, so callers get null
    // instead of a failed access.
    return qobject_cast<TextLoadingToCheckmarkView*>(m_lines.value(index) ? m_lines[index]->currentWidget()
                                                                          : nullptr);
}

void CreatingProfileBasedOnView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window
    // returns. The flag also covers later hiding and showing, so the model gets appear() once per
    // view.
    if (event->spontaneous() || m_appeared)
        return;
    m_appeared = true;
    m_model->appear();
}

void CreatingProfileBasedOnView::showLines(int curr)
{
    for (int i = 0; i < m_lines.size(); ++i) {
        ui::TransitionSlot* slot = m_lines[i];
        // Skips lines not yet due and slots already filled. Since a filled slot has a key, going
        // from 2 to 3 builds only the line at index 2 and leaves the earlier ones undisturbed.
        if (i >= curr || !slot->key().isEmpty())
            continue;
        slot->show();
        // A line acts on the model, never on this view.
        std::weak_ptr<CreatingProfileModel> model = m_model;
        slot->setContent({QStringLiteral("line"),
                          [this, i, model] {
                              return std::make_unique<TextLoadingToCheckmarkView>(
                                  m_animator, m_scheduler, m_appTheme,
                                  TextLoadingToCheckmarkView::Stage::idle, lineKeys()[i],
                                  [model, line = i + 1] {
                                      // The model counts lines from 1, the slots from 0. The weak
                                      // pointer matters at teardown: m_model is released before
                                      // the base class deletes the child widgets, so a late finish
                                      // may find no model and is dropped.
                                      if (auto m = model.lock())
                                          m->lineFinished(line);
                                  });
                          },
                          {},
                          {}});
    }
}

} // namespace kairu
