/*
 * Runs the relay's own event loop and deletes the relay in whichever thread it ends up in.
 */
#include "udp_datagram_processor/impl/udp_datagram_processor_thread.h"

#include "udp_datagram_processor/impl/udp_datagram_processor_impl.h"

namespace udp_datagram_processor_impl {

UdpDatagramProcessorThread::UdpDatagramProcessorThread(QObject *parent)
    : QThread(parent)
    , m_impl(new UdpDatagramProcessorImpl)
{
    setObjectName(QStringLiteral("udp_datagram_processor_impl::UdpDatagramProcessorThread"));
    // The relay is made without a parent, as moveToThread requires, and it is moved before start
    // so its queued calls run in this thread.
    m_impl->moveToThread(this);
}

UdpDatagramProcessorThread::~UdpDatagramProcessorThread()
{
    if (isRunning()) {
        exit(0);
        wait();
    } else {
        // Never started: the relay has no thread to be deleted in.
        delete m_impl;
    }
}

void UdpDatagramProcessorThread::run()
{
    exec();
    delete m_impl;
}

} // namespace udp_datagram_processor_impl
