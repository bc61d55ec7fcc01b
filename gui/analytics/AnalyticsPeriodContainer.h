#pragma once

#include "app/analytics/AnalyticsPeriodViewModel.h"
#include "platform/ui/TransitionSlot.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QVBoxLayout;

namespace kairu {

class CenteredActivityLoader;
class ViewContext;

namespace ui {
class Text;
}

// What an analytics page shows of its period's view model: the centred loader until the first figures, then
// the pane a subclass makes of them, updated in place or made again whenever they change (each scroll area of
// the pane keeps its place). A failed read shows a short line in place of the pane, above the last good
// figures when there are some. The container owns its model for as long as it lives; the kit's removal hook
// stops the model following the store.
class AnalyticsPeriodContainer : public QWidget
{
    Q_OBJECT

public:
    ~AnalyticsPeriodContainer() override;

    AnalyticsPeriodViewModel& periodViewModel() const { return *m_model; }
    // The loader until the first figures, hidden after.
    CenteredActivityLoader* loader() const { return m_loader; }
    // Hidden while the last read went well.
    ui::Text* failureLine() const { return m_failure; }
    // The pane of the figures shown now; none before the first.
    QWidget* pane() const { return m_pane; }
    // The model no longer follows the store, the filters or the categories.
    void onRemove();

    // The model's reads over the app's store, menu and categories.
    static AnalyticsPeriodServices periodServices(const ViewContext& context);

protected:
    AnalyticsPeriodContainer(const ViewContext& context, std::unique_ptr<AnalyticsPeriodViewModel> model,
                             QWidget* parent);

    virtual QWidget* makePane(const SessionStatisticSummary& summary) = 0;
    // Shows new figures in the pane made before, in place; false when the pane has to be made again.
    virtual bool updatePane(QWidget* pane, const SessionStatisticSummary& summary);
    void paintEvent(QPaintEvent* event) override;

    // What a transition slot shows for a container: `key` is its identity, `build` makes it at insertion, and
    // its removal stops the model.
    template <typename Container>
    static ui::TransitionSlot::Content slotContent(QString key,
                                                   std::function<std::unique_ptr<Container>()> build)
    {
        auto shown = std::make_shared<QPointer<AnalyticsPeriodContainer>>();
        return {std::move(key),
                [shown, build = std::move(build)]() -> std::unique_ptr<QWidget> {
                    std::unique_ptr<Container> container = build();
                    *shown = container.get();
                    return container;
                },
                {},
                [shown] {
                    if (*shown)
                        (*shown)->onRemove();
                }};
    }

    const ViewContext& m_context;

private:
    // A turn after the container is made, and again whenever the model publishes.
    void sync();
    void showPane();

    std::unique_ptr<AnalyticsPeriodViewModel> m_model;
    QVBoxLayout* m_column;
    ui::Text* m_failure;
    QWidget* m_failureRow;
    CenteredActivityLoader* m_loader;
    QPointer<QWidget> m_pane;
    bool m_paneStale = true; // the figures changed since the pane was made
};

} // namespace kairu
