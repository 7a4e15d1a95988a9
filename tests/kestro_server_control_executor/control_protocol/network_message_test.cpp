/*
 * Tests the control protocol's message layer on its own, with no socket: the numbering of message
 * types, the exact byte form of one message, and a round trip of every message class through
 * createFromByteArray. It also covers how malformed byte strings are refused, how extra arguments
 * are tolerated, that a command's hash stays out of the log, and the request id counter. Raw input
 * is built with hex for fixed byte strings and typed for a type number followed by an ArgList.
 * LogCapture records what parsing logs, so each case can require silence or an exact sequence of
 * critical lines.
 */
#include "kestro_server_control_executor/control_protocol/create_or_update_admin_account_command.h"
#include "kestro_server_control_executor/control_protocol/ping_request.h"
#include "kestro_server_control_executor/control_protocol/ping_response.h"
#include "kestro_server_control_executor/control_protocol/server_error_event.h"
#include "kestro_server_control_executor/control_protocol/server_initial_info_request.h"
#include "kestro_server_control_executor/control_protocol/server_initial_info_response.h"

#include "closed_set_check.h"
#include "log_capture.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>

namespace {

namespace protocol = kestro_server_control_protocol;

// Bytes written as hexadecimal pairs, blanks ignored.
QByteArray hex(const char *text)
{
    // Blanks only group the pairs for reading; for example "0C00 06" becomes the three bytes 0C,
    // 00, 06.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Puts the type in front of the argument bytes as two bytes, low byte first. Type 12 gives 0C 00,
// and -1 gives FF FF because each half is masked to 0xFF after the shift.
QByteArray typed(qint16 type, const ArgList &args)
{
    QByteArray bytes(2, '\0');
    bytes[0] = char(type & 0xFF);
    bytes[1] = char((type >> 8) & 0xFF);
    return bytes + args.toByteArray();
}

// Pins each number to its name, so renumbering a type breaks this test. The values 2, 9, 15, -1
// and 32767 are passed as numbers outside the set: the gaps around the listed ones, one past the
// end, a negative and the largest qint16.
TEST(ControlNetworkMessageTypeTest, NumbersAndNames)
{
    checkClosedSet(closedSetCase<protocol::NetworkMessageType, qint16>(
        "kestro_server_control_protocol::NetworkMessageType",
        {{0, "Unknown"},
         {1, "ServerErrorEvent"},
         {10, "PingRequest"},
         {11, "PingResponse"},
         {12, "ServerInitialInfoRequest"},
         {13, "ServerInitialInfoResponse"},
         {14, "CreateOrUpdateAdminAccountCommand"}},
        {2, 9, 15, -1, 32767}, 0, "Unexpected value:", "Unexpected m_value:"));
}

TEST(ControlNetworkMessageTest, ServerInitialInfoRequestBytes)
{
    // The first two bytes are type 12 as 0C 00, the layout typed also builds; the value 5 appears
    // at the end as 05 00 00 00.
    EXPECT_EQ(protocol::ServerInitialInfoRequest(5).toByteArray(), hex("0C00 06 05000000"));
}

// Every message class: its byte form read back gives the same class, fields
// and text, with no log line; the null form of the class has the right type
// and prints as null.
struct RoundTripCase
{
    const char *name;
    // Builds the filled message anew on each call from the arguments captured in the case.
    std::function<std::unique_ptr<protocol::NetworkMessage>()> make;
    // Builds the default-constructed message, which must report itself as null.
    std::function<std::unique_ptr<protocol::NetworkMessage>()> makeNull;
    const char *text;
    const char *nullText;
};

// Lets a failing case print its name; the function members cannot be printed.
void PrintTo(const RoundTripCase &c, std::ostream *os)
{
    *os << c.name;
}

// The arguments are captured by value, so the case still holds them after this helper returns.
template<typename Message, typename... Args>
RoundTripCase roundTripCase(const char *name, const char *text, const char *nullText, Args... args)
{
    return RoundTripCase{name, [=] { return std::make_unique<Message>(args...); },
                         [] { return std::make_unique<Message>(); }, text, nullText};
}

class ControlMessageRoundTripTest : public testing::TestWithParam<RoundTripCase>
{
};

TEST_P(ControlMessageRoundTripTest, BytesReadBackTheSame)
{
    const RoundTripCase &c = GetParam();
    const std::unique_ptr<protocol::NetworkMessage> message = c.make();
    // A filled message must not be null, or the later comparison with the null form would prove
    // nothing.
    ASSERT_FALSE(message->isNull());
    EXPECT_EQ(message->toString(), QString::fromUtf8(c.text));

    // Capture starts after the message is built, so only lines logged while parsing are counted.
    LogCapture log;
    const std::unique_ptr<protocol::NetworkMessage> read =
        protocol::NetworkMessage::createFromByteArray(message->toByteArray());
    ASSERT_TRUE(read);
    EXPECT_TRUE(log.entries().isEmpty()) << log.messages().join(QLatin1Char('\n')).toStdString();
    // Compares the dynamic classes, so parsing into the wrong subclass with the same type number
    // fails here.
    EXPECT_EQ(typeid(*read), typeid(*message));
    EXPECT_EQ(read->type(), message->type());
    EXPECT_FALSE(read->isNull());
    // The argument bytes also cover fields the text leaves out: the PingRequest case passes 4242
    // as a third argument, which its text does not show.
    EXPECT_EQ(read->toArgs().toByteArray(), message->toArgs().toByteArray());
    EXPECT_EQ(read->toString(), message->toString());

    const std::unique_ptr<protocol::NetworkMessage> null = c.makeNull();
    EXPECT_TRUE(null->isNull());
    EXPECT_EQ(null->type(), message->type());
    EXPECT_EQ(null->toString(), QString::fromUtf8(c.nullText));
}

// The values are chosen to probe the edges: text beyond ASCII, an empty string, INT32_MIN and
// INT32_MAX as request ids, -1 as a timestamp and 65535, the largest quint16, as a port.
INSTANTIATE_TEST_SUITE_P(
    EveryType, ControlMessageRoundTripTest,
    testing::Values(
        roundTripCase<protocol::ServerErrorEvent>("ServerErrorEvent", "ServerErrorEvent[m_explanation=Licence ends ⌛]",
                                                  "ServerErrorEvent[Null]", QStringLiteral("Licence ends ⌛")),
        roundTripCase<protocol::ServerErrorEvent>("ServerErrorEventEmpty", "ServerErrorEvent[m_explanation=]",
                                                  "ServerErrorEvent[Null]", QString()),
        roundTripCase<protocol::PingRequest>("PingRequest",
                                             "PingRequest[m_requestId=3, m_clientTimestampUtcMillis=1765540000123]",
                                             "PingRequest[Null]", qint32(3), qint64(1765540000123), qint64(4242)),
        roundTripCase<protocol::PingResponse>("PingResponse",
                                              "PingResponse[m_requestId=-2147483648, m_clientTimestampUtcMillis=-1]",
                                              "PingResponse[Null]", qint32(INT32_MIN), qint64(-1)),
        roundTripCase<protocol::ServerInitialInfoRequest>("ServerInitialInfoRequest",
                                                          "ServerInitialInfoRequest[m_requestId=2147483647]",
                                                          "ServerInitialInfoRequest[Null]", qint32(INT32_MAX)),
        roundTripCase<protocol::ServerInitialInfoResponse>(
            "ServerInitialInfoResponse",
            "ServerInitialInfoResponse[isNull()=false, requestId()=7, m_processId=4242, "
            "m_workingDirectory=/srv/kestro, m_host=127.0.0.1, m_port=65535]",
            "ServerInitialInfoResponse[isNull()=true, requestId()=0, m_processId=0, m_workingDirectory=, m_host=, "
            "m_port=0]",
            qint32(7), qint64(4242), QStringLiteral("/srv/kestro"), QStringLiteral("127.0.0.1"), quint16(65535)),
        roundTripCase<protocol::CreateOrUpdateAdminAccountCommand>(
            "CreateOrUpdateAdminAccountCommand",
            "CreateOrUpdateAdminAccountCommand[isNull()=false, m_userName=admin, "
            "m_passwordHash=5bc321d213e91c51bdc9f308e3206873acf1293f, m_lastModifiedUtcMillis=1765540000000]",
            "CreateOrUpdateAdminAccountCommand[isNull()=true, m_userName=, m_passwordHash=, "
            "m_lastModifiedUtcMillis=0]",
            QStringLiteral("admin"), QStringLiteral("5bc321d213e91c51bdc9f308e3206873acf1293f"),
            qint64(1765540000000))),
    [](const testing::TestParamInfo<RoundTripCase> &info) { return std::string(info.param.name); });

// Bytes that are no message: nothing is made and exactly these critical lines
// are logged, in this order (each expected text is the start of its line).
struct RefusalCase
{
    const char *name;
    QByteArray bytes;
    // Each entry is the start of one expected critical line, in the order the lines must be
    // logged.
    QStringList lines;
};

void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.name;
}

class ControlMessageRefusalTest : public testing::TestWithParam<RefusalCase>
{
};

TEST_P(ControlMessageRefusalTest, YieldsNoMessage)
{
    const RefusalCase &c = GetParam();
    LogCapture log;
    // A null pointer is required; the log entries are checked next.
    EXPECT_FALSE(protocol::NetworkMessage::createFromByteArray(c.bytes));
    const QList<LogCapture::Entry> entries = log.entries();
    // The count is checked first, so a missing or extra line fails before the lines are matched
    // one by one.
    ASSERT_EQ(entries.size(), c.lines.size()) << log.messages().join(QLatin1Char('\n')).toStdString();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries.at(i).type, QtCriticalMsg);
        EXPECT_TRUE(entries.at(i).message.startsWith(c.lines.at(i))) << entries.at(i).message.toStdString();
    }
}

// One int64 argument: given to type 12, whose single argument is not an int64, it makes the
// "ArgumentOfAnotherType" case.
ArgList int64Args(qint64 value)
{
    ArgList args;
    args.appendInt64(value);
    return args;
}

// A command whose hash stands where it belongs but whose time is missing.
ArgList commandArgsWithoutTime()
{
    // Holds the user name and the hash in their places but leaves out the last-modified time.
    ArgList args;
    args.appendString(QStringLiteral("admin"));
    args.appendString(QStringLiteral("5bc321d213e91c51bdc9f308e3206873acf1293f"));
    return args;
}

// Fewer than two bytes are logged as too short and then refused as type 0. Type 2 falls in a
// numbering gap and fails the enum check before the type is refused, while type 0 is only refused
// as a type. Truncated or unknown argument bytes fail while the argument list is read, before any
// class is picked.
INSTANTIATE_TEST_SUITE_P(
    Malformed, ControlMessageRefusalTest,
    testing::Values(
        RefusalCase{"Empty",
                    QByteArray(),
                    {QStringLiteral("serializedNetworkMessage.length() too small: 0. Must be at least 2"),
                     QStringLiteral("Unexpected NetworkMessage::NetworkMessageType: 0")}},
        RefusalCase{"OneByte",
                    hex("0C"),
                    {QStringLiteral("serializedNetworkMessage.length() too small: 1. Must be at least 2"),
                     QStringLiteral("Unexpected NetworkMessage::NetworkMessageType: 0")}},
        RefusalCase{"UnknownType",
                    hex("0200 06 05000000"),
                    {QStringLiteral("Unexpected value: 2"),
                     QStringLiteral("Unexpected NetworkMessage::NetworkMessageType: 2")}},
        RefusalCase{"NegativeType", hex("FFFF"),
                    {QStringLiteral("Unexpected value: -1"),
                     QStringLiteral("Unexpected NetworkMessage::NetworkMessageType: -1")}},
        RefusalCase{"TypeZero", hex("0000 06 05000000"),
                    {QStringLiteral("Unexpected NetworkMessage::NetworkMessageType: 0")}},
        RefusalCase{"ArgumentOfAnotherType",
                    typed(12, int64Args(5)),
                    {QStringLiteral("Wrong args: ArgList["),
                     QStringLiteral("Cannot create ServerInitialInfoRequest from QByteArray")}},
        RefusalCase{"MissingArgument",
                    hex("0D00 06 07000000"),
                    {QStringLiteral("Wrong args:"),
                     QStringLiteral("Cannot create ServerInitialInfoResponse from QByteArray")}},
        RefusalCase{"NoArgumentsAtAll", hex("0100"),
                    {QStringLiteral("Wrong args:"), QStringLiteral("Cannot create ServerErrorEvent from QByteArray")}},
        RefusalCase{"TruncatedArgument", hex("0A00 06 0500"), {QStringLiteral("Cannot create args")}},
        RefusalCase{"UnknownArgumentTag", hex("0B00 FE 00"), {QStringLiteral("Cannot create args")}},
        RefusalCase{"CommandWithoutTime",
                    typed(14, commandArgsWithoutTime()),
                    {QStringLiteral("Wrong args:"),
                     QStringLiteral("Cannot create CreateOrUpdateAdminAccountCommand from QByteArray")}}),
    [](const testing::TestParamInfo<RefusalCase> &info) { return std::string(info.param.name); });

// A PingResponse followed by one more argument it does not know is read without any log line, and
// the surplus string is dropped.
TEST(ControlNetworkMessageTest, ArgumentsBeyondTheClassAreIgnored)
{
    ArgList args;
    args.appendInt32(9);
    args.appendInt64(77);
    args.appendString(QStringLiteral("added by a newer control server"));
    LogCapture log;
    const std::unique_ptr<protocol::NetworkMessage> read = protocol::NetworkMessage::createFromByteArray(typed(11, args));
    ASSERT_TRUE(read);
    EXPECT_TRUE(log.entries().isEmpty());
    EXPECT_EQ(read->toString(), QStringLiteral("PingResponse[m_requestId=9, m_clientTimestampUtcMillis=77]"));
}

// The refusal names the user but must not print the password hash it was given.
TEST(ControlNetworkMessageTest, MalformedCommandKeepsItsHashOutOfTheLog)
{
    LogCapture log;
    EXPECT_FALSE(protocol::NetworkMessage::createFromByteArray(typed(14, commandArgsWithoutTime())));
    EXPECT_TRUE(log.contains(QStringLiteral("admin")));
    EXPECT_FALSE(log.contains(QStringLiteral("5bc321d213e91c51bdc9f308e3206873acf1293f")));
}

// The counter is shared across the process, so earlier tests may already have used ids; only a
// start of at least 1 and steps of exactly one are required.
TEST(ControlNetworkMessageTest, RequestIdsCountUpByOne)
{
    const qint32 first = protocol::Request::nextRequestId();
    EXPECT_GE(first, 1);
    EXPECT_EQ(protocol::Request::nextRequestId(), first + 1);
    EXPECT_EQ(protocol::Request::nextRequestId(), first + 2);
}

} // namespace
