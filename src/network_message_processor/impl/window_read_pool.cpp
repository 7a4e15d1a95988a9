/*
 * Provides one process-wide QThreadPool, capped at two threads and named, set up on first use.
 */
#include "network_message_processor/impl/window_read_pool.h"

#include <QtCore/QString>
#include <QtCore/QThreadPool>
#include <QtCore/QtGlobal>

namespace network_message_processor_impl {

namespace window_read_pool {

constexpr int kThreadCount = 2;

} // namespace window_read_pool

QThreadPool *WindowReadPool::instance()
{
    static QThreadPool pool;
    // A static local's initializer runs once even under concurrent first calls, so the pool is
    // configured exactly once before any caller gets it.
    static const bool isSetUp = [] {
        pool.setMaxThreadCount(window_read_pool::kThreadCount);
        pool.setObjectName(QStringLiteral("WindowReadPool"));
        return true;
    }();
    Q_UNUSED(isSetUp);
    return &pool;
}

} // namespace network_message_processor_impl
