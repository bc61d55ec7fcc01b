#pragma once

#include "app/input/DurationSuggestionBoxVariant.h"
#include "app/input/InputIntent.h"
#include "app/input/RenderSuggestionVariant.h"
#include "app/input/TypeaheadInputStyling.h"
#include "app/input/types/SuggestionBoxModel.h"
#include "app/model/project/Project.h"
#include "app/store/ProjectSuggestionBoxVariant.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace kairu {

class AppState;
class CursorManagable;
class Instrumentable;
class ProjectCommandServiceable;
class ProjectService;
class SessionTaskQueryServiceable;

// The one-line field in which every intention is typed, without its drawing. After each edit it decides what
// to suggest (its intent): past intentions, categories for a word starting with "@", or a focus or break
// length for a word that reads as a number; it fills one of its three boxes with that list and applies the
// entry the user picks, reporting it to the owning screen through the callbacks. The text and the editing
// flag are the owner's: it mirrors them both ways through `text` and `isActive`; each real change of either
// is acted on here at once. The widget paints the box of the current intent and forwards edits, keys, focus
// and hovers. GUI thread only.
class TaskSuggestionInput : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool isActive READ isActive WRITE setIsActive NOTIFY isActiveChanged)
    Q_PROPERTY(bool popoverShown READ popoverShown WRITE setPopoverShown NOTIFY popoverShownChanged)

public:
    // A past intention offered again, with the category it was worked on under.
    struct SessionSuggestion
    {
        QString suggestion;
        Project project;

        QString id() const { return suggestion + u'_' + project.id; }
        friend bool operator==(const SessionSuggestion&, const SessionSuggestion&) = default;
        friend size_t qHash(const SessionSuggestion& item, size_t seed = 0)
        {
            return qHashMulti(seed, item.suggestion, item.project);
        }
    };

    // The input of a fetch. Only the text is read; the category comes along when the active one changed.
    struct FetchSuggestionsParams
    {
        QString text;
        std::optional<Project> project;
    };

    using ProjectBox = SuggestionBoxModel<ProjectSuggestionBoxVariant>;
    using ItemBox = SuggestionBoxModel<SessionSuggestion>;
    using DurationBox = SuggestionBoxModel<DurationSuggestionBoxVariant>;

    // What the field reads and drives; all outlive it.
    struct Services
    {
        ProjectService& projectService;
        AppState& appState;
        ProjectCommandServiceable& projectCommandService;
        Instrumentable& instr;
        SessionTaskQueryServiceable& sessionTaskQueryService;
        // The app's pointer manager, handed to the boxes made here; none gives a null one.
        std::shared_ptr<CursorManagable> cursorManager;
    };

    // How the owning screen sets the field up.
    struct Options
    {
        // A past intention was chosen (after the text took it).
        std::function<void(const SessionSuggestion&)> onSuggestionClick;
        // A length was chosen (after the text lost its number).
        std::function<void(const DurationSuggestionBoxVariant&)> onSetTypingDuration;
        // The text was submitted.
        std::function<void(const QString&)> onEnter;
        // The field lost the keyboard, after `isActive` went false.
        std::function<void(const QString&)> onBlur;
        // A category was chosen or created; without it no category box is ever offered.
        std::function<void(const Project&)> onProjectSuggestionClick;
        TypeaheadInputStyling styling;
        Qt::Alignment textAlignment = Qt::AlignLeading;
        bool makeFirstResponder = false;
        RenderSuggestionVariant renderSuggestionVariant = RenderSuggestionVariant::popover;
        // The next fetch only empties the boxes (forms that open with text already in place).
        bool skipFirstFetchSuggestions = false;
        bool popoverShown = false;
        // Boxes of the owner's own; each one absent is made here.
        std::shared_ptr<ProjectBox> projectSuggestionBox;
        std::shared_ptr<ItemBox> itemSuggestionBox;
        std::shared_ptr<DurationBox> durationSuggestionBox;
    };

    // At most this many stored sessions are read per history query, and this many suggestions shown.
    static constexpr int HISTORY_QUERY_LIMIT = 15;
    static constexpr int HISTORY_SUGGESTION_LIMIT = 10;
    // Typed lengths are clamped to these minutes, hour suggestions to these hours.
    static constexpr double MIN_DURATION = 1;
    static constexpr double MAX_DURATION = 480;
    static constexpr double MAX_HOUR_DURATION = 12;

    TaskSuggestionInput(const Services& services, Options options, QString text = {}, bool isActive = false,
                        QObject* parent = nullptr);
    ~TaskSuggestionInput() override;

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    bool isActive() const { return m_isActive; }
    void setIsActive(bool isActive);
    bool popoverShown() const { return m_popoverShown; }
    void setPopoverShown(bool shown);
    const InputIntent& intent() const { return m_intent; }
    bool skipFirstFetchSuggestions() const { return m_skipFirstFetchSuggestions; }

    ProjectBox& projectSuggestionBox() const { return *m_projectSuggestionBox; }
    ItemBox& itemSuggestionBox() const { return *m_itemSuggestionBox; }
    DurationBox& durationSuggestionBox() const { return *m_durationSuggestionBox; }
    const Options& options() const { return m_options; }

    // The widget's part of activation: bring the keyboard focus in line with the flag.
    void setSyncActiveStateWithInputField(std::function<void(bool isActive)> sync);

    // The text field's edit handler, called with the text before and after an edit by the user and before
    // the new text is assigned: sets the intent only; the fetch follows the text's change.
    void handleTextEdit(const QString& oldText, const QString& newText);
    // Fills the box of the current intent and shows the popover when it has rows.
    void fetchSuggestions(const FetchSuggestionsParams& params);
    // Up to ten past intentions for the text: newest first, one per name and category, the active
    // category's first while nothing is typed.
    QList<SessionSuggestion> fetchHistorySuggestions(const FetchSuggestionsParams& params);
    bool hasSuggestions() const;
    // A typed length in minutes (1 to 480) from one word: the word, or the word without its last character,
    // read as a number. "25", "25m", "2h", "1e9" are lengths; "h", "@" and "abc" are not.
    static std::optional<double> extractDuration(const QString& word);
    QStringList getProjectIdsBySuggestionVariant() const;

    // The choices.
    void handleSetDuration(const DurationSuggestionBoxVariant& query);
    void handleItemSuggestionSubmit(const SessionSuggestion& item);
    void handleProjectSuggestionSubmit(const Project& project);
    void createNewCategory(const QString& title);
    // The text without the "@" words that start the category's name: "Read @wo" with "Work" gives "Read ".
    static QString removeProjectFromText(const QString& text, const QString& projectName);
    // Enter: applies the selected entry of the current box and answers true; with none selected, answers
    // the handler.
    bool handleSubmitAutoComplete(const std::function<bool()>& historyNoItemHandler);
    // Writes the shortcut block and the focus, then fetches (active) or empties the boxes (inactive).
    void handleIsActiveChange(bool isActive);

    // The text field's callbacks. Each key answers whether it was handled, so the text field leaves it.
    bool handleEnterKey(const QString& submittedText);
    bool handleTabKey();
    bool handleUpKey();
    bool handleDownKey();
    void handleFocus();
    void handleBlur(const QString& text);
    // Each time the field is shown; and when it goes.
    void onAppear();
    void onDisappear();

Q_SIGNALS:
    void textChanged(const QString& text);
    void isActiveChanged(bool isActive);
    void popoverShownChanged(bool shown);
    void intentChanged();

private:
    void setIntent(InputIntent intent);
    bool applySelectedEntry();
    // Runs `step` on the box of the current intent and answers its result.
    template <typename Step> bool stepInCurrentBox(Step step);
    void emptyBoxes();
    void onActiveProjectChanged(const Project& project);

    ProjectService& m_projectService;
    AppState& m_appState;
    ProjectCommandServiceable& m_projectCommandService;
    Instrumentable& m_instr;
    SessionTaskQueryServiceable& m_sessionTaskQueryService;
    Options m_options;
    std::shared_ptr<ProjectBox> m_projectSuggestionBox;
    std::shared_ptr<ItemBox> m_itemSuggestionBox;
    std::shared_ptr<DurationBox> m_durationSuggestionBox;
    std::function<void(bool)> m_syncActiveStateWithInputField;

    QString m_text;
    bool m_isActive;
    InputIntent m_intent = InputIntent::History{};
    bool m_skipFirstFetchSuggestions;
    bool m_popoverShown;
    // The active category last seen, so only a real change of it fetches again.
    Project m_activeProject;
};

} // namespace kairu
