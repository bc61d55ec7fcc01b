#pragma once

#include "app/input/Typeahead.h"
#include "app/store/ProjectSuggestionBoxVariant.h"
#include "gui/shell/ViewBuilderArgs.h"
#include "platform/time/Scheduler.h"

#include <QWidget>

class QPushButton;

namespace kairu {

class TypeaheadView;
class ViewContext;

// The mini player's category field: a typeahead (placeholder "$category", keyboard on appearance, clear
// button, list in a popover) offering up to six active categories whose title holds the typed text, then a
// row that creates a category titled with the text as typed. Nothing is selected until Up or Down or the
// pointer selects a row. Choosing a category hands it to the owner; choosing the create row first records
// the new category. Escape, unless an overlay shows, ends the input one turn after the key. The owner tells
// it of its own changes to the flag and the text with `ui::scheduleSync`.
class MiniPlayerProjectTypeahead : public QWidget
{
    Q_OBJECT

public:
    // The context outlives the view.
    MiniPlayerProjectTypeahead(const ViewContext& context, MiniPlayerProjectTypeaheadArgs args,
                               QWidget* parent = nullptr);

    TypeaheadView* typeaheadView() const { return m_view; }
    Typeahead<ProjectSuggestionBoxVariant>& typeahead() const;
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void choose(const ProjectSuggestionBoxVariant& item);

    const ViewContext& m_context;
    MiniPlayerProjectTypeaheadArgs m_args;
    TypeaheadView* m_view;
    QPushButton* m_cancel;
    Cancellable m_pendingClose;
};

} // namespace kairu
