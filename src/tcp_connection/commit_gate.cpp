/*
 * Holds outgoing deliveries in m_held while the storage reports uncommitted writes. On commit they
 * run in call order; on loss their drop actions run instead. Both paths swap the list out before
 * running anything, so an action finds the gate already empty.
 */
#include "tcp_connection/commit_gate.h"

#include <QtCore/QDebug>

#include <utility>

CommitGate::CommitGate(HasUncommittedWrites hasUncommittedWrites, QObject *parent)
    : QObject(parent)
    , m_hasUncommittedWrites(std::move(hasUncommittedWrites))
{
}

CommitGate::~CommitGate() = default;

bool CommitGate::isOpen() const
{
    // Open requires both an empty list and no pending writes; otherwise a direct delivery would
    // overtake the kept ones.
    return m_held.empty() && !(m_hasUncommittedWrites && m_hasUncommittedWrites());
}

void CommitGate::pass(QObject *receiver, std::function<void()> deliver, std::function<void()> drop)
{
    // A null receiver is discarded at once, so neither its deliver nor its drop action ever runs.
    if (receiver == nullptr)
        return;
    if (m_hasUncommittedWrites && m_hasUncommittedWrites()) {
        m_held.push_back(Held{QPointer<QObject>(receiver), std::move(deliver), std::move(drop)});
        return;
    }
    // Nothing waits for a commit, so whatever is still kept is no longer
    // pending either; it goes first to keep each receiver's order.
    deliverHeld();
    if (deliver)
        deliver();
}

void CommitGate::onTransactionCommitted()
{
    deliverHeld();
}

void CommitGate::onWritesLost()
{
    std::vector<Held> held;
    held.swap(m_held);
    if (held.empty())
        return;
    qWarning() << "Dropping" << held.size() << "outgoing messages that reported lost writes";
    for (Held &entry : held) {
        // A destroyed receiver (null QPointer) gets neither action; its functors are freed with
        // the local vector.
        if (entry.receiver && entry.drop)
            entry.drop();
    }
}

void CommitGate::deliverHeld()
{
    std::vector<Held> held;
    held.swap(m_held);
    for (Held &entry : held) {
        if (entry.receiver && entry.deliver)
            entry.deliver();
    }
}
