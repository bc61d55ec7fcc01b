/*
 * Creates rules with fresh ids and reads stored lists, first as a whole and, if that fails,
 * element by element.
 */
#include "app/guards/types/WindowTrackerCombination.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

namespace kairu {

WindowTrackerCombination WindowTrackerCombination::make(const QString& keyword, const QString& intention,
                                                        const QString& projectId)
{
    return {QUuid::createUuid().toString(QUuid::WithoutBraces), keyword, {intention, projectId}};
}

QList<WindowTrackerCombination> readableWindowTrackers(const QByteArray& data, bool* damaged)
{
    *damaged = false;
    if (auto whole = decoder().decode<QList<WindowTrackerCombination>>(data))
        return std::move(*whole);
    *damaged = true;
    QList<WindowTrackerCombination> rules;
    // Unparsable bytes give a null document, which is not an array, so the result is empty with
    // `damaged` set.
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isArray())
        return rules;
    // One rule at a time, so a rule another program broke costs only itself.
    for (const QJsonValue& value : document.array()) {
        // Wrapped in an array of one to reuse the list decoder, so a success holds exactly one
        // rule. If the second of three rules lacks its keyword, the first and third are returned
        // and `damaged` stays true.
        QJsonArray one{value};
        if (auto rule = decoder().decode<QList<WindowTrackerCombination>>(QJsonDocument(one).toJson()))
            rules.append(rule->constFirst());
    }
    return rules;
}

} // namespace kairu
