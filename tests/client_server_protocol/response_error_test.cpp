/*
 * Tests how ResponseError and ResponseErrorCode are written as bytes, read back and printed. Known
 * codes and texts survive a toByteArray/fromByteArray round trip without any log. Malformed bytes
 * and unknown codes fall back to a fixed value and leave a critical message, which LogCapture
 * collects for the checks.
 */
#include "client_server_protocol/core/response_error.h"

#include "log_capture.h"
#include "protocol_test_printers.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"

#include <gtest/gtest.h>

namespace client_server_protocol::response_error_test {

TEST(ResponseError, ByteForm)
{
    // Pins the exact serialized form of a CommonError with text, so any change to how the code and
    // the text are laid out fails here.
    EXPECT_EQ(ResponseError(QStringLiteral("abc")).toByteArray(), QByteArray::fromHex("02011A03000000616263"));
    EXPECT_EQ(ResponseError(QStringLiteral("abc")).errorCode(), ResponseErrorCode::CommonError);
    // NoError is written as nothing, whatever its text.
    EXPECT_TRUE(ResponseError().toByteArray().isEmpty());
    // An explicit NoError drops its text as well, so a text given together with NoError is lost on
    // the wire.
    EXPECT_TRUE(ResponseError(ResponseErrorCode::NoError, QStringLiteral("ignored")).toByteArray().isEmpty());
}

TEST(ResponseError, ReadsBack)
{
    // Covers a CommonError from the one-argument constructor, an empty text, and non-ASCII text.
    for (const ResponseError &error : {ResponseError(QStringLiteral("abc")),
                                       ResponseError(ResponseErrorCode::ClientError, QString()),
                                       ResponseError(ResponseErrorCode::ServerError, QStringLiteral("Ünïcode ✓"))}) {
        LogCapture log;
        // The streamed toString shows which of the three cases failed.
        EXPECT_EQ(ResponseError::fromByteArray(error.toByteArray()), error) << error.toString().toStdString();
        EXPECT_TRUE(log.messages().isEmpty());
    }
    LogCapture log;
    // Empty bytes are how NoError is written, and they read back as the default error with no log,
    // so the round trip also holds for success.
    EXPECT_EQ(ResponseError::fromByteArray(QByteArray()), ResponseError());
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST(ResponseError, DamagedBytesReadAsNoError)
{
    // Each ArgList below breaks a different rule of the reader: a code with no text, the text
    // ahead of the code, and a code stored as Int32 rather than Int8.
    ArgList onlyCode;
    onlyCode.appendInt8(1);
    ArgList swapped;
    swapped.appendString(QStringLiteral("x"));
    swapped.appendInt8(1);
    ArgList codeAsInt32;
    codeAsInt32.appendInt32(1);
    codeAsInt32.appendString(QStringLiteral("x"));
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *log;
    } cases[] = {
        {"no ArgList", QByteArray::fromHex("1A05000000"), "Invalid serializedResponseError"},
        {"unknown tag", QByteArray::fromHex("FF"), "Invalid serializedResponseError"},
        {"only a code", onlyCode.toByteArray(), "Wrong args; it="},
        {"text before code", swapped.toByteArray(), "Wrong args; it="},
        {"code of another type", codeAsInt32.toByteArray(), "Wrong args; it="},
    };
    // Every damaged form reads as ResponseError(), that is NoError, and logs critically. Bytes
    // that are not an ArgList log "Invalid serializedResponseError", and an ArgList of the wrong
    // shape logs "Wrong args; it=".
    for (const auto &c : cases) {
        LogCapture log;
        EXPECT_EQ(ResponseError::fromByteArray(c.bytes), ResponseError()) << c.name;
        EXPECT_TRUE(log.contains(QtCriticalMsg, QString::fromLatin1(c.log))) << c.name;
    }
}

TEST(ResponseError, UnknownCodeIsNeverSuccess)
{
    ArgList args;
    // Code 7 lies outside 0 to 3, so it reads as CommonError with its text kept and the message
    // still reads as a failure. The third String element is not read.
    args.appendInt8(7);
    args.appendString(QStringLiteral("x"));
    args.appendString(QStringLiteral("ignored"));
    LogCapture log;
    EXPECT_EQ(ResponseError::fromByteArray(args.toByteArray()),
              ResponseError(ResponseErrorCode::CommonError, QStringLiteral("x")));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected value:")));
}

TEST(ResponseErrorCode, FromIntAndName)
{
    const struct
    {
        int value;
        ResponseErrorCode code;
        const char *name;
    } known[] = {
        {0, ResponseErrorCode::NoError, "NoError"},
        {1, ResponseErrorCode::CommonError, "CommonError"},
        {2, ResponseErrorCode::ClientError, "ClientError"},
        {3, ResponseErrorCode::ServerError, "ServerError"},
    };
    for (const auto &k : known) {
        LogCapture log;
        EXPECT_EQ(ResponseErrorCode::fromInt(k.value), k.code);
        EXPECT_EQ(k.code.name(), QString::fromLatin1(k.name));
        EXPECT_TRUE(log.messages().isEmpty());
    }
    // Values outside 0 to 3 on either side, including 128, which is beyond the Int8 range, map to
    // CommonError and log.
    for (int value : {-1, 4, 9, 128}) {
        LogCapture log;
        EXPECT_EQ(ResponseErrorCode::fromInt(value), ResponseErrorCode::CommonError) << value;
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected value:"))) << value;
    }
    LogCapture log;
    // Building from a qint8 keeps 9 as it is, without the fromInt fallback, so name() prints the
    // number and logs "Unexpected m_value:".
    EXPECT_EQ(ResponseErrorCode(qint8(9)).name(), QStringLiteral("9"));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected m_value:")));
}

TEST(ResponseError, Text)
{
    // Other tests build their expected texts on this toString format.
    EXPECT_EQ(ResponseError(QStringLiteral("abc")).toString(),
              QStringLiteral("ResponseError[m_errorCode.name()=CommonError, m_errorText=abc]"));
}

} // namespace client_server_protocol::response_error_test
