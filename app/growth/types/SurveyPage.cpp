#include "app/growth/types/SurveyPage.h"

#include <QStringList>
#include <QtGlobal>

namespace kairu {

namespace {

SurveyPage singleChoicePage(QString id, QString title, const QList<std::pair<QString, QString>>& answers)
{
    SurveyPage page{std::move(id), std::move(title), SurveyPage::SelectionType::single, {}};
    for (const auto& [emoji, answer] : answers)
        page.content.append(SurveyItem{std::nullopt, emoji, answer, std::nullopt});
    return page;
}

} // namespace

const QList<SurveyPage>& surveyStruct()
{
    static const QList<SurveyPage> pages{
        singleChoicePage(QStringLiteral("age"), QStringLiteral("How old are you?"),
                         {{QStringLiteral("😗"), QStringLiteral("Under 18")},
                          {QStringLiteral("🙂"), QStringLiteral("18 - 24")},
                          {QStringLiteral("😃"), QStringLiteral("25 - 34")},
                          {QStringLiteral("😂"), QStringLiteral("35 - 44")},
                          {QStringLiteral("🫡"), QStringLiteral("45 - 55")},
                          {QStringLiteral("🤓"), QStringLiteral("55 - 64")},
                          {QStringLiteral("🤠"), QStringLiteral("Over 64")},
                          {QStringLiteral("👴"), QStringLiteral("I'd rather not say")}}),
        singleChoicePage(QStringLiteral("profession"),
                         QStringLiteral("Which of these professions best describes me?"),
                         {{QStringLiteral("📕"), QStringLiteral("Student")},
                          {QStringLiteral("🖊️"), QStringLiteral("Teacher")},
                          {QStringLiteral("💼"), QStringLiteral("Entrepreneur")},
                          {QStringLiteral("🎩"), QStringLiteral("Professional")},
                          {QStringLiteral("💻"), QStringLiteral("Programmer")},
                          {QStringLiteral("🎨"), QStringLiteral("Designer")},
                          {QStringLiteral("📸"), QStringLiteral("Photo/video editor")},
                          {QStringLiteral("🎶"), QStringLiteral("Musician")},
                          {QStringLiteral("🍻"), QStringLiteral("Retiree")},
                          {QStringLiteral("🙈"), QStringLiteral("Other")},
                          {QStringLiteral("🌂"), QStringLiteral("I'd rather not say")}}),
    };
    return pages;
}

QStringList surveyItemTitles(const QString& id)
{
    for (const SurveyPage& page : surveyStruct()) {
        if (page.id != id)
            continue;
        QStringList titles;
        for (const SurveyItem& item : page.content)
            titles.append(item.title);
        return titles;
    }
    qFatal("The built-in survey has no page \"%s\"", qPrintable(id));
}

} // namespace kairu
