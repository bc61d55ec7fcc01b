#pragma once

#include "app/model/LocalizedKey.h"

#include <QString>

namespace kairu {

// Text on an alert or a toast: a localisation key, looked up where it is shown with its arguments filled in
// one pass, or text that a user or the server wrote, shown exactly as written (never looked up, never used
// as a format). Keys are the usual case, so they convert implicitly.
class DisplayText
{
public:
    DisplayText() = default;
    DisplayText(QString key) : m_key{std::move(key), {}} {}
    DisplayText(const char* key) : DisplayText(QString::fromUtf8(key)) {}
    DisplayText(LocalizedKey key) : m_key(std::move(key)) {}
    static DisplayText verbatim(QString text);

    bool isVerbatim() const { return m_verbatim; }
    // The key, or the text as written.
    const QString& source() const { return m_key.key; }
    const QStringList& arguments() const { return m_key.arguments; }
    bool isEmpty() const { return m_key.key.isEmpty(); }
    // What the user reads.
    QString text() const;

    friend bool operator==(const DisplayText&, const DisplayText&) = default;

private:
    LocalizedKey m_key;
    bool m_verbatim = false;
};

} // namespace kairu
