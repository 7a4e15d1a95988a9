#pragma once

// Asks a request of the binary protocol over a connected TLS socket and waits
// for the answer, frame by frame.

#include "client_server_protocol/core/network_message.h"
#include "qtaux/qtaux_core/serialization/data_frame.h"

#include <QtNetwork/QSslSocket>

#include <memory>

namespace kestro_server_app_test {

// Sends the request over the socket and reads frames until a message of the
// answer type arrives; null when none came in time.
template<typename Message>
std::unique_ptr<Message> ask(QSslSocket *socket, const client_server_protocol::NetworkMessage &request,
                             client_server_protocol::NetworkMessageType answerType)
{
    socket->write(DataFrame(request.toByteArray(false)).toByteArray());
    QByteArray buffer;
    while (socket->waitForReadyRead(30000)) {
        buffer += socket->readAll();
        for (DataFrame frame = DataFrame::readFrom(&buffer); !frame.isNull(); frame = DataFrame::readFrom(&buffer)) {
            std::unique_ptr<client_server_protocol::NetworkMessage> message(
                client_server_protocol::NetworkMessage::createFromByteArray(frame.data()));
            if (message && message->type() == answerType) {
                return std::unique_ptr<Message>(static_cast<Message *>(message.release()));
            }
        }
    }
    return nullptr;
}

} // namespace kestro_server_app_test
