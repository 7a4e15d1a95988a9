/*
 * create() builds a KestroServerControlExecutorImpl under the given parent and returns it through
 * this abstract base. The base constructor only passes the parent on.
 */
#include "kestro_server_control_executor/kestro_server_control_executor.h"

#include "kestro_server_control_executor/impl/kestro_server_control_executor_impl.h"

KestroServerControlExecutor::KestroServerControlExecutor(QObject *parent)
    : QObject(parent)
{
}

KestroServerControlExecutor *KestroServerControlExecutor::create(Engine *engine, const HostPort &controlServer,
                                                                 const HostPort &listenHostPort, QObject *parent)
{
    return new kestro_server_control_executor_impl::KestroServerControlExecutorImpl(engine, controlServer,
                                                                                    listenHostPort, parent);
}
