#pragma once

#include "app/automation/types/LegacyIntent.h"

#include <QFuture>
#include <QJsonObject>
#include <QList>
#include <tl/expected.hpp>

namespace kairu {

class IntentHandler;

// "Edit widget" for the intent-configured widgets: the choices come from the handlers the extension's
// principal class gives for the configuration intents, and the choice is kept in the placement's
// configuration (a JSON object the host stores with the placement), from which the widget's provider gets its
// intent back. A choice the handler does not settle as given is refused and the configuration stays as it
// was.
class WidgetConfigurationEditor
{
public:
    explicit WidgetConfigurationEditor(const IntentHandler& intentHandler);

    // The last-days widget: its lengths, 7, 14 and 28 days, in that order.
    QList<LastPeriod> lastPeriodChoices() const;
    tl::expected<QJsonObject, QString> choosePeriod(const QJsonObject& configuration,
                                                    LastPeriod period) const;
    // The intent the widget's provider reads; a configuration never edited (or unreadable) has no period.
    static LastPeriodIntent lastPeriodIntent(const QJsonObject& configuration);

    // The category widget: the active categories of the app group's list, in stored order.
    QFuture<QList<ProjectWidgetModel>> projectChoices() const;
    // Several categories in the order picked; each is settled by the handler before it is kept.
    tl::expected<QJsonObject, QString> chooseProjects(const QJsonObject& configuration,
                                                      const QList<ProjectWidgetModel>& picked) const;
    static SelectProjectIntent selectProjectIntent(const QJsonObject& configuration);

private:
    const IntentHandler& m_intentHandler;
};

} // namespace kairu
