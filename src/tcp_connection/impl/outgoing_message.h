#pragma once

#include "client_server_protocol/core/network_message.h"

#include <QtCore/QByteArray>

#include <atomic>
#include <memory>
#include <mutex>

namespace tcp_connection_impl {

// Who keeps a message's frame bytes alive (OutgoingMessage::holders()) and,
// for a message shared by several connections, what those frames add to
// OutgoingMessage::fanOutBytes(): the last holder to let go gives them back.
// Any thread.
class FrameHolders
{
public:
    // One holder more; the count with it.
    int hold() { return m_count.fetch_add(1) + 1; }
    // One holder less.
    void release();
    int count() const { return m_count.load(); }
    // A frame of the message was made; its bytes count as fan-out bytes.
    void addFanOutBytes(qint64 bytes);

private:
    std::atomic<int> m_count{1};
    std::atomic<qint64> m_fanOutBytes{0};
};

// One outgoing message as the workers write it: the message and its framed
// bytes, made at most once per form (plain, compressed) for every connection
// the message goes to, by whichever worker needs a form first.
//
// Immutable once made; shared by the main thread and any number of workers.
class OutgoingMessage
{
public:
    // Counts the holders of the message's frame bytes (below).
    using Holders = std::shared_ptr<FrameHolders>;

    explicit OutgoingMessage(std::shared_ptr<const client_server_protocol::NetworkMessage> networkMessage);
    ~OutgoingMessage();

    const client_server_protocol::NetworkMessage &networkMessage() const { return *m_networkMessage; }
    // The frame for a connection that accepts compressed messages or not.
    // Safe from several threads at once.
    const QByteArray &frame(bool allowCompression) const;

    // How many connections the message goes to (1 unless told), set before
    // it is given to any: what the connections share counts for each of
    // them at its part, so that one copy counts once in the budget of all
    // connections.
    void setRecipientCount(int count) const { m_recipientCount.store(count > 0 ? count : 1); }
    // One connection's part of bytes all recipients share.
    qint64 shareOf(qint64 bytes) const { return bytes / m_recipientCount.load(); }

    // Who keeps the frame bytes alive right now: the message itself while
    // any connection has not taken it (one for all of them), and each worker
    // that keeps a frame of it for its peer (added and removed by the
    // worker). What a kept frame costs a connection is its part among
    // them: a client left alone with a frame the others have written pays
    // for all of it. Both forms count together.
    const Holders &holders() const { return m_holders; }

    // What the process holds for messages sent to several connections (a
    // room's events), every copy counted once it is made: while a message
    // lives (not every connection's worker has taken it), its own copies
    // (its encoded bytes, and its fields at most twice those bytes, as text
    // is kept in UTF-16) and its frames; then its frames alone, until the
    // last worker keeping one has handed it to its socket. Any thread.
    static qint64 fanOutBytes();

private:
    // Counts a frame just made (and, for the first one, the message's own
    // copies), when the message goes to several connections.
    void countFanOut(qint64 frameBytes, qint64 copyBytes) const;

    // Whether the byte form starts with the compression mark.
    static bool isCompressedForm(const QByteArray &bytes);

    const std::shared_ptr<const client_server_protocol::NetworkMessage> m_networkMessage;
    mutable std::once_flag m_plainOnce;
    mutable std::once_flag m_compressedOnce;
    mutable QByteArray m_plainFrame;
    mutable QByteArray m_compressedFrame;
    mutable std::atomic<int> m_recipientCount{1};
    // The message's own copies counted in fanOutBytes(), given back with it.
    mutable std::atomic<qint64> m_fanOutCopyBytes{0};
    const Holders m_holders = std::make_shared<FrameHolders>();
};

using SharedOutgoingMessage = std::shared_ptr<const OutgoingMessage>;

} // namespace tcp_connection_impl
