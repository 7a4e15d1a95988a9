/*
 * Keeps one process-wide atomic count of accepted client descriptors. accepted adds one, released
 * subtracts one, and releaseWith ties one subtraction to a socket's destroyed signal. Relaxed
 * ordering is used because the value is only a count and orders no other memory.
 */
#include "qtaux/qtaux_network/impl/client_descriptor_count.h"

#include <QtCore/QObject>

#include <atomic>

namespace qtaux_network_impl {

namespace {

std::atomic<int> openClientDescriptors{0};

} // namespace

int ClientDescriptorCount::open()
{
    return openClientDescriptors.load(std::memory_order_relaxed);
}

void ClientDescriptorCount::accepted()
{
    openClientDescriptors.fetch_add(1, std::memory_order_relaxed);
}

// Each call connects once, so calling it twice for one socket uncounts two descriptors.
void ClientDescriptorCount::releaseWith(QObject *socket)
{
    // Direct: runs inside the destructor, on the destroying thread.
    QObject::connect(socket, &QObject::destroyed, [] { released(); });
}

void ClientDescriptorCount::released()
{
    openClientDescriptors.fetch_sub(1, std::memory_order_relaxed);
}

} // namespace qtaux_network_impl
