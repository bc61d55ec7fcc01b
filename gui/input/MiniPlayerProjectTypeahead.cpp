/*
 * Wires a generic typeahead to the project store for the mini player. Typed text goes to
 * fetchProjectTypeahead(), whose items are either an existing project or a query for a new one,
 * and the row type, the text shown and the effect of a click all follow from that distinction. A
 * click ends in choose(), which records a new category if need be and then tells the owner.
 */
#include "gui/input/MiniPlayerProjectTypeahead.h"

#include "app/growth/types/Instrumentable.h"
#include "app/model/Localization.h"
#include "app/store/ProjectCommandService.h"
#include "app/store/ProjectService.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/input/AddSuggestionProjectItem.h"
#include "gui/input/SuggestionProjectItem.h"
#include "gui/input/TypeaheadView.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Sync.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace kairu {

MiniPlayerProjectTypeahead::MiniPlayerProjectTypeahead(const ViewContext& context,
                                                       MiniPlayerProjectTypeaheadArgs args, QWidget* parent)
    : QWidget(parent), m_context(context), m_args(std::move(args))
{
    using Item = ProjectSuggestionBoxVariant;
    // Behind the field, so it never covers it: the Escape key lives on a button nobody sees.
    m_cancel = new QPushButton(localizedString(QStringLiteral("$cancel_input")), this);
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->setGeometry(0, 0, 1, 1);
    // The callback reads m_view, which is not set yet at this point; it is only used once the key
    // is pressed, after the constructor has finished.
    applyKS(KSModifier::KSEscape, m_cancel, context.services().appState,
            KSDisableList{KSDisableVariant::overlayViewIsShown()}, [this] {
                // After the key has been handled.
                m_pendingClose = m_context.scheduler().after(
                    Scheduler::Duration::zero(), [this] { m_view->typeahead().setIsActive(false); });
            });

    TypeaheadOptions options;
    options.placeholder = QStringLiteral("$category");
    options.makeFirstResponder = true;
    options.renderClearText = true;
    // The owner may pass a text binding without a setter, in which case Enter writes nothing back.
    options.onEnter = [this](const QString& text) {
        if (m_args.text.set)
            m_args.text.set(text);
    };
    options.renderSuggestionVariant = RenderSuggestionVariant::popover;
    options.styling = m_args.styling;
    const ProjectServicable& projects = context.services().projectService;
    Typeahead<Item>::Items items{
        .model =
            [] {
                return std::make_unique<Typeahead<Item>::Model>(
                    Typeahead<Item>::Model::SuggestionBoxModelParams{});
            },
        .onItemClick = [this](const Item& item) { choose(item); },
        .fetchItems = [&projects](const QString& query) { return fetchProjectTypeahead(projects, query); },
        .mapSuggestionToString =
            [](const Item& item) {
                // An item without an existing project is taken to carry a query, so the query is
                // dereferenced unchecked here, in the row factory and in choose().
                const Project* project = item.existingProject();
                return project ? project->title : *item.addNewProjectQuery();
            },
    };
    // Taken out as a reference so that the row factory captures the animator alone and not this
    // widget.
    ui::Animator& animator = context.animator();
    m_view = TypeaheadView::make<Item>(
        context, m_args.isActive, m_args.text, std::move(options), std::move(items),
        [&animator](const Item& item, int, bool selected, std::function<void()> onHover,
                    std::function<void()> onClick) -> SuggestionRow* {
            if (const QString* query = item.addNewProjectQuery())
                return new AddSuggestionProjectItem(animator, *query, std::move(onHover), std::move(onClick),
                                                    selected);
            return new SuggestionProjectItem(animator, *item.existingProject(), std::move(onHover),
                                             std::move(onClick), selected);
        },
        this);
    // Focus given to this wrapper goes on to the typeahead.
    setFocusProxy(m_view);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // The cancel button is a sibling in the same corner, so the field is kept on top of it.
    m_view->raise();
    // The owner schedules a sync on this widget and knows nothing of the inner view, so the call
    // is passed on.
    ui::onSync(this, [this] { m_view->sync(); });
}

Typeahead<ProjectSuggestionBoxVariant>& MiniPlayerProjectTypeahead::typeahead() const
{
    // The view hands out its typeahead by a more general type. The cast is right as long as the
    // constructor makes the view with this same item type.
    return static_cast<Typeahead<ProjectSuggestionBoxVariant>&>(m_view->typeahead());
}

void MiniPlayerProjectTypeahead::choose(const ProjectSuggestionBoxVariant& item)
{
    if (const Project* project = item.existingProject()) {
        if (m_args.onProjectClick)
            m_args.onProjectClick(*project);
        // An existing category is neither added nor counted as a new one.
        return;
    }
    const ViewServices& services = m_context.services();
    const Project created = Project::create(*item.addNewProjectQuery());
    // Added before the owner is told, so that the project it receives has already been handed to
    // the store. For the query "Reading" the owner gets the very object created from that text,
    // not a second one.
    services.projectCommandService.add(created);
    services.instr.track(UsageInstrumentation::EventName::AddCategory,
                         {{QStringLiteral("source"), toString(UsageInstrumentation::Source::MiniPlayer)}});
    if (m_args.onProjectClick)
        m_args.onProjectClick(created);
}

} // namespace kairu
