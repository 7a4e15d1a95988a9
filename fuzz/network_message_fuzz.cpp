// Message bytes as they arrive from a client in a frame or a datagram: decode,
// then everything the server does with a decoded message (print, clone,
// encode both ways) and check that the encoding reads back the same.
#include "client_server_protocol/core/network_message.h"

#include <QtCore/QByteArray>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void silence(QtMsgType, const QMessageLogContext &, const QString &) {}

// Ping scores and ping times read one user's entries in the reverse order of
// their records, so their byte form comes back the same only after a second
// round trip.
bool readsUsersEntriesReversed(client_server_protocol::NetworkMessageType type)
{
    return type == client_server_protocol::NetworkMessageType::PingScoresResponse
        || type == client_server_protocol::NetworkMessageType::PingTimesResponse;
}

void expectSameMessage(const client_server_protocol::NetworkMessage &message, const QByteArray &bytes)
{
    const std::unique_ptr<client_server_protocol::NetworkMessage> again(
        client_server_protocol::NetworkMessage::createFromByteArray(bytes));
    if (!again || again->type() != message.type())
        std::abort();
    if (again->toArgs().toByteArray() == message.toArgs().toByteArray())
        return;
    if (!readsUsersEntriesReversed(message.type()))
        std::abort();
    const std::unique_ptr<client_server_protocol::NetworkMessage> third(
        client_server_protocol::NetworkMessage::createFromByteArray(again->toByteArray(false)));
    if (!third || third->toArgs().toByteArray() != message.toArgs().toByteArray())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(silence), true);
    (void)quiet;
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    // Held to a client's budget before login: nothing beyond it is read (a
    // compressed body over it reads as empty, like a damaged one).
    constexpr qsizetype kBudget = 64 * 1024;
    qsizetype argsSize = -1;
    const std::unique_ptr<client_server_protocol::NetworkMessage> budgeted(
        client_server_protocol::NetworkMessage::createFromByteArray(input, kBudget, &argsSize));

    const std::unique_ptr<client_server_protocol::NetworkMessage> message(
        client_server_protocol::NetworkMessage::createFromByteArray(input));
    if (budgeted && (argsSize < 0 || argsSize > kBudget))
        std::abort();
    // What does not read is kept only as a null request, to be answered.
    if (budgeted && budgeted->isNull()) {
        if (!budgeted->isRequest())
            std::abort();
        (void)budgeted->toString();
        const std::unique_ptr<client_server_protocol::NetworkMessage> nullCopy(budgeted->clone());
        if (!nullCopy || !nullCopy->isNull() || nullCopy->type() != budgeted->type())
            std::abort();
    }
    if (!message)
        return 0;
    if (message->isNull())
        std::abort();
    (void)message->toString();

    const std::unique_ptr<client_server_protocol::NetworkMessage> copy(message->clone());
    if (!copy || copy->toString() != message->toString())
        std::abort();
    const QByteArray plain = copy->toByteArray(false);
    const QByteArray compressed = copy->toByteArray(true);
    if (message->toByteArray(false) != plain)
        std::abort();
    expectSameMessage(*message, plain);
    expectSameMessage(*message, compressed);
    return 0;
}
