#pragma once

#include "log_capture.h"
#include "network_message_samples.h"
#include "protocol_test_printers.h"

#include "client_server_protocol/core/network_message.h"

#include <gtest/gtest.h>

#include <QtCore/QList>

#include <memory>
#include <set>

// Every sample of the given types goes through the byte form and back (which
// reads through the class's fromArgs), and through clone; each must give a
// message of the same class with the same arguments and text, without a log
// line. Returns the types met, so a caller can check that none was missed.
namespace message_round_trip_check {

inline std::set<int> checkRoundTrips(const std::set<int> &typeIds)
{
    using client_server_protocol::NetworkMessage;
    std::set<int> met;
    QList<std::shared_ptr<NetworkMessage>> all = network_message_samples::filledMessages();
    all += network_message_samples::nullMessages();
    for (const auto &message : all) {
        if (typeIds.count(message->type().toInt()) == 0)
            continue;
        met.insert(message->type().toInt());
        SCOPED_TRACE(message->type().name().toStdString());
        LogCapture log;
        if (!message->isNull()) {
            const std::unique_ptr<NetworkMessage> read(NetworkMessage::createFromByteArray(message->toByteArray(false)));
            EXPECT_TRUE(read);
            if (read) {
                EXPECT_EQ(network_message_samples::className(*read), network_message_samples::className(*message));
                EXPECT_FALSE(read->isNull());
                EXPECT_EQ(read->toArgs().toByteArray(), message->toArgs().toByteArray());
                EXPECT_EQ(read->toString(), message->toString());
            }
        }
        const std::unique_ptr<NetworkMessage> copy(message->clone());
        EXPECT_TRUE(copy);
        if (copy) {
            EXPECT_EQ(network_message_samples::className(*copy), network_message_samples::className(*message));
            EXPECT_EQ(copy->isNull(), message->isNull());
            EXPECT_EQ(copy->toArgs().toByteArray(), message->toArgs().toByteArray());
            EXPECT_EQ(copy->toString(), message->toString());
        }
        EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(QLatin1Char('\n')).toStdString();
    }
    return met;
}

} // namespace message_round_trip_check
