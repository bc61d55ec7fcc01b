#include "app/main/DatePickerModel.h"

namespace kairu {

DatePickerModel& DatePickerModel::shared()
{
    static DatePickerModel model;
    return model;
}

} // namespace kairu
