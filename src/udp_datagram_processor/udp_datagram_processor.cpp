/*
 * Forwards each main-thread call to the relay in its own thread. Every method copies its arguments
 * into a lambda and queues it on the relay object, so the work runs in the relay's thread, and
 * calls queued from one thread run in the order they were made. The relay pointer is set once in
 * the thread's constructor and is only read here.
 */
#include "udp_datagram_processor/udp_datagram_processor.h"

#include "persistent_data_entities/intercom/user_intercom_summary.h"
#include "persistent_data_entities/room/user_to_room_relation_set.h"
#include "udp_datagram_processor/impl/udp_datagram_processor_impl.h"
#include "udp_datagram_processor/impl/udp_datagram_processor_thread.h"

UdpDatagramProcessor::UdpDatagramProcessor(QObject *parent)
    : QObject(parent)
    , m_thread(new udp_datagram_processor_impl::UdpDatagramProcessorThread(this))
{
    // Started at once; calls queued before the loop begins run as soon as it does.
    m_thread->start(QThread::InheritPriority);
}

UdpDatagramProcessor::~UdpDatagramProcessor()
{
    // Deleting the thread ends its loop and waits for it. Because it is deleted here first, it
    // also leaves this object's children, so QObject's destructor does not delete it a second
    // time.
    delete m_thread;
    m_thread = nullptr;
}

void UdpDatagramProcessor::restartUdpListener(quint16 port, const QHostAddress &address)
{
    auto *impl = m_thread->impl();
    // Port and address are captured by value, so the queued call does not depend on the caller's
    // objects once this method returns.
    QMetaObject::invokeMethod(
        impl, [impl, port, address] { impl->restartUdpListener(port, address); }, Qt::QueuedConnection);
}

void UdpDatagramProcessor::setUserToRoomRelations(const UserToRoomRelationSet &relations)
{
    auto *impl = m_thread->impl();
    QMetaObject::invokeMethod(
        impl, [impl, relations] { impl->setUserToRoomRelations(relations); }, Qt::QueuedConnection);
}

void UdpDatagramProcessor::createUdpConnection(qint64 userId, const QByteArray &userSessionId,
                                               const QByteArray &userSessionIdHash)
{
    auto *impl = m_thread->impl();
    QMetaObject::invokeMethod(
        impl,
        [impl, userId, userSessionId, userSessionIdHash] {
            impl->createUdpConnection(userId, userSessionId, userSessionIdHash);
        },
        Qt::QueuedConnection);
}

void UdpDatagramProcessor::deleteUdpConnectionByUserSessionId(const QByteArray &userSessionId)
{
    auto *impl = m_thread->impl();
    QMetaObject::invokeMethod(
        impl, [impl, userSessionId] { impl->deleteUdpConnectionByUserSessionId(userSessionId); },
        Qt::QueuedConnection);
}

void UdpDatagramProcessor::setUdpCryptKey(const QByteArray &userSessionId, const QByteArray &key)
{
    auto *impl = m_thread->impl();
    QMetaObject::invokeMethod(
        impl, [impl, userSessionId, key] { impl->setUdpCryptKey(userSessionId, key); }, Qt::QueuedConnection);
}

void UdpDatagramProcessor::setUserIntercomSummary(const QByteArray &userSessionId, const UserIntercomSummary &summary)
{
    auto *impl = m_thread->impl();
    QMetaObject::invokeMethod(
        impl, [impl, userSessionId, summary] { impl->setUserIntercomSummary(userSessionId, summary); },
        Qt::QueuedConnection);
}

void UdpDatagramProcessor::setVoiceEchoEnabled(const QByteArray &userSessionId, bool enabled)
{
    auto *impl = m_thread->impl();
    QMetaObject::invokeMethod(
        impl, [impl, userSessionId, enabled] { impl->setVoiceEchoEnabled(userSessionId, enabled); },
        Qt::QueuedConnection);
}
