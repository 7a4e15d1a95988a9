#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <vector>

// Keeps whatever reports stored writes from leaving the server before those
// writes are committed.
//
// Every outgoing message (a response, an event) goes through pass(). While
// the storage holds uncommitted writes, the gate keeps the delivery, in the
// order of the calls, so the messages of one receiver keep their order. When
// the transaction is committed (onTransactionCommitted) the kept deliveries
// run; when its writes are lost (onWritesLost) their drop actions run instead:
// the receiver must hear nothing of writes that are not in the database, and
// is made to resynchronise (a client connection is closed, so the client
// reconnects and loads its data anew). Without uncommitted writes a delivery
// runs at once.
//
// A receiver destroyed while its deliveries are kept loses them: neither
// action runs, and the actions are destroyed (freeing what they captured).
// The same holds for everything still kept when the gate is destroyed.
//
// Main thread only, the thread of the storage. The actions must not call
// pass() or the two slots.
class CommitGate : public QObject
{
    Q_OBJECT

public:
    using HasUncommittedWrites = std::function<bool()>;

    // hasUncommittedWrites answers whether writes wait for their commit; the
    // owner connects the storage's commit and loss reports to the slots.
    CommitGate(HasUncommittedWrites hasUncommittedWrites, QObject *parent);
    ~CommitGate() override;

    // Runs deliver now, or keeps it until the commit; drop runs in its place
    // when the kept writes are lost. Deliveries kept from before run first.
    void pass(QObject *receiver, std::function<void()> deliver, std::function<void()> drop);

    // True when pass() would run a delivery at once and nothing is kept: the
    // caller may then deliver by itself and spare building the actions.
    bool isOpen() const;

    // The number of deliveries waiting for a commit.
    int heldCount() const { return int(m_held.size()); }

public slots:
    void onTransactionCommitted();
    void onWritesLost();

private:
    struct Held
    {
        QPointer<QObject> receiver;
        std::function<void()> deliver;
        std::function<void()> drop;
    };

    void deliverHeld();

    HasUncommittedWrites m_hasUncommittedWrites;
    std::vector<Held> m_held; // in the order of pass()
};
