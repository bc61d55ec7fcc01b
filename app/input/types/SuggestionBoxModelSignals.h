#pragma once

#include <QObject>

namespace kairu {

// The change signals of every suggestion list, whatever its element type (a class template cannot declare
// signals itself). Each assignment is announced, also when the value stays the same.
class SuggestionBoxModelSignals : public QObject
{
    Q_OBJECT

public:
    explicit SuggestionBoxModelSignals(QObject* parent = nullptr) : QObject(parent) {}

Q_SIGNALS:
    void selectedIndexChanged(int index);
    void itemsChanged();
};

} // namespace kairu
