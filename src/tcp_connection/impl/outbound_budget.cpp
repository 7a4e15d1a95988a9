/*
 * Keeps a lock-free total of unsent bytes across connections and calls the over-bound handler once
 * per crossing. m_isShedPending blocks repeat calls until endShed(), and m_triggerAt then requires
 * fresh growth. chooseVictims() is a pure function the main thread uses to pick the connections
 * that pay.
 */
#include "tcp_connection/impl/outbound_budget.h"

#include "tcp_connection/impl/outbound_limits.h"

#include <algorithm>
#include <utility>

namespace tcp_connection_impl {

OutboundBudget::OutboundBudget(qint64 bound) : m_bound(bound), m_triggerAt(bound)
{
}

OutboundBudget &OutboundBudget::shared()
{
    static OutboundBudget budget(OutboundLimits::current().maxTotalUnsentBytes);
    return budget;
}

void OutboundBudget::setBound(qint64 bound)
{
    m_bound.store(bound, std::memory_order_relaxed);
    m_triggerAt.store(bound, std::memory_order_relaxed);
}

void OutboundBudget::add(qint64 delta)
{
    if (delta == 0) {
        return;
    }
    const qint64 total = m_total.fetch_add(delta, std::memory_order_relaxed) + delta;
    const qint64 bound = m_bound.load(std::memory_order_relaxed);
    // Back under the bound, the trigger returns to the bound itself, so the next crossing fires
    // again.
    if (total <= bound) {
        if (m_triggerAt.load(std::memory_order_relaxed) != bound) {
            m_triggerAt.store(bound, std::memory_order_relaxed);
        }
        return;
    }
    // A shrinking total never fires; above the bound the total must also pass m_triggerAt, which
    // endShed() may have raised.
    if (delta < 0 || total <= m_triggerAt.load(std::memory_order_relaxed)) {
        return;
    }
    // The exchange lets only one of several threads that cross at once call the handler.
    if (m_isShedPending.exchange(true)) {
        return;
    }
    const std::lock_guard<std::mutex> lock(m_handlerMutex);
    if (m_onOverBound) {
        m_onOverBound();
    } else {
        // Without a handler the flag is cleared again, so the crossing is forgotten and a later
        // growing add may try again.
        m_isShedPending.store(false);
    }
}

void OutboundBudget::setOverBoundHandler(std::function<void()> handler)
{
    const std::lock_guard<std::mutex> lock(m_handlerMutex);
    m_onOverBound = std::move(handler);
}

void OutboundBudget::endShed()
{
    const qint64 bound = m_bound.load(std::memory_order_relaxed);
    // Example: bound 800 and total 900 put the trigger at 1000; with total 500 it stays at 800.
    m_triggerAt.store(std::max(bound, total() + bound / 8), std::memory_order_relaxed);
    m_isShedPending.store(false);
}

std::vector<OutboundBudget::Candidate> OutboundBudget::chooseVictims(std::vector<Candidate> candidates, qint64 total,
                                                                     qint64 target, qint64 minBytes,
                                                                     qint64 lastResortTotal)
{
    std::vector<Candidate> victims;
    if (total <= target) {
        return victims;
    }
    // Candidates under minBytes are removed before both passes, so they are never chosen.
    std::erase_if(candidates, [minBytes](const Candidate &candidate) { return candidate.bytes < minBytes; });
    // stable_sort keeps the input order among candidates of equal size.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate &a, const Candidate &b) { return a.bytes > b.bytes; });
    for (const Candidate &candidate : candidates) {
        if (total <= target) {
            break;
        }
        if (candidate.isBehind) {
            victims.push_back(candidate);
            total -= candidate.bytes;
        }
    }
    // Example: total 1000, target 600, lastResortTotal 1600. Behind candidates of 250 leave 750,
    // which is at most 1600, so those that keep up are spared even though 750 is above the target.
    if (total <= lastResortTotal) {
        return victims;
    }
    for (const Candidate &candidate : candidates) {
        if (total <= target) {
            break;
        }
        if (!candidate.isBehind) {
            victims.push_back(candidate);
            total -= candidate.bytes;
        }
    }
    return victims;
}

} // namespace tcp_connection_impl
