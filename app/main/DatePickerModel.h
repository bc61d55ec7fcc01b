#pragma once

#include <QObject>

namespace kairu {

// The shared state of the date pickers in the session forms, made on first use. The session forms' issue
// gives it its fields; the main window makes sure it exists before the first form opens.
class DatePickerModel : public QObject
{
    Q_OBJECT

public:
    static DatePickerModel& shared();

private:
    DatePickerModel() = default;
};

} // namespace kairu
