#include "app/sync/types/DataControllerPublisher.h"

#include <QList>

namespace kairu {

namespace {

// Every publisher ever shared; the last one is current.
QList<std::shared_ptr<DataControllerPublisher>>& publishers()
{
    static QList<std::shared_ptr<DataControllerPublisher>> all{std::make_shared<DataControllerPublisher>()};
    return all;
}

} // namespace

DataControllerPublisher& DataControllerPublisher::shared()
{
    return *publishers().constLast();
}

void DataControllerPublisher::setShared(std::shared_ptr<DataControllerPublisher> publisher)
{
    publishers().append(std::move(publisher));
}

} // namespace kairu
