/*
 * Loads the onboarding survey from a JSON resource built into the program and looks pages up by
 * id. The text is read and decoded on the first call of surveyStruct, and later lookups search
 * that same list. A resource that cannot be read or decoded leaves the list empty for the rest of
 * the run, so lookups then find nothing.
 */
#include "app/growth/types/SurveyPage.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>
#include <QStringList>

// Q_INIT_RESOURCE must be used outside any namespace; the static library would otherwise drop the survey.
static void initSurveyResource()
{
    Q_INIT_RESOURCE(kairu_survey);
}

namespace kairu {

namespace {

Q_LOGGING_CATEGORY(lcSurvey, "kairu.survey")

const QString surveyResource = QStringLiteral(":/kairu/survey/survey.json");

QByteArray shippedSurveyText()
{
    // The resource has to be registered before the path is opened, or the file would not be found.
    initSurveyResource();
    QFile file(surveyResource);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSurvey) << "The built-in survey cannot be read:" << file.errorString();
        return {};
    }
    return file.readAll();
}

} // namespace

JSONDecoder surveyDecoder()
{
    JSONDecoder decoder;
    decoder.keyDecodingStrategy = KeyCoding::snakeCase;
    return decoder;
}

JSONEncoder surveyEncoder()
{
    return JSONEncoder();
}

QList<SurveyPage> surveyPagesFromText(const QByteArray& text)
{
    auto pages = surveyDecoder().decode<QList<SurveyPage>>(text);
    if (!pages) {
        qCWarning(lcSurvey).noquote()
            << "The survey does not decode:" << pages.error().localizedDescription();
        return {};
    }
    return *pages;
}

const QList<SurveyPage>& surveyStruct()
{
    // A function-local static is initialised once even when threads race for it, and the constant
    // list lives until exit, so page pointers into it stay valid.
    static const QList<SurveyPage> pages = surveyPagesFromText(shippedSurveyText());
    return pages;
}

// The result points into `pages`, so it must not be used after that list is changed or destroyed.
const SurveyPage* findSurveyPage(const QList<SurveyPage>& pages, const QString& id)
{
    for (const SurveyPage& page : pages)
        if (page.id == id)
            return &page;
    return nullptr;
}

const SurveyPage* surveyPage(const QString& id)
{
    const SurveyPage* page = findSurveyPage(surveyStruct(), id);
    if (!page) {
        // Lookups may come from several threads, so the set of reported ids is guarded; the lock
        // is taken only on a miss.
        static QMutex mutex;
        static QSet<QString> reported;
        const QMutexLocker lock(&mutex);
        if (!reported.contains(id)) {
            reported.insert(id);
            qCWarning(lcSurvey) << "The built-in survey has no page" << id;
        }
    }
    return page;
}

QStringList surveyItemTitles(const QString& id)
{
    QStringList titles;
    if (const SurveyPage* page = surveyPage(id))
        for (const SurveyItem& item : page->content)
            titles.append(item.title);
    return titles;
}

} // namespace kairu
