#pragma once

class CommitGate;
class Engine;
class QObject;

// A commit gate over the engine's storage: it holds outgoing messages while
// the engine has uncommitted writes, lets them out on the engine's
// transactionCommitted and drops them on its writesLost. The gate is a child
// of parent; the engine must outlive it.
CommitGate *createEngineCommitGate(Engine *engine, QObject *parent);
