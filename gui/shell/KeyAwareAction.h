#pragma once

#include <QAction>

namespace kairu {

// A menu action that tells whether its keyboard equivalent or the pointer chose it.
class KeyAwareAction final : public QAction
{
    Q_OBJECT

public:
    KeyAwareAction(const QString& text, QObject* parent);

Q_SIGNALS:
    // Instead of `triggered`, with how: `byKey` when the shortcut fired it.
    void chosen(bool byKey);

protected:
    bool event(QEvent* event) override;

private:
    bool m_byShortcut = false;
};

} // namespace kairu
