/*
 * Checks the attachment message classes from several sides. Table rows fed to
 * message_row_check::checkRow test how each class reads its positional argument list, what it
 * prints and what it writes back. Other tests pin exact wire bytes, the defaults of null messages,
 * which requests NetworkMessage::createErrorResponse answers with a typed response, the
 * chunk-error enumeration, and how payloads print and are shared. The helpers build expected byte
 * and text forms from the same ResponseError and sample Attachment, and the last test walks the
 * sample lists through clone, argument lists and both byte forms while LogCapture checks that
 * nothing is logged.
 */
#include "attachment_message_samples.h"
#include "message_row_check.h"
#include "network_message_samples.h"
#include "protocol_test_printers.h"

#include "client_server_protocol/impl/attachment_serializer.h"

#include <gtest/gtest.h>

#include <memory>

namespace client_server_protocol::attachment_messages_test {

using message_row_check::argsOf;
using message_row_check::readerOf;
using message_row_check::Row;

// Printed form of a default ResponseError; rows expect it where an error element is skipped or
// fails to parse, showing that the field stayed at its default.
const QString kNoError = QStringLiteral("ResponseError[m_errorCode.name()=NoError, m_errorText=]");

// A non-default error in byte form; because it differs from kNoError, a row whose output still
// shows kNoError proves the element was not taken in.
QByteArray errorBytes()
{
    return ResponseError(ResponseErrorCode::ClientError, QStringLiteral("denied")).toByteArray();
}

// Text form of the same error as errorBytes; both must be built from identical arguments, or the
// rows that read one and expect the other break.
QString errorText()
{
    return ResponseError(ResponseErrorCode::ClientError, QStringLiteral("denied")).toString();
}

// The sample record serialised the way the messages carry it, paired with attachmentText for rows
// that expect the record to read back.
QByteArray attachmentBytes()
{
    return AttachmentSerializer::toByteArray(attachment_message_samples::sampleAttachment());
}

// Text form of the same record, for rows whose expected output embeds it.
QString attachmentText()
{
    return attachment_message_samples::sampleAttachment().toString();
}

// Takes ownership of the raw pointer createFromByteArray returns, so each decoded message is
// freed; a null result stays null for ASSERT_TRUE to catch.
std::unique_ptr<NetworkMessage> decode(const QByteArray &bytes)
{
    return std::unique_ptr<NetworkMessage>(NetworkMessage::createFromByteArray(bytes));
}

TEST(AttachmentMessages, ReadingRules)
{
    // Fixed bytes that the rows below expect AttachmentSerializer to refuse, which makes the
    // enclosing message null.
    const QByteArray notAnAttachment = QByteArray::fromHex("0801000000");
    // Each row names the case and gives the reader, the input arguments, whether the message must
    // come out null and its expected text; optional later fields give an expected log message and
    // the argument list expected back.
    const Row rows[] = {
        // CreateAttachmentRequest: five by position.
        {"create with one more", readerOf<CreateAttachmentRequest>(), argsOf([](ArgList *a) {
             // Input order is request id, room id 4, text message id 9, name and size, while the
             // text prints the text message id first; the trailing Bool is a sixth element that is
             // ignored.
             a->appendInt32(5); a->appendInt64(4); a->appendInt64(9); a->appendString(QStringLiteral("a.txt"));
             a->appendInt64(10); a->appendBool(true);
         }),
         false,
         QStringLiteral("CreateAttachmentRequest[requestId()=5, m_textMessageId=9, m_roomId=4, m_fileName=a.txt, "
                        "m_fileSize=10]"),
         nullptr, argsOf([](ArgList *a) {
             // The expected list drops the extra Bool, so only the five known elements are
             // written.
             a->appendInt32(5); a->appendInt64(4); a->appendInt64(9); a->appendString(QStringLiteral("a.txt"));
             a->appendInt64(10);
         })},
        {"create whose size is an Int32", readerOf<CreateAttachmentRequest>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(4); a->appendInt64(9); a->appendString(QStringLiteral("a.txt"));
             // The count is right but the size is an Int32, so the message is null: the type at
             // each position is checked, not just the number of elements.
             a->appendInt32(10);
         }),
         true, QStringLiteral("CreateAttachmentRequest[Null]"), "Wrong args:"},
        {"create without a size", readerOf<CreateAttachmentRequest>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(4); a->appendInt64(9); a->appendString(QStringLiteral("a.txt"));
         }),
         true, QStringLiteral("CreateAttachmentRequest[Null]"), "Wrong args:"},
        // CreateAttachmentResponse: the error element must be there but is never read.
        {"created with an error that is not read", readerOf<CreateAttachmentResponse>(), argsOf([](ArgList *a) {
             // The ClientError bytes sit in the error place, yet the text shows kNoError.
             a->appendInt32(5); a->appendByteArray(errorBytes()); a->appendByteArray(attachmentBytes());
         }),
         false,
         QStringLiteral("CreateAttachmentResponse[m_requestId=5, m_error=%1, m_attachment=%2]")
             .arg(kNoError, attachmentText()),
         nullptr, argsOf([](ArgList *a) {
             // Whatever error was read, an empty element is what gets written in its place.
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendByteArray(attachmentBytes());
         })},
        {"created with nothing", readerOf<CreateAttachmentResponse>(), argsOf([](ArgList *a) {
             // An empty record element reads as a null Attachment without making the message null.
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendByteArray(QByteArray());
         }),
         false,
         QStringLiteral("CreateAttachmentResponse[m_requestId=5, m_error=%1, m_attachment=Attachment[Null]]")
             .arg(kNoError)},
        {"created with bytes that are no record", readerOf<CreateAttachmentResponse>(), argsOf([&](ArgList *a) {
             // Record bytes that do not parse make the whole message null, while its null text
             // still prints the record field.
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendByteArray(notAnAttachment);
         }),
         true, QStringLiteral("CreateAttachmentResponse[Null, m_attachment=Attachment[Null]]"), "Wrong args:"},
        {"created whose error place is a String", readerOf<CreateAttachmentResponse>(), argsOf([](ArgList *a) {
             // The unread error place must still hold a byte array; a String there fails the
             // message.
             a->appendInt32(5); a->appendString(QString()); a->appendByteArray(attachmentBytes());
         }),
         true, QStringLiteral("CreateAttachmentResponse[Null, m_attachment=Attachment[Null]]"), "Wrong args:"},
        // Rename, delete and move print no request id.
        {"rename", readerOf<RenameAttachmentRequest>(), argsOf([](ArgList *a) {
             // Request id 5 is read here but not printed by this class.
             a->appendInt32(5); a->appendInt64(41); a->appendString(QStringLiteral("b.txt"));
         }),
         false, QStringLiteral("RenameAttachmentRequest[m_attachmentId=41, m_attachmentFileName=b.txt]")},
        {"rename without a name", readerOf<RenameAttachmentRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(41); }), true,
         QStringLiteral("RenameAttachmentRequest[Null]"), "Wrong args:"},
        {"delete with one more", readerOf<DeleteAttachmentRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(41); a->appendInt64(1); }), false,
         QStringLiteral("DeleteAttachmentRequest[m_attachmentId=41]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(41); })},
        {"delete whose id is an Int32", readerOf<DeleteAttachmentRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt32(41); }), true,
         QStringLiteral("DeleteAttachmentRequest[Null]"), "Wrong args:"},
        {"move", readerOf<MoveAttachmentToAnotherTextMessageRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(41); a->appendInt64(8); }), false,
         QStringLiteral("MoveAttachmentToAnotherTextMessageRequest[m_attachmentIdToBeMoved=41, "
                        "m_textMessageIdToMoveInto=8]")},
        {"move without its target", readerOf<MoveAttachmentToAnotherTextMessageRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(41); }), true,
         QStringLiteral("MoveAttachmentToAnotherTextMessageRequest[Null]"), "Wrong args:"},
        // UpdateAttachmentStateRequest: an unknown state is no failure.
        {"state 3", readerOf<UpdateAttachmentStateRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(41); a->appendInt8(3); }), false,
         QStringLiteral("UpdateAttachmentStateRequest[requestId()=5, m_attachmentId=41, "
                        "m_attachmentState.name()=Initial]"),
         "Unexpected intValue: 3", argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(41); a->appendInt8(1); }),
         "Wrong args:"},
        {"state as an Int32", readerOf<UpdateAttachmentStateRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(41); a->appendInt32(8); }), true,
         QStringLiteral("UpdateAttachmentStateRequest[Null]"), "Wrong args:"},
        // SetAttachmentFileChecksumRequest: "isNull()" always, the checksum in hex, any length.
        {"checksum of three bytes", readerOf<SetAttachmentFileChecksumRequest>(), argsOf([](ArgList *a) {
             // Three bytes are accepted and printed as hex; the checksum length is not checked on
             // reading.
             a->appendInt32(5); a->appendInt64(41); a->appendByteArray(QByteArray::fromHex("00ab10"));
         }),
         false,
         QStringLiteral("SetAttachmentFileChecksumRequest[isNull()=false, requestId()=5, m_attachmentId=41, "
                        "m_attachmentFileChecksum=00ab10]")},
        {"checksum as a String", readerOf<SetAttachmentFileChecksumRequest>(), argsOf([](ArgList *a) {
             // A String in the checksum place makes the message null, and its text then shows the
             // request id and attachment id at zero with an empty checksum.
             a->appendInt32(5); a->appendInt64(41); a->appendString(QStringLiteral("00ab10"));
         }),
         true,
         QStringLiteral("SetAttachmentFileChecksumRequest[isNull()=true, requestId()=0, m_attachmentId=0, "
                        "m_attachmentFileChecksum=]"),
         "Wrong args:"},
        // The responses with request id and error keep the error read.
        {"rename response with an error", readerOf<RenameAttachmentResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(errorBytes()); }), false,
         QStringLiteral("RenameAttachmentResponse[m_requestId=5, m_error=%1]").arg(errorText())},
        {"state response with damaged error bytes", readerOf<UpdateAttachmentStateResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray("\x02"); }), false,
         QStringLiteral("UpdateAttachmentStateResponse[m_requestId=5, m_error=%1]").arg(kNoError),
         "Invalid serializedResponseError",
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); })},
        {"move response of one", readerOf<MoveAttachmentToAnotherTextMessageResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); }), true,
         QStringLiteral("MoveAttachmentToAnotherTextMessageResponse[Null]"), "Wrong args:"},
        // The record events.
        {"created event", readerOf<AttachmentCreatedEvent>(),
         argsOf([](ArgList *a) { a->appendByteArray(attachmentBytes()); }), false,
         QStringLiteral("AttachmentCreatedEvent[m_attachment=%1]").arg(attachmentText())},
        {"created event with nothing", readerOf<AttachmentCreatedEvent>(),
         argsOf([](ArgList *a) { a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("AttachmentCreatedEvent[m_attachment=Attachment[Null]]")},
        {"updated event with nothing and one more", readerOf<AttachmentUpdatedEvent>(),
         argsOf([](ArgList *a) { a->appendByteArray(QByteArray()); a->appendInt64(3); }), false,
         QStringLiteral("AttachmentUpdatedEvent[m_attachment=Attachment[Null]]"), nullptr,
         argsOf([](ArgList *a) { a->appendByteArray(QByteArray()); })},
        {"updated event with bytes that are no record", readerOf<AttachmentUpdatedEvent>(),
         argsOf([&](ArgList *a) { a->appendByteArray(notAnAttachment); }), true,
         QStringLiteral("AttachmentUpdatedEvent[Null]"), "Wrong args:"},
        {"created event without its element", readerOf<AttachmentCreatedEvent>(), ArgList(), true,
         QStringLiteral("AttachmentCreatedEvent[Null]"), "Wrong args:"},
        {"deleted event", readerOf<AttachmentDeletedEvent>(), argsOf([](ArgList *a) { a->appendInt64(41); }), false,
         QStringLiteral("AttachmentDeletedEvent[m_attachmentId=41]")},
        {"deleted event as an Int32", readerOf<AttachmentDeletedEvent>(),
         argsOf([](ArgList *a) { a->appendInt32(41); }), true, QStringLiteral("AttachmentDeletedEvent[Null]"),
         "Wrong args:"},
    };
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

// Pins the exact bytes of several argument lists, then reads one back to check field order.
TEST(AttachmentMessages, WireBytes)
{
    // The latest text message of room 4: both ids travel as given, the text
    // message id printed first.
    const CreateAttachmentRequest create(0, 4, -1, QStringLiteral("a.txt"), 10);
    // The expected bytes are written as adjacent string literals, which the compiler joins into
    // one hex string.
    EXPECT_EQ(create.toArgs().toByteArray(),
              QByteArray::fromHex("0600000000" "080400000000000000" "08ffffffffffffffff" "1a05000000612e747874"
                                  "080a00000000000000"));
    // Reading the list just written puts -1 and 4 back into the right getters, so write order and
    // read order agree.
    const CreateAttachmentRequest read = CreateAttachmentRequest::fromArgs(create.toArgs());
    EXPECT_EQ(read.textMessageId(), -1);
    EXPECT_EQ(read.roomId(), 4);
    EXPECT_EQ(read.toString(), QStringLiteral("CreateAttachmentRequest[requestId()=0, m_textMessageId=-1, "
                                              "m_roomId=4, m_fileName=a.txt, m_fileSize=10]"));

    // The null record travels as an empty element in the error's place and the record's.
    EXPECT_EQ(CreateAttachmentResponse(7, Attachment()).toArgs().toByteArray(),
              QByteArray::fromHex("0607000000" "1800000000" "1800000000"));
    // The null record alone gives the same five bytes that stand for each empty element in the
    // response above.
    EXPECT_EQ(AttachmentCreatedEvent(Attachment()).toArgs().toByteArray(), QByteArray::fromHex("1800000000"));
    EXPECT_EQ(AttachmentDeletedEvent(41).toArgs().toByteArray(), QByteArray::fromHex("082900000000000000"));
    // Uses a state other than Initial, so the pinned bytes show how a set state is written rather
    // than the default.
    EXPECT_EQ(UpdateAttachmentStateRequest(2, 41, AttachmentState::ReadyForDownloadFromServerToClient)
                  .toArgs()
                  .toByteArray(),
              QByteArray::fromHex("0602000000" "082900000000000000" "020f"));
}

// Default-constructed messages report isNull and print either a bare Null or, for
// SetAttachmentFileChecksumRequest, every field with isNull()=true.
TEST(AttachmentMessages, NullMessages)
{
    const struct
    {
        std::shared_ptr<NetworkMessage> message;
        QString text;
    } cases[] = {
        {std::make_shared<SetAttachmentFileChecksumRequest>(),
         QStringLiteral("SetAttachmentFileChecksumRequest[isNull()=true, requestId()=0, m_attachmentId=0, "
                        "m_attachmentFileChecksum=]")},
        {std::make_shared<UpdateAttachmentStateRequest>(), QStringLiteral("UpdateAttachmentStateRequest[Null]")},
        {std::make_shared<AttachmentDeletedEvent>(), QStringLiteral("AttachmentDeletedEvent[Null]")},
        {std::make_shared<CreateAttachmentRequest>(), QStringLiteral("CreateAttachmentRequest[Null]")},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(c.message->isNull());
        EXPECT_EQ(c.message->toString(), c.text);
    }
    // The getters of null messages still return plain defaults: Initial, zero, a null record and a
    // default error.
    EXPECT_EQ(UpdateAttachmentStateRequest().attachmentState(), AttachmentState::Initial);
    EXPECT_EQ(AttachmentDeletedEvent().attachmentId(), 0);
    EXPECT_TRUE(CreateAttachmentResponse().attachment().isNull());
    EXPECT_EQ(CreateAttachmentResponse().error(), ResponseError());
}

// createErrorResponse answers five request classes with their own response type, carrying the
// request id and the given error, and returns null for the six classes in untyped.
TEST(AttachmentMessages, RefusalsAnswerWithTheTypedResponse)
{
    const ResponseError denied(ResponseErrorCode::ClientError, QStringLiteral("Permission denied"));
    const struct
    {
        // Held through the Request base because createErrorResponse takes a Request.
        std::shared_ptr<Request> request;
        NetworkMessageType responseType;
    } typed[] = {
        {std::make_shared<UpdateAttachmentStateRequest>(8, 41, AttachmentState::Initial),
         NetworkMessageType::UpdateAttachmentStateResponse},
        {std::make_shared<SetAttachmentThumbnailRequest>(8, 41, QByteArray("png")),
         NetworkMessageType::SetAttachmentThumbnailResponse},
        {std::make_shared<RenameAttachmentRequest>(8, 41, QStringLiteral("b")),
         NetworkMessageType::RenameAttachmentResponse},
        {std::make_shared<DeleteAttachmentRequest>(8, 41), NetworkMessageType::DeleteAttachmentResponse},
        {std::make_shared<SetAttachmentFileChecksumRequest>(8, 41, QByteArray(20, '\x01')),
         NetworkMessageType::SetAttachmentFileChecksumResponse},
    };
    for (const auto &c : typed) {
        // A null QSharedPointer converts to false; ASSERT_TRUE then ends the whole test, so later
        // cases go unchecked after the first missing response.
        const QSharedPointer<Response> response = NetworkMessage::createErrorResponse(*c.request, denied);
        ASSERT_TRUE(response) << c.request->toString().toStdString();
        EXPECT_EQ(response->type(), c.responseType);
        // Request id 8 from each request must carry over to its response.
        EXPECT_EQ(response->requestId(), 8);
        EXPECT_EQ(response->error(), denied);
    }
    // These are refused with a ServerErrorEvent instead.
    const std::shared_ptr<Request> untyped[] = {
        std::make_shared<CreateAttachmentRequest>(8, 4, 9, QStringLiteral("a"), 1),
        std::make_shared<MoveAttachmentToAnotherTextMessageRequest>(8, 41, 9),
        std::make_shared<AppendAttachmentChunkRequest>(8, 41, 0, QByteArray("x")),
        std::make_shared<AttachmentChunkRequest>(8, 41, 0, 10),
        std::make_shared<AttachmentFileInfoRequest>(8, 41),
        std::make_shared<AttachmentThumbnailRequest>(8, 41),
    };
    // A null result here means that no typed response exists for that class.
    for (const auto &request : untyped)
        EXPECT_FALSE(NetworkMessage::createErrorResponse(*request, denied)) << request->toString().toStdString();
}

// Same row format as the first ReadingRules test, for the chunk, progress, file info and thumbnail
// messages.
TEST(AttachmentTransferMessages, ReadingRules)
{
    const Row rows[] = {
        // AppendAttachmentChunkRequest: four by position.
        {"chunk", readerOf<AppendAttachmentChunkRequest>(), argsOf([](ArgList *a) {
             // The chunk bytes are printed only as their size.
             a->appendInt32(5); a->appendInt64(41); a->appendInt64(1024); a->appendByteArray("abc");
         }),
         false,
         QStringLiteral("AppendAttachmentChunkRequest[requestId()=5, m_attachmentId=41, m_chunkOffset=1024, "
                        "m_chunkData.size()=3]")},
        {"chunk without its bytes", readerOf<AppendAttachmentChunkRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(41); a->appendInt64(1024); }), true,
         QStringLiteral("AppendAttachmentChunkRequest[Null]"), "Wrong args:"},
        // AppendAttachmentChunkResponse: a placeholder, then an optional outcome.
        {"appended, three elements", readerOf<AppendAttachmentChunkResponse>(), argsOf([](ArgList *a) {
             // Three elements are enough: the missing outcome reads as Ok.
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendInt64(41);
         }),
         false,
         QStringLiteral("AppendAttachmentChunkResponse[m_requestId=5, m_error=%1, m_attachmentId=41, "
                        "m_error.name()=Ok]")
             .arg(kNoError),
         nullptr, argsOf([](ArgList *a) {
             // The outcome is written back as Int8 0, the number that the enumeration test below
             // pairs with Ok.
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendInt64(41); a->appendInt8(0);
         })},
        {"appended with outcome 9 and a placeholder that is not read", readerOf<AppendAttachmentChunkResponse>(),
         argsOf([](ArgList *a) {
             // Outcome 9 is outside the enumeration, so it falls back to Ok and a message is
             // logged, and the ClientError bytes in the placeholder are again not read; the text
             // prints both errors, the base ResponseError and the outcome name.
             a->appendInt32(5); a->appendByteArray(errorBytes()); a->appendInt64(41); a->appendInt8(9);
         }),
         false,
         QStringLiteral("AppendAttachmentChunkResponse[m_requestId=5, m_error=%1, m_attachmentId=41, "
                        "m_error.name()=Ok]")
             .arg(kNoError),
         "Unexpected value: 9", argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendInt64(41); a->appendInt8(0);
         }),
         "Wrong args:"},
        {"appended whose placeholder is an Int32", readerOf<AppendAttachmentChunkResponse>(), argsOf([](ArgList *a) {
             // A placeholder of the wrong type makes the message null; the null text still lists
             // attachment id 0 and outcome Ok.
             a->appendInt32(5); a->appendInt32(0); a->appendInt64(41); a->appendInt8(3);
         }),
         true, QStringLiteral("AppendAttachmentChunkResponse[Null, m_attachmentId=0, m_error.name()=Ok]"), "Wrong args:"},
        {"appended whose outcome is an Int32", readerOf<AppendAttachmentChunkResponse>(), argsOf([](ArgList *a) {
             // When the optional outcome is present, it must be an Int8.
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendInt64(41); a->appendInt32(3);
         }),
         true, QStringLiteral("AppendAttachmentChunkResponse[Null, m_attachmentId=0, m_error.name()=Ok]"), "Wrong args:"},
        // AttachmentChunkResponse: the error travels between the request id and the fields.
        {"chunk answered with an error", readerOf<AttachmentChunkResponse>(), argsOf([](ArgList *a) {
             // Unlike the append response, this response keeps the error it reads.
             a->appendInt32(5); a->appendByteArray(errorBytes()); a->appendInt64(41); a->appendInt64(1024);
             a->appendByteArray("abc");
         }),
         false,
         QStringLiteral("AttachmentChunkResponse[m_requestId=5, m_error=%1, m_attachmentId=41, m_offset=1024, "
                        "m_data.size()=3]")
             .arg(errorText())},
        {"chunk whose error does not read", readerOf<AttachmentChunkResponse>(), argsOf([](ArgList *a) {
             // Bytes that are no ResponseError are logged and leave the default error, without
             // making the message null; the expected write-back holds a default error's own byte
             // form.
             a->appendInt32(5); a->appendByteArray("x"); a->appendInt64(41); a->appendInt64(0);
             a->appendByteArray(QByteArray());
         }),
         false,
         QStringLiteral("AttachmentChunkResponse[m_requestId=5, m_error=%1, m_attachmentId=41, m_offset=0, "
                        "m_data.size()=0]")
             .arg(kNoError),
         "Invalid serializedResponseError", argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendByteArray(ResponseError().toByteArray()); a->appendInt64(41);
             a->appendInt64(0); a->appendByteArray(QByteArray());
         })},
        {"chunk whose error is an Int32", readerOf<AttachmentChunkResponse>(), argsOf([](ArgList *a) {
             // An Int32 where the error bytes belong makes the message null.
             a->appendInt32(5); a->appendInt32(0); a->appendInt64(41); a->appendInt64(0); a->appendByteArray("abc");
         }),
         true, QStringLiteral("AttachmentChunkResponse[Null, m_attachmentId=0, m_offset=0, m_data.size()=0]"),
         "Wrong args:"},
        {"chunk without its bytes", readerOf<AttachmentChunkResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(errorBytes()); a->appendInt64(41); }), true,
         QStringLiteral("AttachmentChunkResponse[Null, m_attachmentId=0, m_offset=0, m_data.size()=0]"),
         "Wrong args:"},
        // The progress messages: two by position, nothing after them relayed.
        {"upload progress", readerOf<AttachmentUploadProgressEvent>(),
         argsOf([](ArgList *a) { a->appendInt64(41); a->appendInt64(4096); }), false,
         QStringLiteral("AttachmentUploadProgressEvent[m_attachmentId=41, m_numberOfBytesDone=4096]")},
        {"checksum progress with one more", readerOf<AttachmentChecksumCalculationProgressBroadcast>(),
         argsOf([](ArgList *a) { a->appendInt64(41); a->appendInt64(4096); a->appendString(QStringLiteral("x")); }),
         false,
         QStringLiteral("AttachmentChecksumCalculationProgressBroadcast[m_attachmentId=41, m_numberOfBytesDone=4096]"),
         nullptr, argsOf([](ArgList *a) { a->appendInt64(41); a->appendInt64(4096); })},
        {"checksum progress of one", readerOf<AttachmentChecksumCalculationProgressBroadcast>(),
         argsOf([](ArgList *a) { a->appendInt64(41); }), true,
         QStringLiteral("AttachmentChecksumCalculationProgressBroadcast[Null]"), "Wrong args:"},
        // AttachmentChunkRequest: the length is optional.
        {"read of three", readerOf<AttachmentChunkRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(41); a->appendInt64(0); }), false,
         QStringLiteral("AttachmentChunkRequest[requestId()=5, m_attachmentId=41, m_dataChunkOffset=0, "
                        "m_dataChunkLength=1024000]"),
         nullptr, argsOf([](ArgList *a) {
             // Read from three elements, the length becomes 1024000 and is written back as a
             // fourth element of type Int32.
             a->appendInt32(5); a->appendInt64(41); a->appendInt64(0); a->appendInt32(1024000);
         })},
        {"read of four with an Int64 length", readerOf<AttachmentChunkRequest>(), argsOf([](ArgList *a) {
             // A length of type Int64 is refused, so the optional element must be an Int32 when
             // present.
             a->appendInt32(5); a->appendInt64(41); a->appendInt64(0); a->appendInt64(100);
         }),
         true, QStringLiteral("AttachmentChunkRequest[Null]"), "Wrong args:"},
        {"read of five", readerOf<AttachmentChunkRequest>(), argsOf([](ArgList *a) {
             // A fifth element is ignored and left out of the write-back.
             a->appendInt32(5); a->appendInt64(41); a->appendInt64(7); a->appendInt32(100); a->appendInt64(1);
         }),
         false,
         QStringLiteral("AttachmentChunkRequest[requestId()=5, m_attachmentId=41, m_dataChunkOffset=7, "
                        "m_dataChunkLength=100]"),
         nullptr, argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(41); a->appendInt64(7); a->appendInt32(100);
         })},
        {"read with an unbounded length", readerOf<AttachmentChunkRequest>(), argsOf([](ArgList *a) {
             // The largest Int32 passes unchanged, so no upper bound is applied on reading.
             a->appendInt32(5); a->appendInt64(41); a->appendInt64(7); a->appendInt32(2147483647);
         }),
         false,
         QStringLiteral("AttachmentChunkRequest[requestId()=5, m_attachmentId=41, m_dataChunkOffset=7, "
                        "m_dataChunkLength=2147483647]")},
        // AttachmentChunkResponse and AttachmentThumbnailResponse keep their error.
        {"chunk read failed", readerOf<AttachmentChunkResponse>(), argsOf([](ArgList *a) {
             // A failed read answers with an error and zero data bytes, and the message is not
             // null.
             a->appendInt32(5); a->appendByteArray(errorBytes()); a->appendInt64(41); a->appendInt64(7);
             a->appendByteArray(QByteArray());
         }),
         false,
         QStringLiteral("AttachmentChunkResponse[m_requestId=5, m_error=%1, m_attachmentId=41, m_offset=7, "
                        "m_data.size()=0]")
             .arg(errorText())},
        {"chunk without its bytes", readerOf<AttachmentChunkResponse>(), argsOf([](ArgList *a) {
             // Without its data element the message is null, even with an empty error.
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendInt64(41); a->appendInt64(7);
         }),
         true, QStringLiteral("AttachmentChunkResponse[Null, m_attachmentId=0, m_offset=0, m_data.size()=0]"), "Wrong args:"},
        {"thumbnail", readerOf<AttachmentThumbnailResponse>(), argsOf([](ArgList *a) {
             // The thumbnail response keeps its error and prints the image only as a length.
             a->appendInt32(5); a->appendByteArray(errorBytes()); a->appendInt64(41); a->appendByteArray("png!");
         }),
         false,
         QStringLiteral("AttachmentThumbnailResponse[m_requestId=5, m_error=%1, m_attachmentId=41, "
                        "m_thumbnailImageData.length()=4]")
             .arg(errorText())},
        {"thumbnail whose image is a String", readerOf<AttachmentThumbnailResponse>(), argsOf([](ArgList *a) {
             // A String in the image place makes the message null.
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendInt64(41);
             a->appendString(QStringLiteral("png"));
         }),
         true, QStringLiteral("AttachmentThumbnailResponse[Null, m_attachmentId=0, m_thumbnailImageData.length()=0]"), "Wrong args:"},
        // The requests naming one attachment.
        {"file info", readerOf<AttachmentFileInfoRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(41); }), false,
         QStringLiteral("AttachmentFileInfoRequest[requestId()=5, m_attachmentId=41]")},
        {"thumbnail request of one", readerOf<AttachmentThumbnailRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); }), true, QStringLiteral("AttachmentThumbnailRequest[Null]"),
         "Wrong args:"},
        // AttachmentFileInfoResponse has no error element.
        {"file info response", readerOf<AttachmentFileInfoResponse>(), argsOf([](ArgList *a) {
             // Request id, attachment id, Bool, Int64; the printed error is the default because
             // this class reads no error element.
             a->appendInt32(5); a->appendInt64(41); a->appendBool(true); a->appendInt64(1024);
         }),
         false,
         QStringLiteral("AttachmentFileInfoResponse[m_requestId=5, m_error=%1, m_attachmentId=41, "
                        "m_isFileExistOnServer=true, m_uploadedPartSize=1024]")
             .arg(kNoError)},
        {"file info response with an error element", readerOf<AttachmentFileInfoResponse>(), argsOf([](ArgList *a) {
             // An empty error element shifts each later position by one, so the attachment id
             // place holds bytes and reading fails.
             a->appendInt32(5); a->appendByteArray(QByteArray()); a->appendInt64(41); a->appendBool(true);
             a->appendInt64(1024);
         }),
         true, QStringLiteral("AttachmentFileInfoResponse[Null, m_attachmentId=0, m_isFileExistOnServer=false, m_uploadedPartSize=0]"), "Wrong args:"},
        // SetAttachmentThumbnailRequest lists "isNull()" always.
        {"set thumbnail", readerOf<SetAttachmentThumbnailRequest>(), argsOf([](ArgList *a) {
             // The text includes isNull() even when it is false.
             a->appendInt32(5); a->appendInt64(41); a->appendByteArray("png!");
         }),
         false,
         QStringLiteral("SetAttachmentThumbnailRequest[isNull()=false, requestId()=5, m_attachmentId=41, "
                        "m_thumbnailImageData.length()=4]")},
        {"set thumbnail whose id is an Int32", readerOf<SetAttachmentThumbnailRequest>(), argsOf([](ArgList *a) {
             // An Int32 attachment id makes the message null and zeroes every field in its text.
             a->appendInt32(5); a->appendInt32(41); a->appendByteArray("png!");
         }),
         true,
         QStringLiteral("SetAttachmentThumbnailRequest[isNull()=true, requestId()=0, m_attachmentId=0, "
                        "m_thumbnailImageData.length()=0]"),
         "Wrong args:"},
        {"set thumbnail response", readerOf<SetAttachmentThumbnailResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("SetAttachmentThumbnailResponse[m_requestId=5, m_error=%1]").arg(kNoError)},
    };
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

// Pins bytes for the transfer messages and checks the default chunk length and the two error
// getters.
TEST(AttachmentTransferMessages, WireBytes)
{
    // The placeholder error is written as the same empty element seen in the other wire tests,
    // ahead of the id and the outcome.
    EXPECT_EQ(AppendAttachmentChunkResponse(1, 5, AppendAttachmentChunkError::WrongChunkOffsetError)
                  .toArgs()
                  .toByteArray(),
              QByteArray::fromHex("0601000000" "1800000000" "080500000000000000" "0203"));
    // No error element, whatever the outcome.
    EXPECT_EQ(AttachmentFileInfoResponse(1, 99, false, 0).toArgs().toByteArray(),
              QByteArray::fromHex("0601000000" "086300000000000000" "0100" "080000000000000000"));

    // Read without a length, written with the default one.
    ArgList three;
    // Three elements, with the optional length left out.
    three.appendInt32(1);
    three.appendInt64(41);
    three.appendInt64(0);
    const AttachmentChunkRequest read = AttachmentChunkRequest::fromArgs(three);
    EXPECT_EQ(read.dataChunkLength(), 1024000);
    // Writing adds the length back as a fourth element.
    EXPECT_EQ(read.toArgs().count(), 4);
    // The last element written is the default length, checked as fixed trailing bytes.
    EXPECT_TRUE(read.toArgs().toByteArray().endsWith(QByteArray::fromHex("0600a00f00")));

    // A default-constructed request has length 0, so 1024000 is supplied only when reading leaves
    // the length out.
    EXPECT_EQ(AttachmentChunkRequest().dataChunkLength(), 0);
    EXPECT_EQ(AttachmentUploadProgressEvent().attachmentId(), 0);
    EXPECT_EQ(AttachmentUploadProgressEvent().numberOfBytesDone(), 0);
    // error() here is the chunk outcome, which defaults to Ok.
    EXPECT_EQ(AppendAttachmentChunkResponse().error(), AppendAttachmentChunkError::Ok);
    // Qualifying with Response:: reaches the base class's ResponseError, which error() hides in
    // this class; it stays default whatever the outcome.
    EXPECT_EQ(AppendAttachmentChunkResponse(1, 5, AppendAttachmentChunkError::FileWriteError).Response::error(),
              ResponseError());
}

// Checks each known AppendAttachmentChunkError value against its number and name, then how fromInt
// and the constructor treat unknown values.
TEST(AttachmentTransferMessages, ChunkErrorEnumeration)
{
    const struct
    {
        int value;
        const char *name;
    } members[] = {
        {0, "Ok"},
        {1, "AttachmentNotFoundByAttachmentIdError"},
        {2, "WrongAttachmentStateError"},
        {3, "WrongChunkOffsetError"},
        {4, "ChunkDataTooLongError"},
        {5, "FileWriteError"},
        {6, "UnknownError"},
    };
    for (const auto &member : members) {
        // A fresh capture per iteration, so each value's logging is checked on its own.
        LogCapture log;
        const AppendAttachmentChunkError error = AppendAttachmentChunkError::fromInt(member.value);
        EXPECT_EQ(error.toInt(), member.value);
        EXPECT_EQ(error.name(), QString::fromLatin1(member.name));
        // Known values log nothing.
        EXPECT_TRUE(log.messages().isEmpty());
    }
    // Values just past the last member, a negative one, one further out and the largest Int8.
    for (int value : {7, -1, 9, 127}) {
        LogCapture log;
        // fromInt maps each of these unknown values to Ok and logs a critical message naming it.
        EXPECT_EQ(AppendAttachmentChunkError::fromInt(value), AppendAttachmentChunkError::Ok) << value;
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected value: %1").arg(value))) << value;
    }
    LogCapture log;
    // The constructor keeps an unknown value as it is: name() prints the number 9 and logs a
    // critical message instead.
    EXPECT_EQ(AppendAttachmentChunkError(qint8(9)).name(), QStringLiteral("9"));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Unexpected m_value: 9")));
}

// Shows that large payloads print as sizes, that clone shares them and that both byte forms carry
// them intact.
TEST(AttachmentTransferMessages, PayloadsPrintAsSizesAndAreShared)
{
    // One million identical bytes, used as both the chunk and the thumbnail payload.
    const QByteArray chunk(1000000, '\x7a');
    const AppendAttachmentChunkRequest request(3, 41, 0, chunk);
    EXPECT_EQ(request.toString(), QStringLiteral("AppendAttachmentChunkRequest[requestId()=3, m_attachmentId=41, "
                                                 "m_chunkOffset=0, m_chunkData.size()=1000000]"));
    EXPECT_EQ(AttachmentChunkResponse(3, ResponseError(), 41, 0, chunk).toString(),
              QStringLiteral("AttachmentChunkResponse[m_requestId=3, m_error=%1, m_attachmentId=41, m_offset=0, "
                             "m_data.size()=1000000]")
                  .arg(kNoError));

    // A clone shares the payload; the byte form reads back to the same bytes.
    const std::unique_ptr<NetworkMessage> copy(request.clone());
    // Equal constData pointers show that the clone refers to the same buffer as the original
    // rather than a copy; the static_cast relies on clone returning the same class.
    EXPECT_EQ(static_cast<const AppendAttachmentChunkRequest &>(*copy).chunkData().constData(), chunk.constData());
    for (bool allowCompression : {false, true}) {
        // decode is tried with compression both off and on, and both must give back the full
        // chunk.
        const std::unique_ptr<NetworkMessage> read = decode(request.toByteArray(allowCompression));
        ASSERT_TRUE(read);
        EXPECT_EQ(static_cast<const AppendAttachmentChunkRequest &>(*read).chunkData(), chunk);
    }
    // Compressible like any other type: the repeated bytes shrink.
    EXPECT_EQ(request.toByteArray(true).left(2), QByteArray::fromHex("007F"));
    // The thumbnail response shares its image data with a clone in the same way.
    const AttachmentThumbnailResponse thumbnail(3, ResponseError(), 41, chunk);
    const std::unique_ptr<NetworkMessage> thumbnailCopy(thumbnail.clone());
    EXPECT_EQ(static_cast<const AttachmentThumbnailResponse &>(*thumbnailCopy).thumbnailImageData().constData(),
              chunk.constData());
}

// Every class of these messages, filled and null, comes back the same from its
// argument list, from both byte forms and from clone.
TEST(AttachmentMessages, RoundTrips)
{
    // Filled and null samples are checked in one loop.
    QList<std::shared_ptr<NetworkMessage>> all = attachment_message_samples::filledMessages();
    all += attachment_message_samples::nullMessages();
    for (const auto &message : all) {
        // Labels any failure below with the message's text.
        SCOPED_TRACE(message->toString().toStdString());
        // Collects log output for this message; it is checked only at the end of the filled
        // branch.
        LogCapture log;
        // The clone must keep the class, the null state, the text and the argument bytes.
        const std::unique_ptr<NetworkMessage> copy(message->clone());
        ASSERT_TRUE(copy);
        EXPECT_EQ(network_message_samples::className(*copy), network_message_samples::className(*message));
        EXPECT_EQ(copy->isNull(), message->isNull());
        EXPECT_EQ(copy->toString(), message->toString());
        EXPECT_EQ(copy->toArgs().toByteArray(), message->toArgs().toByteArray());
        // Each attachment type must be marked compressible.
        EXPECT_TRUE(message->type().isCompressible());
        // Null messages stop after the clone checks, so neither their byte decoding nor their log
        // output is checked.
        if (message->isNull())
            continue;
        for (bool allowCompression : {false, true}) {
            // Both byte forms must decode to a non-null message of the same class, with identical
            // argument bytes and text.
            const std::unique_ptr<NetworkMessage> read = decode(message->toByteArray(allowCompression));
            ASSERT_TRUE(read);
            EXPECT_EQ(network_message_samples::className(*read), network_message_samples::className(*message));
            EXPECT_FALSE(read->isNull());
            EXPECT_EQ(read->toArgs().toByteArray(), message->toArgs().toByteArray());
            EXPECT_EQ(read->toString(), message->toString());
        }
        // Any logged message, such as one about an unknown value, fails the filled case and is
        // printed.
        EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace client_server_protocol::attachment_messages_test
