#pragma once

#include <QString>

namespace kairu {

// The small modals of the main window. The cases that carry pickers' parameters join with their forms.
class MainModalType
{
public:
    enum class Kind { AnalyticsFilter, ShowWorkingViewQuickSetting };

    static MainModalType AnalyticsFilter() { return MainModalType(Kind::AnalyticsFilter); }
    static MainModalType ShowWorkingViewQuickSetting()
    {
        return MainModalType(Kind::ShowWorkingViewQuickSetting);
    }

    Kind kind() const { return m_kind; }
    // Fixed per case; a payload never enters it.
    QString id() const;

    friend bool operator==(const MainModalType&, const MainModalType&) = default;

private:
    explicit MainModalType(Kind kind) : m_kind(kind) {}

    Kind m_kind;
};

} // namespace kairu
