/*
 * Turns edits of a one-line field into suggestion rows, and a picked row back into text and
 * callbacks. An edit passes through in two steps: handleTextEdit sets the intent from the old and
 * new text, then setText stores the new text and, while the field is active, fetchSuggestions
 * loads the box that the intent names. Keys act on that same box, so intent, box and popover have
 * to move together. The choice handlers depend on order too: they change the intent or the active
 * flag before the text, because setText may fetch at once.
 */
#include "app/input/TaskSuggestionInput.h"

#include "app/growth/types/Instrumentable.h"
#include "app/input/Characters.h"
#include "app/input/LocalizedCaseFolding.h"
#include "app/input/StrictDouble.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectCommandService.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskQueryServiceable.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace kairu {

namespace {

const QString atSign = QStringLiteral("@");
const QString blank = QStringLiteral(" ");

// A digit carrying a combining mark is longer than one code unit and does not count.
bool isAsciiDigit(const QString& character)
{
    return character.size() == 1 && character[0] >= u'0' && character[0] <= u'9';
}

// The word's first character is a lone "@" (one with a combining mark is another character).
std::optional<QString> categoryQuery(const QString& word)
{
    const QList<QStringView> letters = characters(word);
    if (letters.isEmpty() || letters.first() != atSign)
        return std::nullopt;
    // "@wo" gives "wo", and "@" alone gives an empty query, which is still a query and differs
    // from no result.
    return word.sliced(letters.first().size());
}

// Takes a whole character, which may span several code units. Empty text gives no value, so
// comparing the result with a blank is then false.
std::optional<QString> lastCharacter(const QString& text)
{
    const QList<QStringView> letters = characters(text);
    return letters.isEmpty() ? std::nullopt : std::optional(letters.last().toString());
}

// The rows for a word that reads as a length of `minutes`: only hours when it ends in "h", else minutes and,
// for a small number, the same number as hours.
QList<DurationSuggestionBoxVariant> durationSuggestions(const QString& word, double minutes)
{
    using Duration = DurationSuggestionBoxVariant;
    if (lastCharacter(word).value_or(QString()).toLower() == u"h") {
        // The number is read as hours here although it arrives as `minutes`: "2h" comes in as 2
        // and gives two hours, while "100h" is cut to 12.
        const double hours =
            std::clamp(minutes, TaskSuggestionInput::MIN_DURATION, TaskSuggestionInput::MAX_HOUR_DURATION);
        return {Duration::SessionHour(hours), Duration::BreakHour(hours)};
    }
    QList<Duration> rows{Duration::SessionMinute(minutes), Duration::BreakMinute(minutes)};
    // "12" gives four rows, 12 minutes and 12 hours for session and break; "25" gives only the two
    // minute rows.
    if (minutes <= TaskSuggestionInput::MAX_HOUR_DURATION)
        rows << Duration::SessionHour(minutes) << Duration::BreakHour(minutes);
    return rows;
}

} // namespace

// Members are initialised in declaration order, so m_options is ready before the boxes and flags
// that read it; `options` has been moved from by then. Nothing is fetched here, even when the
// field starts active: onAppear does that.
TaskSuggestionInput::TaskSuggestionInput(const Services& services, Options options, QString text,
                                         bool isActive, QObject* parent)
    : QObject(parent), m_projectService(services.projectService), m_appState(services.appState),
      m_projectCommandService(services.projectCommandService), m_instr(services.instr),
      m_sessionTaskQueryService(services.sessionTaskQueryService), m_options(std::move(options)),
      m_projectSuggestionBox(m_options.projectSuggestionBox
                                 ? m_options.projectSuggestionBox
                                 : std::make_shared<ProjectBox>(ProjectBox::SuggestionBoxModelParams{
                                       {}, true, services.cursorManager})),
      m_itemSuggestionBox(m_options.itemSuggestionBox
                              ? m_options.itemSuggestionBox
                              : std::make_shared<ItemBox>(
                                    ItemBox::SuggestionBoxModelParams{{}, false, services.cursorManager})),
      m_durationSuggestionBox(m_options.durationSuggestionBox
                                  ? m_options.durationSuggestionBox
                                  : std::make_shared<DurationBox>(DurationBox::SuggestionBoxModelParams{
                                        {}, false, services.cursorManager})),
      m_text(std::move(text)), m_isActive(isActive),
      m_skipFirstFetchSuggestions(m_options.skipFirstFetchSuggestions),
      m_popoverShown(m_options.popoverShown), m_activeProject(m_projectService.activeProject())
{
    connect(&m_projectService, &ProjectService::activeProjectChanged, this,
            &TaskSuggestionInput::onActiveProjectChanged);
}

TaskSuggestionInput::~TaskSuggestionInput() = default;

void TaskSuggestionInput::setText(const QString& text)
{
    // The owner mirrors this value both ways, so an unchanged text must stop here, or its echo
    // would signal and fetch again.
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged(m_text);
    if (m_isActive)
        fetchSuggestions({m_text, std::nullopt});
}

void TaskSuggestionInput::setIsActive(bool isActive)
{
    if (isActive == m_isActive)
        return;
    m_isActive = isActive;
    Q_EMIT isActiveChanged(m_isActive);
    handleIsActiveChange(m_isActive);
}

// Signals even when the value stays the same, so listeners can receive the same state twice in a
// row.
void TaskSuggestionInput::setPopoverShown(bool shown)
{
    m_popoverShown = shown;
    Q_EMIT popoverShownChanged(shown);
}

// Changes no box by itself; the rows follow with the next fetchSuggestions.
void TaskSuggestionInput::setIntent(InputIntent intent)
{
    m_intent = std::move(intent);
    Q_EMIT intentChanged();
}

// Storing the function does not call it; it first runs at the next change of the active flag or at
// onAppear.
void TaskSuggestionInput::setSyncActiveStateWithInputField(std::function<void(bool)> sync)
{
    m_syncActiveStateWithInputField = std::move(sync);
}

void TaskSuggestionInput::onActiveProjectChanged(const Project& project)
{
    if (project == m_activeProject)
        return;
    // Remembered while inactive as well. No fetch is needed then, because activation fetches and
    // the history query asks the service for the active category itself.
    m_activeProject = project;
    if (m_isActive)
        fetchSuggestions({m_text, project});
}

void TaskSuggestionInput::handleTextEdit(const QString& oldText, const QString& newText)
{
    const std::optional<CharacterChange> change = decidingCharacterChange(oldText, newText);
    if (!change)
        return;
    // A removal only resets the intent and goes on, so the text that remains is still judged
    // below. A typed blank settles the matter and returns.
    if (change->kind == CharacterChange::Kind::removal) {
        if (change->character == atSign)
            setIntent(InputIntent::History{});
        // Deleting the number of "25 " leaves the word before it, which may not be a length.
        if (isAsciiDigit(change->character) && lastCharacter(newText) == blank)
            setIntent(InputIntent::History{});
    } else if (change->character == blank) {
        // The blank ends the word, so a number or "@" before it no longer counts: "25 " goes back
        // to history.
        setIntent(InputIntent::History{});
        return;
    }

    // A past intention that contains the text wins over a length or a category.
    if (!fetchHistorySuggestions({newText, std::nullopt}).isEmpty()) {
        setIntent(InputIntent::History{});
        return;
    }
    // Only the last word is judged, wherever the edit took place: "Read 25" is tried as "25".
    const QStringList words = splitAtBlanks(newText, Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        setIntent(InputIntent::History{});
        return;
    }
    const QString& word = words.last();
    if (const std::optional<double> minutes = extractDuration(word)) {
        setIntent(InputIntent::Duration{durationSuggestions(word, *minutes)});
        return;
    }
    if (m_options.onProjectSuggestionClick) {
        if (const std::optional<QString> query = categoryQuery(word)) {
            // The rows travel inside the intent and reach the box only when fetchSuggestions runs
            // for the new text.
            setIntent(InputIntent::Project{fetchProjectTypeahead(m_projectService, *query)});
            return;
        }
    }
    // No rule matched, so the intent stays as the earlier edits left it and only the history
    // selection is dropped.
    m_itemSuggestionBox->setIndex(-1);
}

std::optional<double> TaskSuggestionInput::extractDuration(const QString& word)
{
    std::optional<double> value = strictDouble(word);
    if (!value) {
        const QList<QStringView> letters = characters(word);
        // The last character is dropped whole, as a possible unit: "25m" is read as "25". A lone
        // "h" leaves nothing to read and so is no length.
        if (!letters.isEmpty())
            value = strictDouble(QStringView(word).first(word.size() - letters.last().size()));
    }
    if (!value)
        return std::nullopt;
    // "nan" is a readable number, and std::clamp cannot bound it because comparisons with NaN are
    // false.
    if (std::isnan(*value))
        return MIN_DURATION;
    // "0" becomes 1, while "1e9" and "inf" become 480.
    return std::clamp(*value, MIN_DURATION, MAX_DURATION);
}

void TaskSuggestionInput::fetchSuggestions(const FetchSuggestionsParams& params)
{
    // The flag is used up by the first fetch, whatever caused it. The popover state is left alone,
    // so the value from the options survives.
    if (m_skipFirstFetchSuggestions) {
        m_skipFirstFetchSuggestions = false;
        emptyBoxes();
        return;
    }
    if (const QList<DurationSuggestionBoxVariant>* durations = m_intent.durations()) {
        m_durationSuggestionBox->setSuggestions(*durations);
        // With no row selected, Enter submits the typed text until the user moves to a length.
        m_durationSuggestionBox->setIndex(-1);
    } else if (const QList<ProjectSuggestionBoxVariant>* projects = m_intent.projects()) {
        m_projectSuggestionBox->setSuggestions(*projects);
        // The first category is selected, so Enter takes it.
        m_projectSuggestionBox->setIndex(projects->isEmpty() ? -1 : 0);
    } else {
        m_itemSuggestionBox->setSuggestions(fetchHistorySuggestions(params));
        m_itemSuggestionBox->setIndex(-1);
    }
    // Must come after the box is filled, since hasSuggestions reads its rows. The other two boxes
    // may still hold older rows, which are not looked at.
    setPopoverShown(hasSuggestions());
}

QList<TaskSuggestionInput::SessionSuggestion>
TaskSuggestionInput::fetchHistorySuggestions(const FetchSuggestionsParams& params)
{
    const QString query = params.text.trimmed();
    // With history switched off the result is empty, so handleTextEdit goes on to lengths and
    // categories.
    if (m_appState.showSuggestionVariant() == ShowSuggestionVariant::None)
        return {};
    const QStringList projectIds = getProjectIdsBySuggestionVariant();
    const QList<SessionTaskViewStruct> sessions =
        query.isEmpty()
            ? m_sessionTaskQueryService.getActiveSessionWithAnyTitle(projectIds, HISTORY_QUERY_LIMIT)
            : m_sessionTaskQueryService.getActiveSessionWith(query, projectIds, HISTORY_QUERY_LIMIT);

    const QString activeProjectId = m_projectService.activeProject().id;
    QSet<std::pair<QString, QString>> seen;
    QList<SessionSuggestion> first;
    QList<SessionSuggestion> second;
    for (const SessionTaskViewStruct& session : sessions) {
        // The category is part of the key, so one name used in two categories gives two rows.
        const std::pair<QString, QString> key{session.name, session.project.id};
        if (seen.contains(key))
            continue; // the newest of a name in a category stands for all
        seen.insert(key);
        // Without text the active category's come first; with text recency alone decides.
        QList<SessionSuggestion>& list =
            session.project.id == activeProjectId || !query.isEmpty() ? first : second;
        list.append(SessionSuggestion{session.name, session.project});
    }
    first.append(second);
    // Repeats are dropped before this cut: 15 sessions with 3 repeats leave 12 suggestions, of
    // which 10 are kept.
    if (first.size() > HISTORY_SUGGESTION_LIMIT)
        first.resize(HISTORY_SUGGESTION_LIMIT);
    return first;
}

bool TaskSuggestionInput::hasSuggestions() const
{
    if (m_intent.durations())
        return !m_durationSuggestionBox->items().isEmpty();
    if (m_intent.projects())
        return !m_projectSuggestionBox->items().isEmpty();
    // The history setting matters only here; lengths and categories are offered even when it is
    // None.
    return m_appState.showSuggestionVariant() != ShowSuggestionVariant::None &&
           !m_itemSuggestionBox->items().isEmpty();
}

QStringList TaskSuggestionInput::getProjectIdsBySuggestionVariant() const
{
    switch (m_appState.showSuggestionVariant()) {
    case ShowSuggestionVariant::ActiveProject:
        return {m_projectService.activeProject().id};
    case ShowSuggestionVariant::All: {
        QStringList ids;
        for (const Project& project : m_projectService.activeProjects())
            ids << project.id;
        return ids;
    }
    case ShowSuggestionVariant::None:
        break;
    }
    return {};
}

void TaskSuggestionInput::handleSetDuration(const DurationSuggestionBoxVariant& query)
{
    if (query.isSession()) {
        // The intent first, so the fetch the new text starts is the history's. The number goes, the text
        // before it stays with one blank after it.
        setIntent(InputIntent::History{});
        // "Read 25" splits into "Read" and "25"; without the last piece and with a blank added it
        // becomes "Read ".
        QStringList pieces = splitAtBlanks(m_text, Qt::KeepEmptyParts);
        pieces.removeLast();
        setText(pieces.join(blank) + blank);
    } else {
        // Deactivating first closes the popover and keeps the clearing of the text from fetching
        // again.
        setIsActive(false);
        setText(QString());
    }
    if (m_options.onSetTypingDuration)
        m_options.onSetTypingDuration(query);
}

void TaskSuggestionInput::handleItemSuggestionSubmit(const SessionSuggestion& item)
{
    setText(item.suggestion);
    if (m_options.onSuggestionClick)
        m_options.onSuggestionClick(item);
    m_itemSuggestionBox->setIndex(-1);
    // Passes m_text rather than the suggestion, so a change of the text made by onSuggestionClick
    // is what gets submitted.
    if (m_options.onEnter)
        m_options.onEnter(m_text);
    // setText may have fetched and opened the popover again. It is closed explicitly because
    // setIsActive does nothing when the field is already inactive.
    setPopoverShown(false);
    setIsActive(false);
}

void TaskSuggestionInput::handleProjectSuggestionSubmit(const Project& project)
{
    // The intent first, so the fetch the new text starts is the history's. The field stays in editing.
    setIntent(InputIntent::History{});
    setText(removeProjectFromText(m_text, project.title));
    if (m_options.onProjectSuggestionClick)
        m_options.onProjectSuggestionClick(project);
}

void TaskSuggestionInput::createNewCategory(const QString& title)
{
    const Project project = Project::create(title);
    // The category is handed to the store before the owner hears of it through the callback.
    m_projectCommandService.add(project);
    m_instr.track(UsageInstrumentation::EventName::AddCategory,
                  {{QStringLiteral("source"),
                    toString(UsageInstrumentation::Source::AddCategoryTaskSuggestionTypeahead)}});
    // As with an existing category, the intent changes before the text, so the fetch is for
    // history.
    setIntent(InputIntent::History{});
    setText(removeProjectFromText(m_text, title));
    if (m_options.onProjectSuggestionClick)
        m_options.onProjectSuggestionClick(project);
}

QString TaskSuggestionInput::removeProjectFromText(const QString& text, const QString& projectName)
{
    const QString taggedName = atSign + projectName;
    QStringList pieces = splitAtBlanks(text, Qt::KeepEmptyParts);
    for (QString& piece : pieces) {
        // For "Work" the piece "@wo" is found in "@Work" and goes, as does a bare "@", while
        // "@home" stays. A cleared piece still counts in the join, so the blanks around it remain:
        // "Read @wo now" keeps two blanks in the middle.
        if (categoryQuery(piece) && localizedCaseInsensitiveContains(taggedName, piece))
            piece.clear();
    }
    return pieces.join(blank);
}

bool TaskSuggestionInput::applySelectedEntry()
{
    if (m_intent.durations()) {
        // The entry is held by value, because the handler changes the text and can refill the box
        // it came from.
        const std::optional<DurationSuggestionBoxVariant> entry = m_durationSuggestionBox->getSelectedItem();
        if (entry)
            handleSetDuration(*entry);
        return entry.has_value();
    }
    if (m_intent.projects()) {
        const std::optional<ProjectSuggestionBoxVariant> entry = m_projectSuggestionBox->getSelectedItem();
        if (!entry)
            return false;
        if (const QString* query = entry->addNewProjectQuery())
            createNewCategory(*query);
        else
            handleProjectSuggestionSubmit(*entry->existingProject());
        return true;
    }
    const std::optional<SessionSuggestion> entry = m_itemSuggestionBox->getSelectedItem();
    if (entry)
        handleItemSuggestionSubmit(*entry);
    return entry.has_value();
}

bool TaskSuggestionInput::handleSubmitAutoComplete(const std::function<bool()>& historyNoItemHandler)
{
    // The handler runs only when nothing was applied, so a picked row and a plain submit never
    // both happen for one key.
    return applySelectedEntry() || historyNoItemHandler();
}

void TaskSuggestionInput::handleIsActiveChange(bool isActive)
{
    // Runs on both edges, so shortcuts are blocked exactly as long as the flag passed here is
    // true.
    m_appState.setTemporarilyDisableKeyboardShortcut(isActive);
    if (m_syncActiveStateWithInputField)
        m_syncActiveStateWithInputField(isActive);
    if (isActive) {
        fetchSuggestions({m_text, std::nullopt});
    } else {
        emptyBoxes();
        setPopoverShown(false);
    }
}

bool TaskSuggestionInput::handleEnterKey(const QString& submittedText)
{
    return handleSubmitAutoComplete([&] {
        if (m_options.onEnter)
            m_options.onEnter(submittedText);
        // A plain submit counts as not handled, even though onEnter has run.
        return false;
    });
}

bool TaskSuggestionInput::handleTabKey()
{
    return applySelectedEntry();
}

// The three boxes are different types, so `step` has to accept each of them, as the generic
// lambdas of the arrow keys do.
template <typename Step> bool TaskSuggestionInput::stepInCurrentBox(Step step)
{
    if (m_intent.durations())
        return step(*m_durationSuggestionBox);
    if (m_intent.projects())
        return step(*m_projectSuggestionBox);
    return step(*m_itemSuggestionBox);
}

bool TaskSuggestionInput::handleUpKey()
{
    return stepInCurrentBox([](auto& box) { return box.resolveUp(); });
}

bool TaskSuggestionInput::handleDownKey()
{
    return stepInCurrentBox([](auto& box) { return box.resolveDown(); });
}

void TaskSuggestionInput::handleFocus()
{
    setIsActive(true);
}

void TaskSuggestionInput::handleBlur(const QString& text)
{
    // Does nothing if the field is already inactive, which is why the boxes are emptied again
    // below, after the callback.
    setIsActive(false);
    if (m_options.onBlur)
        m_options.onBlur(text);
    emptyBoxes();
}

void TaskSuggestionInput::onAppear()
{
    // Called directly rather than through setIsActive, which would ignore an unchanged flag; a
    // field created active gets its focus and first fetch this way.
    handleIsActiveChange(m_isActive);
}

// Leaves the active flag as it is, so a field still active fetches again when it next appears.
void TaskSuggestionInput::onDisappear()
{
    emptyBoxes();
}

// Touches neither the intent nor the popover flag; a caller that wants the popover closed does so
// itself.
void TaskSuggestionInput::emptyBoxes()
{
    m_projectSuggestionBox->setItems({});
    m_itemSuggestionBox->setItems({});
    m_durationSuggestionBox->setItems({});
}

} // namespace kairu
