#pragma once

#include "storage/storage_interface/storage_savepoint.h"

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

class Storage;

namespace engine_impl {

// Makes an engine operation that writes all or nothing, together with
// everything it calls:
//
//     void RoomEngineImpl::deleteRoom(qint64 roomId)
//     {
//         EngineOperationScope::run(m_storage, [&] { doDeleteRoom(roomId); });
//     }
//
// The outermost operation of a call chain marks a savepoint in the pass's
// transaction before its body runs; operations it calls (its own or other
// engines', through the facade) join it. While an operation runs, the
// facade holds back the events of the chain (deliverWhenDone), in emission
// order. When the outermost body returns, the savepoint is released and the
// held events are delivered, so every listener runs before the operation
// returns, as without the scope, but only once the chain's writes are all
// made. When a StorageException (or any other exception) leaves the body,
// the writes made since the mark are rolled back, the held events are
// dropped and the exception goes on to the caller unchanged: a chain that
// fails part-way leaves neither rows nor announcements behind.
//
// A refusal of a rule is no failure: the body returns normally and what it
// wrote before the refusal is kept, as the engines' rules expect.
//
// Operations that only read need no scope. Main thread only; the scopes of a
// thread nest strictly.
class EngineOperationScope
{
public:
    // Runs operation() as one engine operation over storage and returns what
    // it returns. Listeners run inside this call, after the writes; an
    // exception that a listener throws also goes on to the caller (the
    // operation's writes then stay, and the events not yet delivered are
    // lost, as when a listener throws during a direct delivery).
    template<typename Operation>
    static auto run(Storage *storage, Operation &&operation) -> std::invoke_result_t<Operation &>
    {
        EngineOperationScope scope(storage);
        if constexpr (std::is_void_v<std::invoke_result_t<Operation &>>) {
            operation();
            scope.finish();
        } else {
            auto result = operation();
            scope.finish();
            return result;
        }
    }

    // True while an engine operation runs in this thread (outside the
    // delivery of its events).
    static bool isOperationRunning();

    // While an operation runs: keeps delivery until the outermost operation
    // has kept its writes, then calls it in the order of holding; drops it
    // when the operation fails. Otherwise calls it at once.
    static void deliverWhenDone(std::function<void()> delivery);

    // How many deliveries of held events are under way in this thread, one
    // inside another; 0 outside them.
    static int deliveryDepth();

    EngineOperationScope(const EngineOperationScope &) = delete;
    EngineOperationScope &operator=(const EngineOperationScope &) = delete;

private:
    explicit EngineOperationScope(Storage *storage);
    // Without finish(): rolls back to the savepoint (if this scope set it)
    // and drops the events held since this scope began.
    ~EngineOperationScope();

    // Keeps the writes; the outermost scope then delivers the held events.
    // Throws StorageException when the savepoint cannot be released; the
    // storage has then rolled back the pass and nothing is delivered.
    void finish();
    void leave();

    Storage *m_storage;
    bool m_isOutermost;
    bool m_isFinished = false;
    qsizetype m_heldCountAtStart;
    // Set only by the first scope over this storage in the chain.
    std::optional<StorageSavepoint> m_savepoint;
};

} // namespace engine_impl
