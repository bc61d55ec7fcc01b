#pragma once

#include "app/store/ProjectSuggestionBoxVariant.h"
#include "gui/shell/ViewBuilderArgs.h"

#include <QWidget>
#include <memory>

class QListWidget;

namespace kairu {

class AppState;
class NativeTextField;
class ProjectServicable;
class Scheduler;

// The mini player's category field in its smallest form: a one-line field (placeholder "$category") that
// takes the keyboard when shown and lists the active categories matching the typed text in a list window
// under it. A click on a row, or Return (on the row chosen with the arrows, or the first), hands that
// category to the owner; Escape leaves by writing false into `isActive`. Creating a category from the text
// comes with the category forms.
class MiniPlayerProjectTypeahead : public QWidget
{
    Q_OBJECT

public:
    // The app state, the categories and the scheduler outlive the view.
    MiniPlayerProjectTypeahead(AppState& appState, const ProjectServicable& projects, Scheduler& scheduler,
                               MiniPlayerProjectTypeaheadArgs args, QWidget* parent = nullptr);
    ~MiniPlayerProjectTypeahead() override;

    NativeTextField* field() const { return m_field; }
    QListWidget* list() const { return m_list; }
    QWidget* listWindow() const { return m_listWindow.get(); }
    // The categories listed now, in order.
    const QList<Project>& matches() const { return m_matches; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fetch(const QString& text);
    void pick(int row);
    bool moveSelection(int step);
    void placeList();

    AppState& m_appState;
    const ProjectServicable& m_projects;
    MiniPlayerProjectTypeaheadArgs m_args;
    NativeTextField* m_field;
    std::unique_ptr<QWidget> m_listWindow;
    QListWidget* m_list;
    QList<Project> m_matches;
    bool m_focused = false;
};

} // namespace kairu
