#pragma once

#include "platform/ui/Binding.h"

#include <QList>
#include <QWidget>

class QComboBox;

namespace kairu {

// A duration as whole hours, minutes and optionally seconds: one pop-up of numbers per unit, each followed by
// its lower-cased unit letter, drawn as a form field. It keeps no value of its own: each column shows its
// binding (nothing when the bound value is not among its numbers) and a choice only writes the binding.
// Owners that change the bound values themselves call `sync()`, or `ui::scheduleSync` on the picker.
class HourMinutePicker : public QWidget
{
    Q_OBJECT

public:
    static constexpr int columnSpacing = 16;
    static constexpr int unitSpacing = 2;
    static constexpr int minimumChoiceWidth = 50;

    HourMinutePicker(ui::Binding<qint64> hour, ui::Binding<qint64> minute, ui::Binding<qint64> second,
                     bool showSecond, QWidget* parent = nullptr);

    // The columns' pop-ups, hours first; the seconds' only when shown.
    const QList<QComboBox*>& columns() const { return m_columns; }
    // Shows the bound values again.
    void sync();

private:
    struct Column
    {
        ui::Binding<qint64> value;
        const QList<qint64>* choices;
    };

    void addColumn(Column column, const QString& labelKey, const QString& unitKey);

    QList<Column> m_bindings;
    QList<QComboBox*> m_columns;
};

} // namespace kairu
