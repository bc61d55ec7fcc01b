/*
 * Builds the widget for one timeline entry. The family is used twice: the constructor picks the
 * layout from it, and body() hands it to the render context that sizes the surface, so layout and
 * size agree.
 */
#include "widgets/view/RunningSessionView.h"

#include "widgets/view/RunningSessionWidget.h"

namespace kairu {

namespace {
RunningSessionModelView::Variant variantFor(WidgetFamily family)
{
    return family == WidgetFamily::systemSmall ? RunningSessionModelView::Variant::small()
                                               : RunningSessionModelView::Variant::medium();
}
} // namespace

// The entry is copied, not moved, because the model's initialiser reads the parameter afterwards.
RunningSessionView_::RunningSessionView_(RunningSessionEntry entry, WidgetFamily widgetFamily)
    : widgetFamily(widgetFamily), entry(entry),
      model(entry.model, entry.totalFocusSecondToday, variantFor(widgetFamily))
{
}

std::unique_ptr<RunningSessionWidget> RunningSessionView_::body(const WidgetViewServices& services,
                                                                WidgetRenderingMode mode) const
{
    return model.systemView(services, WidgetRenderContext(widgetFamily, mode));
}

RunningSessionView::RunningSessionView(WidgetFamily widgetFamily, RunningSessionEntry entry)
    : widgetFamily(widgetFamily), entry(std::move(entry))
{
}

} // namespace kairu
