/*
 * Tests the attachment request handlers against a real engine and file storage: creating
 * attachments, declaring checksums, chunked uploads with offset checks, server-side checksum
 * verification, progress events, downloads, thumbnails, renames, state changes and deletion. The
 * fixture makes two users, a public room holding both and a message by the first; both clients
 * then log in over the protocol. Most requests go through runDirect, which builds a post-login
 * handler for a bare user id, while a few go over a client connection. An upload must run create,
 * set checksum, then append chunks from offset zero. Verification then finishes on another thread,
 * so tests poll the stored state with waitForState.
 */
#include "processor_test_support.h"

#include "attachment_file_storage/attachment_file_storage.h"
#include "attachment_file_storage/impl/attachment_upload_progress_event_sender.h"
#include "client_server_protocol/attachment/append_attachment_chunk_request.h"
#include "client_server_protocol/attachment/append_attachment_chunk_response.h"
#include "client_server_protocol/attachment/attachment_chunk_request.h"
#include "client_server_protocol/attachment/attachment_chunk_response.h"
#include "client_server_protocol/attachment/attachment_file_info_request.h"
#include "client_server_protocol/attachment/attachment_file_info_response.h"
#include "client_server_protocol/attachment/attachment_thumbnail_request.h"
#include "client_server_protocol/attachment/attachment_thumbnail_response.h"
#include "client_server_protocol/attachment/attachment_upload_progress_event.h"
#include "client_server_protocol/attachment/attachments_request.h"
#include "client_server_protocol/attachment/attachments_response.h"
#include "client_server_protocol/attachment/create_attachment_request.h"
#include "client_server_protocol/attachment/create_attachment_response.h"
#include "client_server_protocol/attachment/delete_attachment_request.h"
#include "client_server_protocol/session/handshake_request.h"
#include "client_server_protocol/session/handshake_response.h"
#include "client_server_protocol/session/login_request.h"
#include "client_server_protocol/session/login_response.h"
#include "client_server_protocol/core/response.h"
#include "client_server_protocol/attachment/rename_attachment_request.h"
#include "client_server_protocol/attachment/set_attachment_file_checksum_request.h"
#include "client_server_protocol/core/server_error_event.h"
#include "client_server_protocol/attachment/set_attachment_thumbnail_request.h"
#include "client_server_protocol/attachment/update_attachment_state_request.h"
#include "engine/attachment_engine.h"
#include "engine/room_engine.h"
#include "engine/text_message_engine.h"
#include "handler_run.h"
#include "network_message_processor/request_handler.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/session/client_type.h"
#include "persistent_data_entities/text_message/text_markup_type.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_properties.h"
#include "persistent_data_entities/text_message/text_message_type.h"
#include "log_capture.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/attachment/attachment_set.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace attachment_handlers_test {

using namespace client_server_protocol;

// Returns the raw 20-byte digest, not hex; TheDeclaredChecksumDecidesTheFinalState shows that a
// hex digest ends in a mismatch.
QByteArray attachmentHandlersSha1(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// Bytes that differ from chunk to chunk, so a misplaced chunk shows.
QByteArray attachmentHandlersPattern(qint64 size)
{
    // Qt::Uninitialized skips zero-filling, because the loop writes every byte.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i) {
        // The i / 4096 term shifts each 4096-byte block. For example, byte 0 is 0, but byte 4096
        // is (126976 + 1) & 0xFF = 1, because 4096 * 31 is a multiple of 256.
        bytes[i] = char((i * 31 + i / 4096) & 0xFF);
    }
    return bytes;
}

// Alice and Bob in a room with Alice's message, both logged in over TLS.
// Most attachment requests are refused by the permission check until their
// rules are decided; runDirect runs a handler as the web API does.
class AttachmentHandlersFixture : public processor_test::ProcessorFixture
{
protected:
    // Fixed ids passed to createUser, and later used as the acting user in runDirect.
    static constexpr qint64 kAlice = 1;
    static constexpr qint64 kBob = 2;

    void SetUp() override
    {
        ProcessorFixture::SetUp();
        createUser(kAlice, QStringLiteral("alice"), QStringLiteral("alice-password"));
        createUser(kBob, QStringLiteral("bob"), QStringLiteral("bob-password"));
    }

    // Connects, handshakes and logs in with userName + "-password", which matches the passwords
    // given in SetUp. Failures are only recorded with EXPECT, so the caller still gets the client
    // back.
    processor_test::ProtocolClient *loggedIn(const QString &userName)
    {
        processor_test::ProtocolClient *client = connectProtocolClient();
        // Events reach only connections that completed the handshake.
        EXPECT_TRUE(client->ask<HandshakeResponse>(HandshakeRequest(nextRequestId(), 21, HostPort(), {}),
                                                   NetworkMessageType::HandshakeResponse));
        const auto response = client->ask<LoginResponse>(
            LoginRequest(nextRequestId(), userName, userName + QStringLiteral("-password"), ClientType::Windows,
                         QString(), false),
            NetworkMessageType::LoginResponse);
        EXPECT_TRUE(response && response->status() == LoginResponseStatus::Success);
        return client;
    }

    // Builds the handler with createPostLoginRequestHandler from the user id and a 32-byte value
    // of 's', then runs it with runHandler. No client connection is involved, so any events it
    // causes still reach the logged-in clients through the server.
    std::unique_ptr<Response> runDirect(const Request &request, qint64 userId)
    {
        return runHandler(m_processor->createPostLoginRequestHandler(request, userId, QByteArray(32, 's')),
                          m_server.get(), request.type().name().toStdString())
            .response;
    }

    template<typename ResponseClass>
    std::unique_ptr<ResponseClass> runDirectAs(const Request &request, qint64 userId)
    {
        std::unique_ptr<Response> response = runDirect(request, userId);
        // A response's type number is expected to be its request's type number plus one. On any
        // other answer the test fails and nullptr comes back.
        const bool typed = response && response->type().toInt() == request.type().toInt() + 1;
        EXPECT_TRUE(typed) << request.type().name().toStdString();
        // The static_cast relies on the type check just above.
        return typed ? std::unique_ptr<ResponseClass>(static_cast<ResponseClass *>(response.release())) : nullptr;
    }

    // The first id in memberIds becomes the moderator, because relations is still empty when that
    // member is appended. With {kAlice, kBob}, Alice moderates and Bob does not.
    qint64 createPublicRoom(const QString &name, const QList<qint64> &memberIds)
    {
        const qint64 roomId = m_engine->roomEngine()->nextRoomId();
        // The same timestamp serves as both the creation and the modification time of the room.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        QList<UserToRoomRelation> relations;
        for (const qint64 memberId : memberIds) {
            UserToRoomRelationProperties properties;
            properties.setIsModerator(relations.isEmpty());
            relations.append(UserToRoomRelation(memberId, roomId, properties));
        }
        m_engine->roomEngine()->createRoom(Room(roomId, RoomType::Public, name, RoomProperties(), now, now), relations);
        return roomId;
    }

    // Creates a regular plain-text message from userId in roomId and returns its id. An empty text
    // is allowed, as DeleteRemovesTheFilesAndAMessageLeftEmpty relies on.
    qint64 postMessage(qint64 userId, qint64 roomId, const QString &text)
    {
        return m_engine->textMessageEngine()->createNewTextMessage(userId, roomId, 0, TextMessageType::Regular,
                                                                   TextMarkupType::TextPlain, text,
                                                                   TextMessageProperties());
    }

    TextMessage storedMessage(qint64 textMessageId)
    {
        return m_engine->textMessageEngine()->findTextMessageByTextMessageId(textMessageId);
    }

    // Pre-increment, so the first request id is 1 and ids never repeat within a test.
    qint32 nextRequestId() { return ++m_requestId; }

    qint32 m_requestId = 0;
};

class AttachmentHandlersTest : public AttachmentHandlersFixture
{
protected:
    // The room and message exist before the logins, so both sessions start with the membership
    // already in place.
    void SetUp() override
    {
        AttachmentHandlersFixture::SetUp();
        m_roomId = createPublicRoom(QStringLiteral("files"), {kAlice, kBob});
        m_textMessageId = postMessage(kAlice, m_roomId, QStringLiteral("see the files"));
        m_alice = loggedIn(QStringLiteral("alice"));
        m_bob = loggedIn(QStringLiteral("bob"));
    }

    // The default -2 stands for the fixture's message. Any other value, including -1 (the
    // requester's own last message in the room), is passed through unchanged. Every attachment
    // made here belongs to Alice.
    Attachment create(qint64 fileSize, qint64 textMessageId = -2, const QString &name = QStringLiteral("a.bin"))
    {
        const auto response = runDirectAs<CreateAttachmentResponse>(
            CreateAttachmentRequest(nextRequestId(), m_roomId, textMessageId == -2 ? m_textMessageId : textMessageId,
                                    name, fileSize),
            kAlice);
        // A null Attachment on failure, so callers check isNull before using the id.
        return response ? response->attachment() : Attachment();
    }

    ResponseError setChecksum(qint64 attachmentId, const QByteArray &checksum)
    {
        const auto response = runDirectAs<SetAttachmentFileChecksumResponse>(
            SetAttachmentFileChecksumRequest(nextRequestId(), attachmentId, checksum), kAlice);
        // The fallback text "no response" never equals the empty ResponseError() that means
        // success.
        return response ? response->error() : ResponseError(QStringLiteral("no response"));
    }

    AppendAttachmentChunkError append(qint64 attachmentId, qint64 offset, const QByteArray &data)
    {
        const auto response = runDirectAs<AppendAttachmentChunkResponse>(
            AppendAttachmentChunkRequest(nextRequestId(), attachmentId, offset, data), kAlice);
        // Every chunk answer must echo the attachment id it was sent for.
        EXPECT_TRUE(response && response->attachmentId() == attachmentId);
        return response ? response->error() : AppendAttachmentChunkError::UnknownError;
    }

    std::unique_ptr<AttachmentChunkResponse> readChunk(const Request &request)
    {
        return runDirectAs<AttachmentChunkResponse>(request, kAlice);
    }

    Attachment stored(qint64 attachmentId)
    {
        return m_engine->attachmentEngine()->findAttachmentByAttachmentId(attachmentId);
    }

    // Polls the stored state for up to 20 s, because checksum verification finishes on its own
    // thread after the last chunk.
    bool waitForState(qint64 attachmentId, AttachmentState state)
    {
        return QTest::qWaitFor([&] { return stored(attachmentId).attachmentState() == state; }, 20000);
    }

    // Uploads the bytes in one chunk after declaring the checksum.
    void upload(qint64 attachmentId, const QByteArray &bytes, const QByteArray &checksum)
    {
        // ASSERT in a void helper returns only from the helper; the calling test goes on after a
        // failure here.
        ASSERT_EQ(setChecksum(attachmentId, checksum), ResponseError());
        ASSERT_EQ(append(attachmentId, 0, bytes), AppendAttachmentChunkError::Ok);
    }

    QString filePath(qint64 attachmentId) const
    {
        return AttachmentFileStorage::instance(m_server.get())->attachmentFilePath(attachmentId);
    }

    // Waits up to 5000 ms for the first event and then 300 ms for each next one, stopping at the
    // first timeout. Returns numberOfBytesDone in arrival order.
    QList<qint64> progressEvents(processor_test::ProtocolClient *client)
    {
        QList<qint64> done;
        while (auto event = client->take<AttachmentUploadProgressEvent>(NetworkMessageType::AttachmentUploadProgressEvent,
                                                                       done.isEmpty() ? 5000 : 300)) {
            done.append(event->numberOfBytesDone());
        }
        return done;
    }

    qint64 m_roomId = 0;
    qint64 m_textMessageId = 0;
    processor_test::ProtocolClient *m_alice = nullptr;
    processor_test::ProtocolClient *m_bob = nullptr;
};

TEST_F(AttachmentHandlersTest, AnUploadInChunksIsStoredVerifiedAndReadBack)
{
    // 1 MiB = 1048576 bytes, so the file is 3145728 bytes in three equal chunks.
    constexpr qint64 kMiB = 1024 * 1024;
    const QByteArray bytes = attachmentHandlersPattern(3 * kMiB);
    const Attachment created = create(bytes.size());
    ASSERT_FALSE(created.isNull());
    EXPECT_EQ(created.attachmentState(), AttachmentState::Initial);
    EXPECT_TRUE(created.fileChecksum().isEmpty());
    EXPECT_EQ(created.roomId(), m_roomId);
    const qint64 id = created.attachmentId();
    // Each test starts with a fresh fixture, so the first attachment gets id 1.
    ASSERT_EQ(id, 1);

    // No chunk before the checksum.
    EXPECT_EQ(append(id, 0, bytes.left(kMiB)), AppendAttachmentChunkError::WrongAttachmentStateError);
    // Declaring the checksum moves the attachment from Initial into the upload state; a second
    // declaration is refused.
    ASSERT_EQ(setChecksum(id, attachmentHandlersSha1(bytes)), ResponseError());
    EXPECT_EQ(stored(id).attachmentState(), AttachmentState::UploadFromClientToServerInProgress);
    EXPECT_EQ(setChecksum(id, attachmentHandlersSha1(bytes)),
              ResponseError(QStringLiteral("Attachment already has checksum")));

    // A chunk's offset must equal the bytes already stored. Offset 1 is refused on an empty file,
    // and once 1 MiB is stored a repeat at offset 0 is refused too.
    EXPECT_EQ(append(id, 1, bytes.left(kMiB)), AppendAttachmentChunkError::WrongChunkOffsetError);
    EXPECT_EQ(append(id, 0, bytes.left(kMiB)), AppendAttachmentChunkError::Ok);
    EXPECT_EQ(append(id, 0, bytes.left(kMiB)), AppendAttachmentChunkError::WrongChunkOffsetError);

    // A client that lost track asks for the stored size and resumes there (a
    // request every session may send, so over the connection).
    const auto info = m_alice->ask<AttachmentFileInfoResponse>(AttachmentFileInfoRequest(nextRequestId(), id),
                                                               NetworkMessageType::AttachmentFileInfoResponse);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->attachmentId(), id);
    EXPECT_TRUE(info->isFileExistOnServer());
    // The stored size after one chunk is exactly 1048576 bytes, the offset the client resumes at.
    EXPECT_EQ(info->uploadedPartSize(), kMiB);

    EXPECT_EQ(append(id, kMiB, bytes.mid(kMiB, kMiB)), AppendAttachmentChunkError::Ok);
    // 2 MiB + 1 MiB + 1 byte passes the declared size of 3 MiB and is refused without storing
    // anything, so the same offset is accepted right after.
    EXPECT_EQ(append(id, 2 * kMiB, bytes.mid(2 * kMiB) + 'x'), AppendAttachmentChunkError::ChunkDataTooLongError);
    EXPECT_EQ(append(id, 2 * kMiB, bytes.mid(2 * kMiB)), AppendAttachmentChunkError::Ok);
    // The hash runs on its own thread and may be done before the last
    // chunk's answer has waited for its commit.
    const AttachmentState afterLastChunk = stored(id).attachmentState();
    EXPECT_TRUE(afterLastChunk == AttachmentState::ChecksumVerificationOnServerSideInProgress
                || afterLastChunk == AttachmentState::ReadyForDownloadFromServerToClient)
        << afterLastChunk.name().toStdString();
    // Once the whole file is stored, even an empty chunk at the end offset is refused because of
    // the state, not the offset.
    EXPECT_EQ(append(id, 3 * kMiB, QByteArray()), AppendAttachmentChunkError::WrongAttachmentStateError);
    ASSERT_TRUE(waitForState(id, AttachmentState::ReadyForDownloadFromServerToClient));

    // A fixed path under the storage root, with two nested directory levels above the file name.
    const QString expectedPath = m_dir.filePath("attachments/3d/a8/9ee273be13437e7ecf760f3fbd4dc0e8d1fe");
    EXPECT_EQ(filePath(id), expectedPath);
    QFile file(expectedPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == bytes);

    // The other member saw the first chunk at once and the last one; the
    // verification reports the hashed bytes up to the whole file.
    const QList<qint64> done = progressEvents(m_bob);
    // At least three reports: the first chunk at once, the last chunk, and the hashing progress.
    // The final one equals the whole 3 MiB.
    ASSERT_GE(done.size(), 3);
    EXPECT_EQ(done.first(), kMiB);
    EXPECT_TRUE(done.contains(3 * kMiB));
    EXPECT_EQ(done.last(), 3 * kMiB);

    // A ready attachment is in a final state, so any later state update is refused with this text.
    EXPECT_EQ(runDirectAs<UpdateAttachmentStateResponse>(
                  UpdateAttachmentStateRequest(nextRequestId(), id, AttachmentState::UploadFromClientToServerFailed),
                  kAlice)
                  ->error(),
              ResponseError(QStringLiteral("AttachmentState is in it's final state.")));

    // Downloads: as written, bounded, and the default length of a request
    // without one.
    ArgList withoutLength;
    // Request id, attachment id and offset, with no length field, so fromArgs falls back to the
    // default length. The expected reply is 1024000 bytes from offset 1 MiB.
    withoutLength.appendInt32(nextRequestId());
    withoutLength.appendInt64(id);
    withoutLength.appendInt64(kMiB);
    struct ReadCase
    {
        const char *name;
        AttachmentChunkRequest request;
        QByteArray expected;
    };
    // A length above 1024000 is cut to 1024000, a negative length reads nothing, and reading at
    // the end of the file returns no bytes and no error.
    const ReadCase cases[] = {
        {"Start", AttachmentChunkRequest(nextRequestId(), id, 0, 1000), bytes.left(1000)},
        {"Middle", AttachmentChunkRequest(nextRequestId(), id, kMiB + 5, 4096), bytes.mid(kMiB + 5, 4096)},
        {"DefaultLength", AttachmentChunkRequest::fromArgs(withoutLength), bytes.mid(kMiB, 1024000)},
        {"HugeLengthIsCut", AttachmentChunkRequest(nextRequestId(), id, 0, 0x7FFFFFFF), bytes.left(1024000)},
        {"NegativeLengthReadsNothing", AttachmentChunkRequest(nextRequestId(), id, 0, -5), QByteArray()},
        {"AtTheEnd", AttachmentChunkRequest(nextRequestId(), id, 3 * kMiB, 1000), QByteArray()},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto response = readChunk(c.request);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->error(), ResponseError());
        EXPECT_EQ(response->attachmentId(), id);
        // The response echoes the requested offset, even when it returns no data.
        EXPECT_EQ(response->offset(), c.request.dataChunkOffset());
        EXPECT_TRUE(response->data() == c.expected) << response->data().size();
    }
}

TEST_F(AttachmentHandlersTest, TheDeclaredChecksumDecidesTheFinalState)
{
    const QByteArray bytes = attachmentHandlersPattern(5000);
    struct Case
    {
        const char *name;
        QByteArray content;
        QByteArray checksum;
        AttachmentState finalState;
    };
    // Only the raw digest of the exact bytes reaches the ready state. A 40-character hex digest or
    // another file's digest ends in a mismatch. An empty file with the digest of empty input is
    // accepted.
    const Case cases[] = {
        {"RawDigest", bytes, attachmentHandlersSha1(bytes), AttachmentState::ReadyForDownloadFromServerToClient},
        {"HexDigest", bytes, attachmentHandlersSha1(bytes).toHex(),
         AttachmentState::ChecksumVerificationOnServerSideMismatch},
        {"OtherFile", bytes, attachmentHandlersSha1("other"), AttachmentState::ChecksumVerificationOnServerSideMismatch},
        {"EmptyFile", QByteArray(), attachmentHandlersSha1(QByteArray()),
         AttachmentState::ReadyForDownloadFromServerToClient},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Attachment attachment = create(c.content.size());
        ASSERT_FALSE(attachment.isNull());
        upload(attachment.attachmentId(), c.content, c.checksum);
        EXPECT_TRUE(waitForState(attachment.attachmentId(), c.finalState))
            << stored(attachment.attachmentId()).attachmentState().name().toStdString();
        // The uploaded file keeps its full size on disk even when verification ends in a mismatch.
        EXPECT_EQ(QFileInfo(filePath(attachment.attachmentId())).size(), c.content.size());
    }
}

TEST_F(AttachmentHandlersTest, ProgressIsReportedFirstAtOnceThenEvery500MsAndAlwaysAtTheEnd)
{
    const Attachment attachment = create(1000);
    ASSERT_FALSE(attachment.isNull());
    // One sender per server: a second instance() call returns the same object, owned by the server
    // and named after its class.
    auto *sender = attachment_file_storage_impl::AttachmentUploadProgressEventSender::instance(m_server.get());
    EXPECT_EQ(sender, attachment_file_storage_impl::AttachmentUploadProgressEventSender::instance(m_server.get()));
    EXPECT_EQ(sender->parent(), m_server.get());
    EXPECT_EQ(sender->objectName(), QStringLiteral("attachment_file_storage_impl::AttachmentUploadProgressEventSender"));

    const qint64 id = attachment.attachmentId();
    sender->onAttachmentChunkAppended(id, 100); // the first: sent
    sender->onAttachmentChunkAppended(id, 200); // within 500 ms: held back
    // 700 ms is more than the 500 ms window, so the next report finds the earlier one stale.
    QTest::qWait(700);
    sender->onAttachmentChunkAppended(id, 300); // finds the old report: clears it, sends nothing
    sender->onAttachmentChunkAppended(id, 400); // sent
    sender->onAttachmentChunkAppended(id, 1000); // the last: always sent
    {
        LogCapture log;
        // 1001 bytes is more than the declared size of 1000. The sender logs this and sends
        // nothing, as the expected list shows.
        sender->onAttachmentChunkAppended(id, 1001);
        EXPECT_TRUE(log.contains(QStringLiteral("attachment.fileSize() < numberOfUploadedBytes")));
    }
    const QList<qint64> expected{100, 400, 1000};
    EXPECT_EQ(progressEvents(m_bob), expected);
    // The uploader's own connection gets the same progress events as the other member.
    EXPECT_EQ(progressEvents(m_alice), expected);
}

TEST_F(AttachmentHandlersTest, RefusalsCarryTheirTexts)
{
    const Attachment attachment = create(10);
    ASSERT_FALSE(attachment.isNull());
    const qint64 id = attachment.attachmentId();
    const qint64 missing = 999;
    const QString notFound = QStringLiteral("Attachment not found by attachmentId.");

    // The missing id is refused both when setting a checksum and when appending, each with its own
    // error form.
    EXPECT_EQ(setChecksum(missing, QByteArray(20, 'c')), ResponseError(notFound));
    EXPECT_EQ(append(missing, 0, "x"), AppendAttachmentChunkError::AttachmentNotFoundByAttachmentIdError);

    struct StateCase
    {
        AttachmentState state;
        bool accepted;
    };
    // Client-side states are accepted and stored. Server-side and final states are refused, and
    // the stored state stays different from the one asked for. The last case shows a client-side
    // state is still accepted after the refusals.
    for (const StateCase &c : {StateCase{AttachmentState::ChecksumCalculationOnClientSideInProgress, true},
                               StateCase{AttachmentState::ChecksumVerificationOnServerSideInProgress, false},
                               StateCase{AttachmentState::ChecksumVerificationOnServerSideMismatch, false},
                               StateCase{AttachmentState::ChecksumVerificationOnServerSideFailed, false},
                               StateCase{AttachmentState::ReadyForDownloadFromServerToClient, false},
                               StateCase{AttachmentState::ChecksumCalculationOnClientSideFailed, true}}) {
        SCOPED_TRACE(c.state.name().toStdString());
        const auto response =
            runDirectAs<UpdateAttachmentStateResponse>(UpdateAttachmentStateRequest(nextRequestId(), id, c.state), kAlice);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->error().errorCode() == ResponseErrorCode::NoError, c.accepted)
            << response->error().errorText().toStdString();
        if (c.accepted) {
            EXPECT_EQ(stored(id).attachmentState(), c.state);
        } else {
            EXPECT_NE(stored(id).attachmentState(), c.state);
        }
    }
    // An unknown id gets the not-found text without the id, unlike the rename and delete errors,
    // which name it.
    EXPECT_EQ(runDirectAs<UpdateAttachmentStateResponse>(
                  UpdateAttachmentStateRequest(nextRequestId(), missing, AttachmentState::Initial), kAlice)
                  ->error(),
              ResponseError(notFound));

    struct RenameCase
    {
        qint64 attachmentId;
        QString name;
        QString error;
        QString storedName;
    };
    // Names are trimmed of surrounding whitespace, so "  report.pdf \n" is stored as report.pdf. A
    // name that is only whitespace is refused and the old name stays. The last case checks that
    // renaming a missing id leaves the existing attachment alone.
    for (const RenameCase &c :
         {RenameCase{id, QStringLiteral(" \t "), QStringLiteral("Attachment filename cannot be empty"),
                     QStringLiteral("a.bin")},
          RenameCase{id, QStringLiteral("  report.pdf \n"), QString(), QStringLiteral("report.pdf")},
          RenameCase{missing, QStringLiteral("x"), QStringLiteral("Attachment not found by attachmentId=999."),
                     QStringLiteral("report.pdf")}}) {
        SCOPED_TRACE(c.name.toStdString());
        const auto response =
            runDirectAs<RenameAttachmentResponse>(RenameAttachmentRequest(nextRequestId(), c.attachmentId, c.name), kAlice);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->error(), c.error.isEmpty() ? ResponseError() : ResponseError(c.error));
        EXPECT_EQ(stored(id).fileName(), c.storedName);
    }

    // Nothing stored for these ids: the reads refuse.
    const auto chunk = readChunk(AttachmentChunkRequest(nextRequestId(), id, 0, 10));
    ASSERT_TRUE(chunk);
    EXPECT_EQ(chunk->error(), ResponseError(QStringLiteral("Cannot read attachment chunk")));
    EXPECT_TRUE(chunk->data().isEmpty());
    const auto thumbnail =
        runDirectAs<AttachmentThumbnailResponse>(AttachmentThumbnailRequest(nextRequestId(), missing), kAlice);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->error(), ResponseError(QStringLiteral("Cannot read attachment thumbnail")));
    // The thumbnail answer echoes the requested id even when it refuses.
    EXPECT_EQ(thumbnail->attachmentId(), missing);

    const auto deleted = runDirectAs<DeleteAttachmentResponse>(DeleteAttachmentRequest(nextRequestId(), missing), kAlice);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->error(), ResponseError(QStringLiteral("Attachment not found by attachmentId=999.")));
}

TEST_F(AttachmentHandlersTest, ThumbnailsAreStoredAsSentAndReadBack)
{
    const Attachment attachment = create(10);
    ASSERT_FALSE(attachment.isNull());
    const qint64 id = attachment.attachmentId();
    // The explicit length of 24 keeps the whole literal, including the leading 0x89 byte. The
    // bytes are not a real image and are still accepted.
    const QByteArray image("\x89PNG not really an image", 24);
    const auto set = runDirectAs<SetAttachmentThumbnailResponse>(
        SetAttachmentThumbnailRequest(nextRequestId(), id, image), kAlice);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->error(), ResponseError());
    EXPECT_TRUE(stored(id).properties().hasThumbnail());
    // The thumbnail is written next to the attachment's file, at its path plus "_thumb.png".
    EXPECT_TRUE(QFileInfo(filePath(id) + QStringLiteral("_thumb.png")).isFile());

    const auto read = runDirectAs<AttachmentThumbnailResponse>(AttachmentThumbnailRequest(nextRequestId(), id), kAlice);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->error(), ResponseError());
    // The thumbnail comes back byte for byte as it was sent.
    EXPECT_EQ(read->thumbnailImageData(), image);

    // A missing attachment: answered with the not-found error, nothing stored.
    LogCapture log;
    const auto missing = runDirectAs<SetAttachmentThumbnailResponse>(
        SetAttachmentThumbnailRequest(nextRequestId(), 999, image), kAlice);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->error(), ResponseError(QStringLiteral("Attachment not found by attachmentId=999.")));
    EXPECT_TRUE(log.contains(QStringLiteral("Attachment not found by attachmentId=999.")));
    // No thumbnail file is written for the missing id.
    EXPECT_FALSE(QFileInfo::exists(filePath(999) + QStringLiteral("_thumb.png")));
}

TEST_F(AttachmentHandlersTest, CreateFindsTheRequestersLastMessageOrAnswersANullAttachment)
{
    const qint64 bobs = postMessage(kBob, m_roomId, QStringLiteral("bob's"));
    // With -1 the handler takes Alice's own latest message in the room. Bob's message was posted
    // later but is skipped.
    const Attachment onLast = create(5, -1);
    ASSERT_FALSE(onLast.isNull());
    EXPECT_EQ(onLast.textMessageId(), m_textMessageId); // alice's last, not bob's later one
    EXPECT_NE(onLast.textMessageId(), bobs);
    // The fixture message has a positive modification time after the attachment is added to it.
    EXPECT_GT(storedMessage(m_textMessageId).lastModifiedUtcMillis(), 0);

    LogCapture log;
    // Alice is the only member and has posted nothing here, so -1 finds no message.
    const qint64 emptyRoom = createPublicRoom(QStringLiteral("empty"), {kAlice});
    const auto none = runDirectAs<CreateAttachmentResponse>(
        CreateAttachmentRequest(nextRequestId(), emptyRoom, -1, QStringLiteral("x"), 5), kAlice);
    ASSERT_TRUE(none);
    // That case is not an error: the answer carries a null attachment and no error, and the server
    // logs the attempt.
    EXPECT_TRUE(none->attachment().isNull());
    EXPECT_EQ(none->error(), ResponseError());
    EXPECT_TRUE(log.contains(QStringLiteral("Attempt to create attachments for non-existent TextMessage.")));
}

// Through the processor: with -1 the permission is checked against the
// message the file goes to, the requester's own last one, so a later message
// of someone else neither refuses the upload nor stands in for the check.
TEST_F(AttachmentHandlersTest, CreateOnTheLastMessageIsCheckedAgainstTheMessageItGoesTo)
{
    const qint64 bobs = postMessage(kBob, m_roomId, QStringLiteral("bob's"));
    const auto response = m_alice->ask<CreateAttachmentResponse>(
        CreateAttachmentRequest(nextRequestId(), m_roomId, -1, QStringLiteral("a.bin"), 5),
        NetworkMessageType::CreateAttachmentResponse);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error(), ResponseError());
    ASSERT_FALSE(response->attachment().isNull());
    EXPECT_EQ(response->attachment().textMessageId(), m_textMessageId);
    EXPECT_TRUE(m_engine->attachmentEngine()->selectAttachmentsByTextMessageId(bobs).isEmpty());

    // Without a message of one's own in the room there is nothing to attach to.
    const qint64 bobsRoom = createPublicRoom(QStringLiteral("bob's room"), {kBob, kAlice});
    postMessage(kBob, bobsRoom, QStringLiteral("only bob here"));
    // Over the connection, the refusal arrives as a ServerErrorEvent instead of a
    // CreateAttachmentResponse. Its explanation still shows the -1 that was sent.
    const auto refused = m_alice->ask<ServerErrorEvent>(
        CreateAttachmentRequest(nextRequestId(), bobsRoom, -1, QStringLiteral("a.bin"), 5),
        NetworkMessageType::ServerErrorEvent);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->explanation(), QStringLiteral("Permission denied: TextMessage not found by textMessageId=-1."));
    // Still exactly one attachment on the fixture message: the refused request added none.
    EXPECT_EQ(m_engine->attachmentEngine()->selectAttachmentsByTextMessageId(m_textMessageId).size(), 1);
}

TEST_F(AttachmentHandlersTest, DeleteRemovesTheFilesAndAMessageLeftEmpty)
{
    // A message without text with two files.
    const qint64 filesOnly = postMessage(kAlice, m_roomId, QString());
    ASSERT_GT(filesOnly, 0);
    const Attachment first = create(4, filesOnly);
    const Attachment second = create(4, filesOnly);
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    // Only the first attachment gets a file and a thumbnail; the second stays without stored
    // bytes.
    upload(first.attachmentId(), "abcd", attachmentHandlersSha1("abcd"));
    ASSERT_TRUE(waitForState(first.attachmentId(), AttachmentState::ReadyForDownloadFromServerToClient));
    ASSERT_EQ(runDirectAs<SetAttachmentThumbnailResponse>(
                  SetAttachmentThumbnailRequest(nextRequestId(), first.attachmentId(), "png"), kAlice)
                  ->error(),
              ResponseError());
    const QString path = filePath(first.attachmentId());
    const QString root = m_dir.filePath("attachments");
    // An unrelated file in the storage root checks that cleanup stops at the attachment's own
    // directories.
    QFile other(root + QStringLiteral("/other.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    // ASSERT inside the lambda returns only from the lambda, not from the test.
    auto remove = [&](qint64 attachmentId) {
        const auto response =
            runDirectAs<DeleteAttachmentResponse>(DeleteAttachmentRequest(nextRequestId(), attachmentId), kAlice);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->error(), ResponseError());
    };
    remove(first.attachmentId());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("_thumb.png")));
    // Both directory levels above the file are removed once empty, but the storage root and the
    // unrelated file remain.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).absolutePath()));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(QFileInfo(path).absolutePath()).absolutePath()));
    EXPECT_TRUE(QFileInfo(root).isDir());
    EXPECT_TRUE(QFileInfo::exists(other.fileName()));
    // One attachment left: the message stays.
    EXPECT_FALSE(storedMessage(filesOnly).isNull());

    remove(second.attachmentId());
    EXPECT_TRUE(stored(second.attachmentId()).isNull());
    // Deleting the last attachment of a message with no text also deletes the message.
    EXPECT_TRUE(storedMessage(filesOnly).isNull());

    // A message with text stays when its last attachment goes.
    const Attachment onText = create(4);
    ASSERT_FALSE(onText.isNull());
    remove(onText.attachmentId());
    // The fixture message has text, so it survives losing its only attachment.
    EXPECT_FALSE(storedMessage(m_textMessageId).isNull());
}

} // namespace attachment_handlers_test
