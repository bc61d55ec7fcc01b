#pragma once

#include <QString>
#include <QStringList>

namespace kairu {

// The six answers of the onboarding survey as it keeps them: the answer keys of the two questions that take
// several answers, each key once in the order it was chosen (so what is written and recorded repeats from run
// to run), and the keys of the four single-answer questions, empty while unanswered.
struct SurveyAnswers
{
    QStringList selectedIssue;
    QStringList selectedGoals;
    QString selectedFamiliarity;
    QString selectedAppExpectation;
    QString selectedAgeGroup;
    QString selectedProfession;

    // Adds `key` at the end of `set` when it is not there, else takes it out.
    static void toggle(QStringList& set, const QString& key);

    friend bool operator==(const SurveyAnswers&, const SurveyAnswers&) = default;
};

} // namespace kairu
