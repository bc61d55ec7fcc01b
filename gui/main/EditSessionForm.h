#pragma once

#include <QString>
#include <QWidget>

namespace kairu {

class AddSessionForm;
class ViewContext;

// The edit-session sheet: the session form in edit mode for one stored record, on the window background. The
// form looks the record up itself; it starts from the category active when it is made and is made again only
// for another record.
class EditSessionForm : public QWidget
{
    Q_OBJECT

public:
    EditSessionForm(const ViewContext& context, const QString& sessionId, QWidget* parent = nullptr);

    const QString& sessionId() const { return m_sessionId; }
    // Shows `sessionId`'s record; the same id keeps the form as it is.
    void setSessionId(const QString& sessionId);
    AddSessionForm* form() const { return m_form; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ViewContext& m_context;
    QString m_sessionId;
    AddSessionForm* m_form = nullptr;
};

} // namespace kairu
