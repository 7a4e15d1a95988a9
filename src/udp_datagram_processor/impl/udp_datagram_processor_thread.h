#pragma once

#include <QtCore/QThread>

namespace udp_datagram_processor_impl {

class UdpDatagramProcessorImpl;

// The UDP thread: a plain event loop that owns the relay. The relay is made
// at construction, moved here and deleted in this thread once the loop ends.
class UdpDatagramProcessorThread : public QThread
{
    Q_OBJECT

public:
    explicit UdpDatagramProcessorThread(QObject *parent);
    // Ends the loop with code 0 and waits for the thread without a time limit.
    ~UdpDatagramProcessorThread() override;

    UdpDatagramProcessorImpl *impl() const { return m_impl; }

protected:
    void run() override;

private:
    UdpDatagramProcessorImpl *m_impl;
};

} // namespace udp_datagram_processor_impl
