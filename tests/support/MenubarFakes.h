/*
 * Fakes that answer the menu bar's questions about display settings, active project and today's
 * focus total straight from public fields. A test writes a field, or calls a settings setter, and
 * the next getter call returns that value. The setters only assign and announce nothing, so code
 * under test sees a change when it asks again.
 */
#pragma once

#include "app/model/project/Project.h"
#include "app/shell/types/HasMenubarSettings.h"
#include "app/store/GetTodayTotalFocusSecond.h"
#include "app/store/LegacyHasActiveProject.h"

namespace kairu::test {

// The four display settings as plain fields.
class MenubarSettings final : public HasMenubarSettings
{
public:
    bool showTaskOnMenuBar() const override { return task; }
    void setShowTaskOnMenuBar(bool value) override { task = value; }
    bool showCategoryOnMenuBar() const override { return category; }
    void setShowCategoryOnMenuBar(bool value) override { category = value; }
    bool showDurationOnMenuBar() const override { return duration; }
    void setShowDurationOnMenuBar(bool value) override { duration = value; }
    bool showTotalFocusTimeTodayOnMenubar() const override { return total; }
    void setShowTotalFocusTimeTodayOnMenubar(bool value) override { total = value; }

    bool task = true;
    bool category = true;
    bool duration = true;
    bool total = true;
};

// Returns `project` by value, so a caller that edits what it got leaves the fake unchanged; a test
// edits the field instead.
class FixedActiveProject final : public LegacyHasActiveProject
{
public:
    FixedActiveProject()
    {
        project.id = u"work"_qs;
        project.title = u"Work"_qs;
    }
    Project activeProject() const override { return project; }
    Project project;
};

class FixedTodayTotal final : public GetTodayTotalFocusSecond
{
public:
    double getTodayTotalFocusSecond() override { return seconds; }
    double seconds = 0;
};

} // namespace kairu::test
