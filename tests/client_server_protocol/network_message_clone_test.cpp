/*
 * Tests clone on every sampled message class: the copy must match in class, type, nullness,
 * arguments and text, with no log line. Clones share the payload and the cached encoded bytes with
 * their source and outlive it. A setter that calls dropEncodedBytes clears only its own object's
 * bytes. Types without a built class, and a subclass carrying a built type id, make clone return
 * null with a critical log line. A threaded test encodes 1000 clones from 8 threads and checks
 * that all of them hand back one buffer.
 */
#include "client_server_protocol/core/network_message_type_list.h"
#include "client_server_protocol/core/server_error_event.h"

#include "log_capture.h"
#include "protocol_test_printers.h"
#include "network_message_samples.h"
#include "type_list_facts.h"

#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace client_server_protocol::network_message_clone_test {

// A message that no row of the type list describes, with a setter that follows
// the rule for setters: drop this object's cached bytes.
class StrayMessage : public NetworkMessage
{
public:
    // Built directly with any type id, so clone can be asked for ids that have no class.
    StrayMessage(qint16 type, const QString &text)
        : NetworkMessage(NetworkMessageType(type), false)
        , m_text(text)
    {
    }
    void setText(const QString &text)
    {
        m_text = text;
        // Without this, toByteArray would go on returning the bytes encoded before the change.
        dropEncodedBytes();
    }
    ArgList toArgs() const override
    {
        ArgList args;
        args.appendString(m_text);
        return args;
    }
    QString toString() const override { return m_text; }

private:
    QString m_text;
};

// A message of another class carrying a built class's type id.
class ImpostorMessage : public ServerErrorEvent
{
public:
    // Another class under ServerErrorEvent's type id; clone refuses it and logs that id as
    // unhandled.
    ImpostorMessage() : ServerErrorEvent(QStringLiteral("impostor")) {}
};

TEST(NetworkMessageClone, EveryBuiltClassHasASample)
{
    std::set<int> sampled;
    for (const auto &message : network_message_samples::filledMessages())
        sampled.insert(message->type().toInt());
    std::set<int> built;
// Applied to every row of the type list, this keeps the row's id when the constant pasted from its
// isBuilt flag is true; the other columns are ignored.
#define CLIENT_SERVER_PROTOCOL_TEST_BUILT(id, Name, compression, isBuilt, ...) \
    if (CLIENT_SERVER_PROTOCOL_BUILT_##isBuilt)                             \
        built.insert(id);
    CLIENT_SERVER_PROTOCOL_MESSAGE_TYPES(CLIENT_SERVER_PROTOCOL_TEST_BUILT)
#undef CLIENT_SERVER_PROTOCOL_TEST_BUILT
    EXPECT_EQ(sampled, built);
}

TEST(NetworkMessageClone, SameClassArgsAndText)
{
    QList<std::shared_ptr<NetworkMessage>> all = network_message_samples::filledMessages();
    all += network_message_samples::nullMessages();
    for (const auto &message : all) {
        LogCapture log;
        const std::unique_ptr<NetworkMessage> copy(message->clone());
        ASSERT_TRUE(copy) << message->toString().toStdString();
        EXPECT_EQ(network_message_samples::className(*copy), network_message_samples::className(*message));
        EXPECT_EQ(copy->type(), message->type());
        EXPECT_EQ(copy->isNull(), message->isNull());
        EXPECT_EQ(copy->toArgs().toByteArray(), message->toArgs().toByteArray());
        EXPECT_EQ(copy->toString(), message->toString());
        EXPECT_TRUE(log.messages().isEmpty());
    }
    // Checks the fields of one response directly, beyond what its arguments and text show.
    const LogoutResponse response(3, ResponseError(ResponseErrorCode::ClientError, QStringLiteral("bad")));
    const std::unique_ptr<NetworkMessage> copy(response.clone());
    EXPECT_EQ(static_cast<const LogoutResponse &>(*copy).requestId(), 3);
    EXPECT_EQ(static_cast<const LogoutResponse &>(*copy).error(), response.error());
}

TEST(NetworkMessageClone, SharesPayloadAndBytesAndOutlivesItsSource)
{
    const QString payload(100000, QLatin1Char('p'));
    auto source = std::make_unique<ServerErrorEvent>(payload);
    const QByteArray sourceBytes = source->toByteArray(true);
    const std::unique_ptr<NetworkMessage> copy(source->clone());
    const auto &event = static_cast<const ServerErrorEvent &>(*copy);
    // Equal constData pointers show that the clone holds the source's payload storage and cached
    // bytes, not copies of them.
    EXPECT_EQ(event.explanation().constData(), payload.constData());
    EXPECT_EQ(copy->toByteArray(true).constData(), sourceBytes.constData());

    // Reassigned, the source moves on; the clone keeps its payload and bytes.
    *source = ServerErrorEvent(QStringLiteral("other"));
    // Assigning to the source replaces its payload and bytes, and resetting it destroys it; both
    // times the clone's shared storage keeps the old values.
    EXPECT_EQ(source->toByteArray(false), ServerErrorEvent(QStringLiteral("other")).toByteArray(false));
    EXPECT_EQ(event.explanation(), payload);
    EXPECT_EQ(copy->toByteArray(true).constData(), sourceBytes.constData());
    source.reset();
    EXPECT_EQ(event.explanation(), payload);
    EXPECT_EQ(copy->toByteArray(true), sourceBytes);
}

TEST(NetworkMessageClone, SetterDropsOnlyItsOwnBytes)
{
    StrayMessage first(NetworkMessageType::AudioFrameEvent, QStringLiteral("one"));
    // The copy starts out sharing the first object's encoded bytes.
    const StrayMessage second = first;
    EXPECT_EQ(second.toByteArray(false).constData(), first.toByteArray(false).constData());
    // setText drops only first's bytes: each object then encodes its own text after the type word,
    // and the two forms differ.
    first.setText(QStringLiteral("two"));
    EXPECT_EQ(first.toByteArray(false).mid(2), first.toArgs().toByteArray());
    EXPECT_EQ(second.toByteArray(false).mid(2), second.toArgs().toByteArray());
    EXPECT_NE(first.toByteArray(false), second.toByteArray(false));
}

TEST(NetworkMessageClone, TypesWithoutAClassGiveNull)
{
    const struct
    {
        qint16 type;
        QString log;
    } cases[] = {
        {0, QStringLiteral("Unknown is unexpected")},
        {0x7F00, QStringLiteral("NetworkMessageWithCompressedArgsDataMark is unexpected")},
        {type_list_facts::kFirstIdAboveTheTable,
         QStringLiteral("Unhandled case: %1").arg(type_list_facts::kFirstIdAboveTheTable)},
        {5, QStringLiteral("Unhandled case: 5")},
        {-2, QStringLiteral("Unhandled case: -2")},
        {380, QStringLiteral("Unhandled case: 380")},
    };
    // Covers zero (Unknown), the compressed-args mark, and unregistered or negative ids; each must
    // make clone return null and log its own critical line.
    for (const auto &c : cases) {
        LogCapture log;
        const StrayMessage message(c.type, QStringLiteral("x"));
        EXPECT_EQ(message.clone(), nullptr) << c.type;
        EXPECT_TRUE(log.contains(QtCriticalMsg, c.log)) << c.type;
    }
    LogCapture log;
    EXPECT_EQ(ImpostorMessage().clone(), nullptr);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unhandled case: 70")));
}

TEST(NetworkMessageClone, ClonesEncodedFromManyThreadsShareOneBuffer)
{
    QString payload;
    // Roughly 78000 characters, well above the 256-byte threshold, so toByteArray(true)
    // compresses.
    for (int i = 0; i < 20000; ++i)
        payload += QString::number(i % 977) + QLatin1Char(' ');
    const ServerErrorEvent source(payload);
    constexpr int kClones = 1000;
    constexpr int kThreads = 8;
    std::vector<std::unique_ptr<NetworkMessage>> clones;
    for (int i = 0; i < kClones; ++i)
        clones.emplace_back(source.clone());

    std::vector<QByteArray> plain(kClones);
    std::vector<QByteArray> compressed(kClones);
    // The latch holds every thread until all 8 arrive, so encoding starts at once and the clones
    // race on their first toByteArray calls.
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            // Thread t takes clones t, t+8, t+16 and so on, so each index is written by one thread
            // only.
            for (int i = t; i < kClones; i += kThreads) {
                compressed[i] = clones[i]->toByteArray(true);
                plain[i] = clones[i]->toByteArray(false);
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();

    ASSERT_EQ(compressed[0].left(2), QByteArray::fromHex("007F"));
    // The compressed bytes must read back to the source's arguments.
    std::unique_ptr<NetworkMessage> read(NetworkMessage::createFromByteArray(compressed[0]));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->toArgs().toByteArray(), source.toArgs().toByteArray());
    for (int i = 0; i < kClones; ++i) {
        // Every clone, whichever thread encoded it, must hand back the very same plain and
        // compressed buffers, and the source returns that same compressed buffer.
        ASSERT_EQ(plain[i].constData(), plain[0].constData()) << i;
        ASSERT_EQ(compressed[i].constData(), compressed[0].constData()) << i;
    }
    EXPECT_EQ(source.toByteArray(true).constData(), compressed[0].constData());
}

} // namespace client_server_protocol::network_message_clone_test
