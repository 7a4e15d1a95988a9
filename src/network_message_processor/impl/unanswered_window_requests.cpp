#include "network_message_processor/impl/unanswered_window_requests.h"

#include <QtCore/QSet>

namespace network_message_processor_impl {

namespace unanswered_window_requests {

QSet<QObject *> &handlers()
{
    static QSet<QObject *> handlers;
    return handlers;
}

} // namespace unanswered_window_requests

using namespace unanswered_window_requests;

void UnansweredWindowRequests::add(QObject *handler)
{
    handlers().insert(handler);
}

void UnansweredWindowRequests::remove(QObject *handler)
{
    handlers().remove(handler);
}

void UnansweredWindowRequests::deleteAll()
{
    // A handler going may let a waiting one start: queued, to a handler
    // deleted here as well, which takes the queued call with it.
    while (!handlers().isEmpty()) {
        QObject *handler = *handlers().cbegin();
        handlers().remove(handler);
        delete handler;
    }
}

qsizetype UnansweredWindowRequests::count()
{
    return handlers().size();
}

} // namespace network_message_processor_impl
