#pragma once

#include <QObject>

namespace kairu {

// The observable half of LazyCompute, which as a template cannot declare signals itself.
class LazyComputeBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)

public:
    // From this many elements on the derivation runs on a worker.
    static constexpr qsizetype backgroundThreshold = 200;

    bool isLoading() const { return m_isLoading; }

Q_SIGNALS:
    void isLoadingChanged(bool isLoading);
    void dataChanged();

protected:
    explicit LazyComputeBase(QObject* parent) : QObject(parent) {}
    // Emits on every set, like the other observed properties of the app.
    void setIsLoading(bool isLoading);

private:
    bool m_isLoading = true;
};

} // namespace kairu
