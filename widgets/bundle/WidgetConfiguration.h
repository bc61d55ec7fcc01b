#pragma once

#include "platform/widgetkit/WidgetFamily.h"
#include "widgets/bundle/WidgetContent.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace kairu {

// Makes a placement's provider and content; `configuration` is what the user set for an intent-configured
// widget (empty for a static one).
using WidgetSourceFactory = std::function<std::unique_ptr<WidgetTimelineSource>(
    const WidgetHostServices& services, const QJsonObject& configuration)>;

// What a widget tells the host: its kind, its provider and content, its gallery texts (localisation keys),
// its sizes and whether the host keeps its content margins. Built by the modifiers below, in the order a
// widget's body applies them.
struct WidgetConfiguration
{
    enum class Type { staticConfiguration, intentConfiguration };

    QString kind;
    Type type = Type::staticConfiguration;
    QString intent; // the configuration intent's type name; empty for a static configuration
    WidgetSourceFactory makeSource;
    QString displayName;
    QString description;
    QList<WidgetFamily> families;
    bool contentMarginsDisabled = false;

    static WidgetConfiguration staticConfiguration(QString kind, WidgetSourceFactory provider);
    static WidgetConfiguration intentConfiguration(QString kind, QString intent,
                                                   WidgetSourceFactory provider);

    WidgetConfiguration configurationDisplayName(QString key) const;
    WidgetConfiguration withDescription(QString key) const;
    WidgetConfiguration supportedFamilies(QList<WidgetFamily> list) const;
    WidgetConfiguration contentMarginsDisabledSet() const;
    // Our host always offers to leave the margins out, so this takes the newest branch: the host adds none.
    WidgetConfiguration contentMarginsDisabledIfAvailable() const { return contentMarginsDisabledSet(); }

    // The margin the host puts around the content, in points.
    qreal contentMargin() const { return contentMarginsDisabled ? 0 : defaultContentMargin; }
    static constexpr qreal defaultContentMargin = 16;
};

} // namespace kairu
