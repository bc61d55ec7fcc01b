#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace kairu {

class RecentNotesViewModel;
class ToggleCloudButton;
class ViewContext;
namespace ui {
class Text;
}

// The lower half of the scratchpad panel: the heading with the two filter toggles, a divider, then the
// latest noted sessions as timeline rows dated relative to the model's clock, or a hint when there are none.
// Leaving the screen stops the model's clock and its following of the filters.
class RecentNotes : public QWidget
{
    Q_OBJECT

public:
    static constexpr int headingHorizontalPadding = 24;
    static constexpr int headingVerticalPadding = 6;
    static constexpr int headingSpacing = 8; // a row's usual spacing, between the title and the two toggles
    static constexpr int rowsVerticalPadding = 32;
    static constexpr int hintHorizontalPadding = 32;
    static constexpr int hintTopPadding = 120;

    RecentNotes(const ViewContext& context, std::unique_ptr<RecentNotesViewModel> viewModel,
                QWidget* parent = nullptr);
    ~RecentNotes() override;

    RecentNotesViewModel& viewModel() const { return *m_viewModel; }
    ToggleCloudButton* breakToggle() const { return m_breakToggle; }
    ToggleCloudButton* categoryToggle() const { return m_categoryToggle; }
    ui::Text* hint() const { return m_hint; }
    QScrollArea* rowsArea() const { return m_rowsArea; }
    // The rows' container, one row per task, in order.
    QWidget* rows() const { return m_rows; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void renderRows();

    const ViewContext& m_context;
    std::unique_ptr<RecentNotesViewModel> m_viewModel;
    ToggleCloudButton* m_breakToggle;
    ToggleCloudButton* m_categoryToggle;
    QStackedLayout* m_body = nullptr;
    QScrollArea* m_rowsArea = nullptr;
    QPointer<QWidget> m_rows;
    ui::Text* m_hint = nullptr;
    int m_renderedWidth = -1;
};

// The panel as the scratchpad places it: its own model over the app's services, a new row clock and the
// store's main context, exactly `height` points high.
class RecentNotesContainer : public QWidget
{
    Q_OBJECT

public:
    RecentNotesContainer(const ViewContext& context, int height, QWidget* parent = nullptr);

    RecentNotes* notes() const { return m_notes; }

private:
    RecentNotes* m_notes;
};

} // namespace kairu
