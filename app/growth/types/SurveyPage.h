#pragma once

#include "platform/codable/Json.h"

#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// One answer of an onboarding survey question.
struct SurveyItem
{
    std::optional<QString> variant; // a fixed machine value where the survey acts on the answer
    std::optional<QString> emoji;
    QString title;
    std::optional<QString> subtitle;

    // What the survey stores for a selected answer: the variant where there is one, else the title.
    QString id() const { return variant.value_or(title); }

    static constexpr auto jsonFields()
    {
        return std::tuple{field("variant", &SurveyItem::variant), field("emoji", &SurveyItem::emoji),
                          field("title", &SurveyItem::title), field("subtitle", &SurveyItem::subtitle)};
    }
    friend bool operator==(const SurveyItem&, const SurveyItem&) = default;
};

// One onboarding survey question with its answers in display order.
struct SurveyPage
{
    enum class SelectionType { multiple, single };

    QString id;
    QString title;
    SelectionType selectionType = SelectionType::single;
    QList<SurveyItem> content;

    static constexpr auto jsonFields()
    {
        return std::tuple{field("id", &SurveyPage::id), field("title", &SurveyPage::title),
                          field("selectionType", &SurveyPage::selectionType),
                          field("content", &SurveyPage::content)};
    }
    friend bool operator==(const SurveyPage&, const SurveyPage&) = default;
};

using SurveySelectionType = SurveyPage::SelectionType;
KAIRU_ENUM_TEXT(SurveySelectionType, {SurveySelectionType::multiple, "multiple"},
                {SurveySelectionType::single, "single"})

// The survey's own coders: keys are read in their written or their snake-case form and written as named.
JSONDecoder surveyDecoder();
JSONEncoder surveyEncoder();

// The survey text read as a list of pages. A text that does not decode gives no pages and a warning: the
// onboarding then passes over its questions instead of stopping the app.
QList<SurveyPage> surveyPagesFromText(const QByteArray& text);

// The built-in survey, decoded once on first use from any thread.
const QList<SurveyPage>& surveyStruct();

// The first page of `pages` with `id`, or none.
const SurveyPage* findSurveyPage(const QList<SurveyPage>& pages, const QString& id);
// The first built-in page with `id`; none, with one warning per id, when the survey lacks it.
const SurveyPage* surveyPage(const QString& id);

// The answer titles of the first built-in page with `id`, in order; no choices when there is no such page.
QStringList surveyItemTitles(const QString& id);

} // namespace kairu
