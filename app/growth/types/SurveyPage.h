#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// One answer of an onboarding survey question.
struct SurveyItem
{
    std::optional<QString> variant;
    std::optional<QString> emoji;
    QString title;
    std::optional<QString> subtitle;
};

// One onboarding survey question with its answers in display order.
struct SurveyPage
{
    enum class SelectionType { multiple, single };

    QString id;
    QString title;
    SelectionType selectionType = SelectionType::single;
    QList<SurveyItem> content;
};

// The built-in survey, built once on first use. So far it holds the two questions whose answers the account
// page also offers, "age" and "profession"; the rest come with the onboarding survey.
const QList<SurveyPage>& surveyStruct();

// The answer titles of the first page with `id`, in order; a page the built-in survey lacks stops the
// program.
QStringList surveyItemTitles(const QString& id);

} // namespace kairu
