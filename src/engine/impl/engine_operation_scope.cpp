#include "engine/impl/engine_operation_scope.h"

#include <QtCore/QList>

namespace engine_impl {

namespace {

// The engine operations running in this thread: the storage of each open
// scope, outermost first, and the deliveries held for the chain.
struct RunningOperations
{
    QList<Storage *> storages;
    QList<std::function<void()>> heldDeliveries;
    int deliveryDepth = 0;
};

thread_local RunningOperations runningOperations;

// Counts a delivery for its duration, also when a listener throws.
class Delivering
{
public:
    Delivering() { ++runningOperations.deliveryDepth; }
    ~Delivering() { --runningOperations.deliveryDepth; }

    Delivering(const Delivering &) = delete;
    Delivering &operator=(const Delivering &) = delete;
};

} // namespace

EngineOperationScope::EngineOperationScope(Storage *storage)
    : m_storage(storage)
    , m_isOutermost(runningOperations.storages.isEmpty())
    , m_heldCountAtStart(runningOperations.heldDeliveries.size())
{
    // A listener of one facade may call into another facade over another
    // storage: that storage needs its own mark.
    if (!runningOperations.storages.contains(storage)) {
        m_savepoint.emplace(storage);
    }
    runningOperations.storages.append(storage);
}

EngineOperationScope::~EngineOperationScope()
{
    if (m_isFinished) {
        return;
    }
    leave();
    if (m_isOutermost) {
        runningOperations.heldDeliveries.clear();
    } else {
        runningOperations.heldDeliveries.resize(m_heldCountAtStart);
    }
    // m_savepoint, destroyed after this body, rolls back to its mark.
}

void EngineOperationScope::finish()
{
    if (m_savepoint) {
        m_savepoint->release();
    }
    m_isFinished = true;
    leave();
    if (!m_isOutermost) {
        return;
    }
    // Taken out first: listeners that call engine operations start chains of
    // their own, whose events are delivered before this delivery goes on.
    const QList<std::function<void()>> deliveries = std::exchange(runningOperations.heldDeliveries, {});
    const Delivering delivering;
    for (const std::function<void()> &delivery : deliveries) {
        delivery();
    }
}

void EngineOperationScope::leave()
{
    Q_ASSERT(!runningOperations.storages.isEmpty() && runningOperations.storages.constLast() == m_storage);
    runningOperations.storages.removeLast();
}

bool EngineOperationScope::isOperationRunning()
{
    return !runningOperations.storages.isEmpty();
}

void EngineOperationScope::deliverWhenDone(std::function<void()> delivery)
{
    if (runningOperations.storages.isEmpty()) {
        const Delivering delivering;
        delivery();
        return;
    }
    runningOperations.heldDeliveries.append(std::move(delivery));
}

int EngineOperationScope::deliveryDepth()
{
    return runningOperations.deliveryDepth;
}

} // namespace engine_impl
