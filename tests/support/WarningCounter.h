/*
 * Puts a message handler in front of the installed one, counts the matching warnings and passes
 * every message on. Qt takes a plain function as handler, so category, count and previous handler
 * are static: constructing a counter starts them afresh, and only one should live at a time.
 */
#pragma once

#include <QtGlobal>
#include <cstring>

namespace kairu {

// Counts the warnings logged in one category while it lives; the messages still reach the test's log.
class WarningCounter
{
public:
    explicit WarningCounter(const char* category)
        : m_previous(qInstallMessageHandler(&WarningCounter::handle))
    {
        s_category = category;
        s_count = 0;
        s_previous = m_previous;
    }
    ~WarningCounter() { qInstallMessageHandler(m_previous); }
    WarningCounter(const WarningCounter&) = delete;
    WarningCounter& operator=(const WarningCounter&) = delete;

    int count() const { return s_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // The null check comes first because strcmp must not be given a null pointer.
        if (type == QtWarningMsg && context.category && std::strcmp(context.category, s_category) == 0)
            ++s_count;
        if (s_previous)
            s_previous(type, context, message);
    }

    QtMessageHandler m_previous;
    static inline const char* s_category = "";
    static inline int s_count = 0;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace kairu
