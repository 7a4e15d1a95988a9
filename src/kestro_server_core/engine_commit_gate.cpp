#include "kestro_server_core/engine_commit_gate.h"

#include "engine/engine.h"
#include "tcp_connection/commit_gate.h"
#include "tcp_connection/tcp_connection.h"

#include <QtCore/QPointer>

CommitGate *createEngineCommitGate(Engine *engine, QObject *parent)
{
    const QPointer<Engine> guardedEngine(engine);
    auto *gate = new CommitGate([guardedEngine] { return guardedEngine && guardedEngine->hasUncommittedWrites(); },
                                parent);
    if (engine != nullptr) {
        QObject::connect(engine, &Engine::transactionCommitted, gate, &CommitGate::onTransactionCommitted);
        // The answers just released leave at once, ahead of the requests that
        // arrived during the COMMIT (each of those waits for the next one).
        QObject::connect(engine, &Engine::transactionCommitted, gate, [] { TcpConnection::wakePendingWorkers(); });
        QObject::connect(engine, &Engine::writesLost, gate, &CommitGate::onWritesLost);
    }
    return gate;
}
