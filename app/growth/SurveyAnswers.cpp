/*
 * Adds or removes an answer key, reporting nothing back.
 */
#include "app/growth/SurveyAnswers.h"

namespace kairu {

void SurveyAnswers::toggle(QStringList& set, const QString& key)
{
    if (!set.removeOne(key))
        set.append(key);
}

} // namespace kairu
