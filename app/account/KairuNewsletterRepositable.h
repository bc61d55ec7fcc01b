#pragma once

#include "app/account/Newsletter.h"
#include "app/account/types/RequestError.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <tl/expected.hpp>

namespace kairu {

// The server's newsletter calls. Every failure of the client reaches the caller unchanged.
class KairuNewsletterRepositable
{
public:
    template <typename T> using Result = QFuture<tl::expected<T, RequestError>>;

    virtual ~KairuNewsletterRepositable() = default;
    // A list of another shape is a decoding error.
    virtual Result<QList<Newsletter>> getNewsletter() = 0;
    virtual Result<QByteArray> unsubscribeNewsletter(const QString& token) = 0;
    virtual Result<QByteArray> subscribeNewsletter(const QString& token) = 0;
};

} // namespace kairu
