/*
 * Pins the byte form of network messages. The plain form is a two-byte type word followed by the
 * argument list. The compressed form is a mark, the type word and a MessageArgsCompression block,
 * used when the arguments pass 256 bytes and the type allows it. Tests build forms with
 * toByteArray, feed them and hand-made arrays to createFromByteArray, and check the class,
 * arguments, text and log of the result. The variant given an argument budget is checked apart: it
 * refuses oversized bodies before inflating them and keeps unreadable requests as null requests.
 */
#include "client_server_protocol/core/message_args_compression.h"
#include "client_server_protocol/core/request.h"
#include "client_server_protocol/core/server_error_event.h"
#include "client_server_protocol/session/logout_request.h"
#include "client_server_protocol/synchronisation/data_sync_required_event.h"

#include "log_capture.h"
#include "protocol_test_printers.h"
#include "network_message_samples.h"
#include "type_list_facts.h"

#include <QtCore/QtEndian>

#include <gtest/gtest.h>

#include <memory>

namespace client_server_protocol::network_message_byte_form_test {

// A message of another class that may carry any type id and argument list.
class AnyTypeMessage : public NetworkMessage
{
public:
    // Passes the raw type word through NetworkMessageType and returns the stored list unchanged,
    // so any type id can be paired with any arguments.
    AnyTypeMessage(qint16 type, const ArgList &args)
        : NetworkMessage(NetworkMessageType(type), false)
        , m_args(args)
    {
    }
    ArgList toArgs() const override { return m_args; }
    QString toString() const override { return QStringLiteral("AnyTypeMessage"); }

private:
    ArgList m_args;
};

// An explanation whose argument list (tag, length, text) is exactly argsSize bytes.
ServerErrorEvent eventWithArgsSize(qsizetype argsSize)
{
    // Subtracts the five bytes of tag and length: for argsSize 256 the text has 251 characters,
    // which the ASSERT in the threshold test confirms.
    return ServerErrorEvent(QString(argsSize - 5, QLatin1Char('e')));
}

std::unique_ptr<NetworkMessage> decode(const QByteArray &bytes)
{
    // Takes ownership of the raw pointer createFromByteArray returns; a refused input gives an
    // empty pointer.
    return std::unique_ptr<NetworkMessage>(NetworkMessage::createFromByteArray(bytes));
}

QByteArray compressedLogoutRequest(const QByteArray &compressedArgs)
{
    // Puts the mark and LogoutRequest's type word (its plain form begins with the same word)
    // before the given block, unchecked, so tests can send damaged or oversized compressed bodies.
    return QByteArray::fromHex("007F9F00") + compressedArgs;
}

TEST(NetworkMessageByteForm, PlainForm)
{
    // A small request gives the same bytes whichever form is allowed; an event without arguments
    // is its type word alone.
    EXPECT_EQ(LogoutRequest(7).toByteArray(false), QByteArray::fromHex("9F000607000000"));
    EXPECT_EQ(LogoutRequest(7).toByteArray(true), QByteArray::fromHex("9F000607000000"));
    EXPECT_EQ(DataSyncRequiredEvent(false).toByteArray(true), QByteArray::fromHex("4500"));
    EXPECT_EQ(LogoutResponse(7, ResponseError(QStringLiteral("abc"))).toByteArray(false),
              QByteArray::fromHex("A000" "0607000000" "180A000000" "02011A03000000616263"));
}

TEST(NetworkMessageByteForm, CompressionBeginsAfter256ArgumentBytes)
{
    const ServerErrorEvent atLimit = eventWithArgsSize(256);
    ASSERT_EQ(atLimit.toArgs().toByteArray().size(), 256);
    // At exactly 256 argument bytes the message stays plain even when compression is allowed.
    EXPECT_EQ(atLimit.toByteArray(true).left(2), QByteArray::fromHex("4600"));
    EXPECT_EQ(atLimit.toByteArray(true), atLimit.toByteArray(false));

    const ServerErrorEvent aboveLimit = eventWithArgsSize(257);
    // At 257 the compressed form begins with the mark and the type word, declares 257 uncompressed
    // bytes big-endian at offset 4, and comes out shorter than the arguments; disallowing
    // compression still gives the plain form.
    const QByteArray compressed = aboveLimit.toByteArray(true);
    EXPECT_EQ(compressed.left(4), QByteArray::fromHex("007F4600"));
    EXPECT_EQ(qFromBigEndian<quint32>(compressed.constData() + 4), 257u);
    EXPECT_LT(compressed.size(), 257);
    EXPECT_EQ(aboveLimit.toByteArray(false).left(2), QByteArray::fromHex("4600"));

    // Types that never compress stay plain at any size.
    ArgList frame;
    frame.appendByteArray(QByteArray(100000, 'a'));
    // AudioFrameEvent is sent plain even with 100000 argument bytes and compression allowed.
    const AnyTypeMessage audio(NetworkMessageType::AudioFrameEvent, frame);
    EXPECT_EQ(audio.toByteArray(true), QByteArray::fromHex("A200") + frame.toByteArray());
}

TEST(NetworkMessageByteForm, APresetCompressedFormIsSentAsGiven)
{
    // Made elsewhere, at another zlib level: taken as it is, by copies too.
    const ServerErrorEvent event = eventWithArgsSize(5000);
    const QByteArray args = event.toArgs().toByteArray();
    ServerErrorEvent preset(event);
    // A level-9 qCompress block; the comparisons below show toByteArray(true) sends exactly these
    // bytes.
    const QByteArray strongest = qCompress(args, 9);
    ASSERT_TRUE(preset.presetCompressedArgs(strongest));
    // The clone is taken after the preset and must carry it too.
    const std::unique_ptr<NetworkMessage> copy(preset.clone());
    ASSERT_TRUE(copy);
    const NetworkMessage *withPreset[] = {&preset, copy.get()};
    for (const NetworkMessage *message : withPreset) {
        EXPECT_EQ(message->toByteArray(true), QByteArray::fromHex("007F4600") + strongest);
        EXPECT_EQ(message->toByteArray(false), event.toByteArray(false));
    }
    // Reading the preset form back inflates to the original argument list.
    const std::unique_ptr<NetworkMessage> read = decode(preset.toByteArray(true));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->toArgs().toByteArray(), args);

    // A form already built stays; a type that never compresses takes none.
    ServerErrorEvent built(event);
    // Once toByteArray(true) has built a compressed form, presetCompressedArgs returns false and
    // the built bytes are kept.
    const QByteArray compressed = built.toByteArray(true);
    EXPECT_FALSE(built.presetCompressedArgs(strongest));
    EXPECT_EQ(built.toByteArray(true), compressed);
    ArgList frame;
    frame.appendByteArray(QByteArray(100000, 'a'));
    AnyTypeMessage audio(NetworkMessageType::AudioFrameEvent, frame);
    // A type sent plain refuses any preset and keeps its plain bytes.
    EXPECT_FALSE(audio.presetCompressedArgs(qCompress(frame.toByteArray())));
    EXPECT_EQ(audio.toByteArray(true), QByteArray::fromHex("A200") + frame.toByteArray());
}

TEST(NetworkMessageByteForm, BothFormsReadBackToEqualMessages)
{
    QList<std::shared_ptr<NetworkMessage>> messages = network_message_samples::filledMessages();
    // Adds a message whose arguments exceed 256 bytes, so the compressed path is read back too.
    messages.append(std::make_shared<ServerErrorEvent>(eventWithArgsSize(5000)));
    for (const auto &message : messages) {
        for (bool allowCompression : {false, true}) {
            LogCapture log;
            // Each message is read from both forms and must come back as the same class with the
            // same arguments and text, logging nothing.
            const std::unique_ptr<NetworkMessage> read = decode(message->toByteArray(allowCompression));
            ASSERT_TRUE(read) << message->toString().toStdString();
            EXPECT_EQ(network_message_samples::className(*read), network_message_samples::className(*message));
            EXPECT_EQ(read->toArgs().toByteArray(), message->toArgs().toByteArray());
            EXPECT_EQ(read->toString(), message->toString());
            EXPECT_TRUE(log.messages().isEmpty());
        }
    }
    // A compressed message is read whatever its size and type.
    const std::unique_ptr<NetworkMessage> small =
        decode(compressedLogoutRequest(MessageArgsCompression::compress(LogoutRequest(9).toArgs().toByteArray())));
    // A LogoutRequest of a few bytes, compressed by hand, is still read: reading does not require
    // the 256-byte threshold.
    ASSERT_TRUE(small);
    EXPECT_EQ(dynamic_cast<LogoutRequest &>(*small).requestId(), 9);
}

TEST(NetworkMessageByteForm, Accepted)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"event without arguments", QByteArray::fromHex("4500"), QStringLiteral("DataSyncRequiredEvent[]")},
        {"event ignoring its arguments", QByteArray::fromHex("45000607000000"), QStringLiteral("DataSyncRequiredEvent[]")},
        {"request", QByteArray::fromHex("9F000607000000"), QStringLiteral("LogoutRequest[requestId()=7]")},
        {"trailing argument ignored", QByteArray::fromHex("9F0006070000000201"), QStringLiteral("LogoutRequest[requestId()=7]")},
        {"damaged error reads as success", QByteArray::fromHex("A00006070000001801000000FF"),
         QStringLiteral("LogoutResponse[m_requestId=7, m_error=ResponseError[m_errorCode.name()=NoError, m_errorText=]]")},
    };
    // Arguments past those a class reads are ignored, and an event taking none reads whatever list
    // follows.
    for (const auto &c : cases) {
        const std::unique_ptr<NetworkMessage> read = decode(c.bytes);
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(read->toString(), c.text) << c.name;
    }
}

TEST(NetworkMessageByteForm, Refused)
{
    // A valid block for a LogoutRequest whose count is raised one past kMaxUncompressedSize, so
    // only the declared size is wrong.
    QByteArray declaresTooMuch = MessageArgsCompression::compress(LogoutRequest(1).toArgs().toByteArray());
    qToBigEndian<quint32>(MessageArgsCompression::kMaxUncompressedSize + 1, declaresTooMuch.data());
    constexpr int kAbove = type_list_facts::kFirstIdAboveTheTable;
    QByteArray aboveTheTable(2, '\0');
    // The type word is little-endian, so the first id above the type list is written that way.
    qToLittleEndian<qint16>(qint16(kAbove), aboveTheTable.data());
    const struct
    {
        const char *name;
        QByteArray bytes;
        QStringList logs;
    } cases[] = {
        {"empty", QByteArray(), {"Cannot read quint16 from serializedNetworkMessage"}},
        {"one byte", QByteArray::fromHex("01"), {"Cannot read quint16 from serializedNetworkMessage"}},
        {"mark alone", QByteArray::fromHex("007F"), {"Cannot read quint16 from serializedNetworkMessage"}},
        {"mark and one byte", QByteArray::fromHex("007F9F"), {"Cannot read quint16 from serializedNetworkMessage"}},
        {"Unknown", QByteArray::fromHex("0000"), {"Unexpected typeValue= 0"}},
        {"unregistered", QByteArray::fromHex("0500"), {"Unexpected value: 5", "Unexpected typeValue= 5"}},
        {"above the table", aboveTheTable,
         {QStringLiteral("Unexpected value: %1").arg(kAbove), QStringLiteral("Unexpected typeValue= %1").arg(kAbove)}},
        {"highest word", QByteArray::fromHex("FFFF"), {"Unexpected value: 65535", "Unexpected typeValue= 65535"}},
        {"mark twice", QByteArray::fromHex("007F007F0000000000"), {"NetworkMessageWithCompressedArgsDataMark is unexpected"}},
        {"body no ArgList", QByteArray::fromHex("9F0006070000"), {"Cannot create args"}},
        {"missing argument", QByteArray::fromHex("9F00"), {"Wrong args:", "Cannot create LogoutRequest from QByteArray"}},
        {"argument of another type", QByteArray::fromHex("9F000201"), {"Wrong args:", "Cannot create LogoutRequest from QByteArray"}},
        {"event without its text", QByteArray::fromHex("4600"), {"Wrong args:", "Cannot create ServerErrorEvent from QByteArray"}},
        {"class not built yet", QByteArray::fromHex("7C01" "0601000000"), {"Cannot create VideoFrameEvent from QByteArray"}},
        {"damaged compressed body reads as empty",
         compressedLogoutRequest(QByteArray::fromHex("00000005DEADBEEF")),
         {"Cannot uncompress message args", "Wrong args: \"ArgList[]\"", "Cannot create LogoutRequest from QByteArray"}},
        {"compressed body declaring more than the limit", compressedLogoutRequest(declaresTooMuch),
         {"exceeds", "Wrong args:", "Cannot create LogoutRequest from QByteArray"}},
    };
    // Each case must decode to nothing and leave every listed text in the log, including the chain
    // where a damaged compressed body reads as an empty ArgList that the class then refuses.
    for (const auto &c : cases) {
        LogCapture log;
        EXPECT_FALSE(decode(c.bytes)) << c.name;
        for (const QString &text : c.logs)
            EXPECT_TRUE(log.contains(text)) << c.name << ": " << text.toStdString() << " in "
                                            << log.messages().join(QLatin1Char('\n')).toStdString();
    }
}

// A client's message inflating to more than its budget is refused before the
// budget is inflated; one within the budget reports what it weighs.
TEST(NetworkMessageByteForm, ArgumentBudgetOfAClient)
{
    // 64 KiB, the argument budget of four of the five cases below.
    constexpr qsizetype kBudget = 64 * 1024;
    ArgList hugeText;
    hugeText.appendInt32(1);
    hugeText.appendString(QString(12 * 1024 * 1024, QLatin1Char('x')));
    const QByteArray hugeTextArgs = hugeText.toByteArray();
    // A compressed request whose second argument is a 12 MiB string: some KiB on the wire.
    const QByteArray compressedHuge = compressedLogoutRequest(MessageArgsCompression::compress(hugeTextArgs));
    // A single repeated character compresses to under 100 KiB, so only the declared count reveals
    // the 12 MiB string.
    ASSERT_LT(compressedHuge.size(), 100 * 1024);
    const QByteArray plainLogout = LogoutRequest(7).toByteArray(false);
    // The type word plus one byte more than the budget of plain arguments.
    const QByteArray plainTooLong = QByteArray::fromHex("9F00") + hugeTextArgs.left(kBudget + 1);

    // Arguments over the budget are not read: the request stays, unreadable,
    // so that its sender can be answered.
    const struct
    {
        const char *name;
        QByteArray bytes;
        qsizetype maxArgsSize;
        bool read;
        QString log;
        qsizetype argsSize;
    } cases[] = {
        {"plain within the budget", plainLogout, kBudget, true, QString(), plainLogout.size() - 2},
        {"plain over the budget", plainTooLong, kBudget, false, "exceed", 0},
        {"compressed over the budget", compressedHuge, kBudget, false, "exceeds", 0},
        {"compressed over the largest budget", compressedHuge, 8 * 1024 * 1024, false, "exceeds", 0},
        {"compressed within the budget", compressedLogoutRequest(MessageArgsCompression::compress(LogoutRequest(7).toArgs().toByteArray())),
         kBudget, true, QString(), plainLogout.size() - 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        qsizetype argsSize = -1;
        // argsSize reports the uncompressed argument bytes: 5 for LogoutRequest(7), its 7-byte
        // plain form less the 2-byte type word, whether sent plain or compressed. Over the budget
        // the result is still a LogoutRequest, null, with request id 0 and argsSize 0.
        const std::unique_ptr<NetworkMessage> read(NetworkMessage::createFromByteArray(c.bytes, c.maxArgsSize, &argsSize));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->type(), NetworkMessageType(NetworkMessageType::LogoutRequest));
        EXPECT_EQ(!read->isNull(), c.read);
        EXPECT_EQ(static_cast<const Request &>(*read).requestId(), c.read ? 7 : 0);
        EXPECT_EQ(argsSize, c.argsSize);
        if (!c.log.isEmpty()) {
            EXPECT_TRUE(log.contains(c.log)) << log.messages().join(QLatin1Char('\n')).toStdString();
        }
    }
}

// From a client, a request whose arguments do not read is kept as the null
// request of its class with its request id, so that it can be answered;
// what is no request, or names no class, is still refused.
TEST(NetworkMessageByteForm, UnreadableRequestOfAClientKeepsItsTypeAndId)
{
    // An id of 7 followed by Int64 lists of lengths 2 and 1, which the class refuses while the id
    // still reads, so 7 is kept.
    ArgList listsOfTwoLengths;
    listsOfTwoLengths.appendInt32(7);
    listsOfTwoLengths.appendInt64List({1, 2});
    listsOfTwoLengths.appendInt64List({5});
    ArgList typingWithoutRoom;
    // A lone Int64 for a broadcast, which is no request, so it stays refused.
    typingWithoutRoom.appendInt64(3);
    const struct
    {
        const char *name;
        QByteArray bytes;
        NetworkMessageType type; // Unknown: refused
        qint32 requestId;
    } cases[] = {
        {"lists of two lengths", QByteArray::fromHex("E800") + listsOfTwoLengths.toByteArray(),
         NetworkMessageType::SetTextMessagesReadTimestampsRequest, 7},
        {"id of another type", QByteArray::fromHex("9F000201"), NetworkMessageType::LogoutRequest, 0},
        {"body no ArgList", QByteArray::fromHex("9F0006070000"), NetworkMessageType::LogoutRequest, 0},
        {"damaged compressed body", compressedLogoutRequest(QByteArray::fromHex("00000005DEADBEEF")),
         NetworkMessageType::LogoutRequest, 0},
        {"event without its text", QByteArray::fromHex("4600"), NetworkMessageType::Unknown, 0},
        {"broadcast without its room", QByteArray::fromHex("3400") + typingWithoutRoom.toByteArray(),
         NetworkMessageType::Unknown, 0},
        {"unregistered", QByteArray::fromHex("0500"), NetworkMessageType::Unknown, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Passing a budget selects the client reading; decode, without one, must refuse every
        // case.
        const std::unique_ptr<NetworkMessage> read(NetworkMessage::createFromByteArray(c.bytes, 64 * 1024));
        EXPECT_FALSE(decode(c.bytes)) << "the plain reading refuses it";
        // Unknown in a row means even the client reading returns no message.
        if (c.type == NetworkMessageType::Unknown) {
            EXPECT_FALSE(read);
            continue;
        }
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->isNull());
        ASSERT_TRUE(read->isRequest());
        EXPECT_EQ(read->type(), c.type);
        // The id survives only when it reads as the first argument; a body that does not read at
        // all, or whose first argument is of another type, gives 0.
        EXPECT_EQ(static_cast<const Request &>(*read).requestId(), c.requestId);
    }

    // Every request class, given no arguments at all, and its copy.
    int requests = 0;
    for (const NetworkMessageType type : NetworkMessageType::allValues().values()) {
        if (!type.name().endsWith(QStringLiteral("Request")))
            continue;
        SCOPED_TRACE(type.name().toStdString());
        QByteArray bytes(2, '\0');
        // A request class given only its type word and no arguments.
        qToLittleEndian<quint16>(quint16(type.toInt()), bytes.data());
        const std::unique_ptr<NetworkMessage> read(NetworkMessage::createFromByteArray(bytes, 64 * 1024));
        // No message means the type's class is not built; such types are skipped and not counted.
        if (!read)
            continue; // its class is not built
        ++requests;
        // Null exactly when the plain reading refuses it (a few read from nothing).
        EXPECT_EQ(read->isNull(), !decode(bytes));
        EXPECT_TRUE(read->isRequest());
        EXPECT_EQ(read->type(), type);
        const std::unique_ptr<NetworkMessage> copy(read->clone());
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->isNull(), read->isNull());
    }
    // More than 100 built request classes must have been met, so the loop cannot pass by skipping
    // everything.
    EXPECT_GT(requests, 100);
}

// Arguments a class refuses are logged with their text, which stays a few
// KiB however large the value inside them.
TEST(NetworkMessageByteForm, RefusedArgumentsAreLoggedInAFewKiB)
{
    ArgList args;
    args.appendString(QString(12 * 1024 * 1024, QLatin1Char('x')));
    // A compressed LogoutRequest whose only argument is a 12 MiB string, which LogoutRequest
    // refuses.
    const QByteArray bytes = compressedLogoutRequest(MessageArgsCompression::compress(args.toByteArray()));
    LogCapture log;
    EXPECT_FALSE(decode(bytes));
    ASSERT_TRUE(log.contains("Wrong args:"));
    // Every log line stays under 8 KiB while the refused list's size is still reported; 12582912
    // is 12 × 1024 × 1024.
    for (const QString &message : log.messages())
        EXPECT_LT(message.size(), 8 * 1024) << message.left(100).toStdString();
    EXPECT_TRUE(log.contains("(12582912 bytes)"));
}

} // namespace client_server_protocol::network_message_byte_form_test
