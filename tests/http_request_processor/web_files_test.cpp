// Sharing files into rooms with a multipart upload, and downloading
// attachments and thumbnails, over real HTTPS connections with curl.

#include "web_test_support.h"

#include "log_capture.h"
#include "handler_run.h"
#include "multipart_test_support.h"
#include "qstring_printer.h"

#include "attachment_file_storage/attachment_file_storage.h"
#include "engine/attachment_engine.h"
#include "engine/room_engine.h"
#include "engine/text_message_engine.h"
#include "engine/user_picture_engine.h"
#include "client_server_protocol/attachment/append_attachment_chunk_request.h"
#include "client_server_protocol/attachment/append_attachment_chunk_response.h"
#include "client_server_protocol/attachment/create_attachment_request.h"
#include "client_server_protocol/attachment/create_attachment_response.h"
#include "client_server_protocol/attachment/set_attachment_file_checksum_request.h"
#include "client_server_protocol/text_message/create_text_message_response.h"
#include "engine/engine.h"
#include "http_request_processor/impl/handlers/add_attachment_task.h"
#include "http_request_processor/impl/handlers/get_attachment_json_request_handler.h"
#include "http_request_processor/impl/handlers/share_files_request_body.h"
#include "http_request_processor/impl/handlers/uploaded_file_headers.h"
#include "http_request_processor/impl/http_request_processor_impl.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/attachment/attachment_state.h"
#include "persistent_data_entities/permissions/room_permissions.h"
#include "persistent_data_entities/user/user_picture.h"
#include "persistent_data_entities/user/user_picture_properties.h"
#include "storage/storage_interface/dao/user_picture_dao.h"
#include "storage/storage_interface/storage.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/text_message/text_message_set.h"
#include "persistent_data_entities/attachment/attachment_set.h"

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QDirIterator>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtNetwork/QSslSocket>

#include <functional>

namespace {

using web_test::CurlReply;

QByteArray sha1Hex(const QByteArray &bytes)
{
    // Lower-case hex of the 20-byte SHA-1 digest, 40 characters, the form the Content-SHA1 part
    // header carries.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

// Bytes that look like the edges of a multipart body, to be carried unchanged.
QByteArray trickyBytes(int size, quint32 seed)
{
    // Seeded, so each seed gives the same bytes on every run.
    QRandomGenerator random(seed);
    QByteArray bytes;
    // Each round adds a CR LF, dashes and a line end, which resemble a multipart delimiter, and
    // then 61 random bytes. The parser must carry these inside a part unchanged.
    while (bytes.size() < size) {
        bytes += "\r\n--";
        bytes += "------------------------x\r\n\r";
        for (int i = 0; i < 61; ++i) {
            bytes += char(random.bounded(256));
        }
    }
    // The last round usually overshoots, so the result is cut to exactly `size`.
    bytes.truncate(size);
    return bytes;
}

// Runs a server with alice and bob, two public rooms A and B holding them both, and files uploaded
// with curl over HTTPS as alice.
class WebFilesTest : public web_test::WebFixture
{
protected:
    // Fixed user ids, used both to create the users and to name them in room memberships and
    // handler runs.
    static constexpr qint64 kAlice = 1;
    static constexpr qint64 kBob = 2;

    void SetUp() override
    {
        // Both directories are checked before the server is set up, since every temporary file the
        // server makes lands in m_tempDir.
        ASSERT_TRUE(m_tempDir.isValid());
        ASSERT_TRUE(m_uploadDir.isValid());
        web_test::WebFixture::SetUp();
        createUser(kAlice, QStringLiteral("alice"), QStringLiteral("alice-pw"));
        createUser(kBob, QStringLiteral("bob"), QStringLiteral("bob-pw"));
        m_roomA = createRoom(QStringLiteral("A"), RoomProperties());
        m_roomB = createRoom(QStringLiteral("B"), RoomProperties());
    }

    // A public room of alice and bob.
    qint64 createRoom(const QString &name, const RoomProperties &properties)
    {
        // The engine hands out the room id. Creation and modification times are both the current
        // time.
        const qint64 roomId = m_engine->roomEngine()->nextRoomId();
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        UserToRoomRelationProperties moderator;
        moderator.setIsModerator(true);
        // Bob is the moderator and alice a plain member, so every share here runs with a member's
        // rights, not a moderator's.
        m_engine->roomEngine()->createRoom(Room(roomId, RoomType::Public, name, properties, now, now),
                                           {UserToRoomRelation(kBob, roomId, moderator),
                                            UserToRoomRelation(kAlice, roomId, UserToRoomRelationProperties())});
        return roomId;
    }

    // A file to upload, written outside the server's temporary directory.
    QString uploadFile(const QString &name, const QByteArray &bytes)
    {
        // The file is written outside the server's temporary directory, so the checks that that
        // directory is empty see only what the server made.
        const QString path = m_uploadDir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    }

    // curl -F for a file part with its declared SHA-1 (none when empty).
    QStringList filePart(const QString &field, const QString &fileName, const QByteArray &bytes,
                         const QByteArray &declaredSha1Hex)
    {
        // In curl's -F syntax "field=@path" sends the file's bytes as the part, ";filename=" sets
        // the name the server sees, and ";headers=" adds a header to that part. The counter gives
        // each part its own local file.
        QString formField = field + QStringLiteral("=@") + uploadFile(QString::number(++m_uploadCount), bytes)
                       + QStringLiteral(";filename=") + fileName;
        if (!declaredSha1Hex.isEmpty()) {
            formField += QStringLiteral(";headers=Content-SHA1: ") + QString::fromLatin1(declaredSha1Hex);
        }
        return {QStringLiteral("-F"), formField};
    }

    // curl -F for a part with the bytes as its body and the content type.
    QStringList textPart(const QString &field, const QByteArray &bytes, const QString &contentType)
    {
        // "field=<path" sends the file's content as a plain form field with no file name, and
        // ";type=" sets its Content-Type.
        return {QStringLiteral("-F"), field + QStringLiteral("=<") + uploadFile(QString::number(++m_uploadCount), bytes)
                                          + QStringLiteral(";type=") + contentType};
    }

    QStringList messagePart(const QString &text)
    {
        // The message part is the compact JSON object {"content": text} with the application/json
        // type.
        return textPart(QStringLiteral("message"),
                        QJsonDocument(QJsonObject{{QStringLiteral("content"), text}}).toJson(QJsonDocument::Compact),
                        QStringLiteral("application/json"));
    }

    // Basic authentication as alice for every curl call made through share() and download().
    QStringList alice() const { return {QStringLiteral("-u"), QStringLiteral("alice:alice-pw")}; }

    CurlReply share(const QString &query, const QStringList &parts)
    {
        return curl(QStringLiteral("/api/v1/share-files") + query, alice() + parts);
    }

    CurlReply download(const QString &path, const QStringList &extraArgs = {})
    {
        // --path-as-is keeps ".." and encoded slashes in the path, so the server sees them as
        // sent.
        return curl(QStringLiteral("/api/v1/") + path, alice() + QStringList{QStringLiteral("--path-as-is")} + extraArgs);
    }

    QList<TextMessage> messagesIn(qint64 roomId)
    {
        QList<TextMessage> messages;
        // Up to 100 of the latest messages, the window having no budget bound.
        for (const TextMessage &message : m_engine->textMessageEngine()->selectLatestTextMessagesInRoom(
                 roomId, 0, 100, TextMessageWindowBudget::kUnbounded)) {
            messages.append(message);
        }
        // Sorted by id, so the caller gets creation order whatever order the engine returns.
        std::sort(messages.begin(), messages.end(),
                  [](const TextMessage &a, const TextMessage &b) { return a.textMessageId() < b.textMessageId(); });
        return messages;
    }

    QList<Attachment> attachmentsOf(qint64 textMessageId)
    {
        QList<Attachment> attachments;
        for (const Attachment &attachment : m_engine->attachmentEngine()->selectAttachmentsByTextMessageId(textMessageId)) {
            attachments.append(attachment);
        }
        return attachments;
    }

    // The attachments of every message in the room, summed message by message.
    int attachmentCountIn(qint64 roomId)
    {
        int count = 0;
        for (const TextMessage &message : messagesIn(roomId)) {
            count += int(attachmentsOf(message.textMessageId()).size());
        }
        return count;
    }

    AttachmentFileStorage *fileStorage() { return AttachmentFileStorage::instance(m_server.get()); }

    // An attachment of a new message of alice in room A whose file is stored
    // whole and ready for download.
    Attachment readyAttachment(const QString &fileName, const QByteArray &bytes)
    {
        // A message of alice's in room A, an attachment of the file's size, the file written and
        // the state set to ready.
        const qint64 messageId = m_engine->textMessageEngine()->createNewTextMessage(
            kAlice, m_roomA, 0, TextMessageType::Regular, TextMarkupType::TextPlain, QStringLiteral("t"),
            TextMessageProperties());
        const Attachment created = m_engine->attachmentEngine()->createNewAttachment(messageId, fileName, bytes.size());
        EXPECT_TRUE(fileStorage()->writeAttachmentFile(created.attachmentId(), bytes));
        m_engine->attachmentEngine()->setAttachmentState(created.attachmentId(),
                                                         AttachmentState::ReadyForDownloadFromServerToClient);
        // Read back from the engine, so the returned attachment carries the ready state and the
        // stored timestamps.
        return m_engine->attachmentEngine()->findAttachmentByAttachmentId(created.attachmentId());
    }

    // Runs the protocol request as alice's desktop client would have it run
    // once permitted; its one response when it is of that type.
    template<typename ResponseClass>
    std::unique_ptr<ResponseClass> askAsAlice(const client_server_protocol::Request &request)
    {
        // The handler is built as for a logged-in alice, with a session key of 32 's' bytes, and
        // run to its end.
        HandlerRun run = runHandler(m_processor->createPostLoginRequestHandler(request, kAlice, QByteArray(32, 's')),
                                    m_server.get(), request.type().name().toStdString());
        // When the response is not of the asked type, null is returned and the run still owns and
        // frees the response.
        auto *typed = dynamic_cast<ResponseClass *>(run.response.get());
        if (!typed) {
            return nullptr;
        }
        // Ownership moves from the run to the returned pointer: release() keeps the run from
        // freeing the same object.
        run.response.release();
        return std::unique_ptr<ResponseClass>(typed);
    }

    QByteArray storedFile(qint64 attachmentId)
    {
        QFile file(fileStorage()->attachmentFilePath(attachmentId));
        // An empty array when the stored file is missing or cannot be opened.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The files under the attachment directory.
    int storedFileCount()
    {
        int count = 0;
        // Counts files at any depth under the attachment directory, directories not included.
        QDirIterator files(m_dir.filePath(QStringLiteral("attachments")), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            files.next();
            ++count;
        }
        return count;
    }

    // Every temporary file of the requests so far is gone.
    void expectNoTemporaryFiles()
    {
        // Temporary files can be removed after the reply has gone out, so this waits up to 30 s
        // rather than checking once.
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_tempDir.files().isEmpty(); }, 30000))
            << m_tempDir.files().join(QStringLiteral(", ")).toStdString();
    }

    static void expectJsonReply(const CurlReply &reply, int status, const QString &errorText = QString())
    {
        // The whole JSON reply must equal this: the status alone, or the status and errorText when
        // one is given.
        QJsonObject expected{{QStringLiteral("httpStatusCode"), status}};
        if (!errorText.isEmpty()) {
            expected.insert(QStringLiteral("errorText"), errorText);
        }
        EXPECT_EQ(reply.statusCode, status) << reply.body.toStdString();
        EXPECT_EQ(reply.json(), expected) << reply.body.toStdString();
    }

    // Before the server: every temporary file it makes lands here.
    multipart_test::PrivateTempDir m_tempDir;
    // Holds the local files that curl uploads.
    QTemporaryDir m_uploadDir;
    // Increases with each part so every uploaded file gets its own name.
    int m_uploadCount = 0;
    qint64 m_roomA = 0;
    qint64 m_roomB = 0;
};

TEST_F(WebFilesTest, SharesTwoFilesIntoTwoRoomsOneAfterTheOtherAndServesThemBack)
{
    const QByteArray notes = trickyBytes(3000, 1);
    const QByteArray blob = trickyBytes(70000, 2);
    // Two roomId parameters share one message and two files into both rooms.
    const CurlReply reply =
        share(QStringLiteral("?roomId=%1&roomId=%2").arg(m_roomA).arg(m_roomB),
              messagePart(QStringLiteral("Quarterly files")) + filePart("first", "my notes.txt", notes, sha1Hex(notes))
                  + filePart("second", "blob.qqq", blob, sha1Hex(blob)));
    expectJsonReply(reply, 200);

    const QList<TextMessage> inA = messagesIn(m_roomA);
    const QList<TextMessage> inB = messagesIn(m_roomB);
    ASSERT_EQ(inA.size(), 1);
    ASSERT_EQ(inB.size(), 1);
    QList<Attachment> attachments;
    // Room A's two attachments come first, then room B's, each in upload order.
    for (const TextMessage &message : {inA.first(), inB.first()}) {
        EXPECT_EQ(message.text(), QStringLiteral("Quarterly files"));
        EXPECT_EQ(message.userId(), kAlice);
        const QList<Attachment> ofMessage = attachmentsOf(message.textMessageId());
        ASSERT_EQ(ofMessage.size(), 2);
        attachments += ofMessage;
    }
    // The second room's message was asked for after the first room's last attachment was done.
    EXPECT_GE(inB.first().createdUtcMillis(), attachments.at(1).lastModifiedUtcMillis());
    // Room B's attachments get higher ids than room A's.
    EXPECT_LT(attachments.at(1).attachmentId(), attachments.at(2).attachmentId());

    for (int i = 0; i < attachments.size(); ++i) {
        const Attachment &attachment = attachments.at(i);
        // Even positions hold the notes file and odd ones the blob, in both rooms.
        const QByteArray &content = i % 2 == 0 ? notes : blob;
        EXPECT_EQ(attachment.fileName(), i % 2 == 0 ? QStringLiteral("my notes.txt") : QStringLiteral("blob.qqq"));
        EXPECT_EQ(attachment.fileSize(), content.size());
        EXPECT_EQ(attachment.attachmentState(), AttachmentState::ReadyForDownloadFromServerToClient);
        // The stored checksum is the raw digest; its hex must match the one declared in the
        // upload.
        EXPECT_EQ(attachment.fileChecksum().toHex(), sha1Hex(content));
        EXPECT_TRUE(storedFile(attachment.attachmentId()) == content) << i;
    }
    expectNoTemporaryFiles();

    // Position 2 is room B's copy of the notes.
    const qint64 notesId = attachments.at(2).attachmentId();
    const CurlReply json = download(QStringLiteral("attachments/%1").arg(notesId));
    EXPECT_EQ(json.statusCode, 200);
    EXPECT_EQ(json.json().value(QStringLiteral("httpStatusCode")).toInt(), 200);
    EXPECT_EQ(json.json().value(QStringLiteral("attachmentState")).toString(),
              QStringLiteral("ReadyForDownloadFromServerToClient"));
    EXPECT_EQ(json.json().value(QStringLiteral("fileChecksum")).toString(), QString::fromLatin1(sha1Hex(notes)));
    // 40 hex digits are the 20 bytes of a SHA-1 digest.
    EXPECT_EQ(json.json().value(QStringLiteral("fileChecksum")).toString().size(), 40);

    // %20 in the path stands for the space in "my notes.txt".
    const CurlReply file = download(QStringLiteral("attachments/%1/my%20notes.txt").arg(notesId));
    EXPECT_EQ(file.statusCode, 200);
    EXPECT_TRUE(file.body == notes);
    EXPECT_EQ(file.header(QStringLiteral("Cache-Control")), QStringLiteral("private, max-age=86400"));
    EXPECT_EQ(file.header(QStringLiteral("Content-Disposition")), QStringLiteral("inline; filename=\"my notes.txt\""));
    EXPECT_EQ(file.header(QStringLiteral("Content-Type")), QStringLiteral("text/plain"));
    EXPECT_EQ(file.header(QStringLiteral("Content-Length")), QString::number(notes.size()));

    const qint64 blobId = attachments.at(3).attachmentId();
    // An extension the server does not know gives the generic binary type.
    const CurlReply unknownType = download(QStringLiteral("attachments/%1/blob.qqq").arg(blobId));
    EXPECT_EQ(unknownType.header(QStringLiteral("Content-Type")), QStringLiteral("application/octet-stream"));
    EXPECT_TRUE(unknownType.body == blob);

    const CurlReply ranged =
        download(QStringLiteral("attachments/%1/blob.qqq").arg(blobId), {QStringLiteral("-H"), QStringLiteral("Range: bytes=100-")});
    // An open range from byte 100 gives a partial reply with everything from there to the end.
    EXPECT_EQ(ranged.statusCode, 206);
    EXPECT_TRUE(ranged.body == blob.mid(100));
}

// A user deletes her own message that carries a file: the message, its
// attachment and the stored file go, and nothing is logged as a fault of the
// server (the attachment's deletion is announced after the message is gone).
TEST_F(WebFilesTest, DeletingOwnMessageWithAFileLogsNoFault)
{
    const QByteArray notes = trickyBytes(500, 3);
    // The share runs before the log capture starts, so only the deletion's log lines are examined.
    expectJsonReply(share(QStringLiteral("?roomId=%1").arg(m_roomA),
                          messagePart(QStringLiteral("to delete")) + filePart("file", "n.txt", notes, sha1Hex(notes))),
                    200);
    const QList<TextMessage> messages = messagesIn(m_roomA);
    ASSERT_EQ(messages.size(), 1);
    const QList<Attachment> attachments = attachmentsOf(messages.first().textMessageId());
    ASSERT_EQ(attachments.size(), 1);
    ASSERT_EQ(storedFile(attachments.first().attachmentId()), notes);

    LogCapture log;
    const CurlReply deleted = curl(QStringLiteral("/api/v1/messages/%1").arg(messages.first().textMessageId()),
                                   alice() + QStringList{QStringLiteral("-X"), QStringLiteral("DELETE")});
    EXPECT_EQ(deleted.statusCode, 200) << deleted.body.toStdString();
    EXPECT_TRUE(messagesIn(m_roomA).isEmpty());
    // The stored file can go after the reply, so its removal is waited for.
    EXPECT_TRUE(QTest::qWaitFor([this] { return storedFileCount() == 0; }, 30000));
    // No entry of the deletion may be critical, since deleting an attachment whose message is
    // already gone is expected here.
    for (const LogCapture::Entry &entry : log.entries()) {
        EXPECT_NE(entry.type, QtCriticalMsg) << entry.message.toStdString();
    }
}

TEST_F(WebFilesTest, AttachmentShowsItsCreationTimeInEveryForm)
{
    // Taken before the share, so the creation time must fall between this and the last
    // modification.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QByteArray notes = trickyBytes(3003, 3);
    expectJsonReply(share(QStringLiteral("?roomId=%1").arg(m_roomA),
                          messagePart(QStringLiteral("notes")) + filePart("file", "notes.txt", notes, sha1Hex(notes))),
                    200);
    const QList<TextMessage> messages = messagesIn(m_roomA);
    ASSERT_EQ(messages.size(), 1);
    const QList<Attachment> attachments = attachmentsOf(messages.first().textMessageId());
    ASSERT_EQ(attachments.size(), 1);
    const Attachment stored = attachments.first();
    EXPECT_GE(stored.createdUtcMillis(), before);
    EXPECT_LE(stored.createdUtcMillis(), stored.lastModifiedUtcMillis());

    const CurlReply json = download(QStringLiteral("attachments/%1").arg(stored.attachmentId()));
    // The single-attachment JSON gives the stored creation time.
    EXPECT_EQ(json.json().value(QStringLiteral("createdUtc")).toInteger(), stored.createdUtcMillis());

    // The room's message list embeds each attachment with the same creation time.
    const CurlReply page = download(QStringLiteral("rooms/%1/messages").arg(m_roomA));
    const QJsonArray listed = page.json().value(QStringLiteral("messages")).toArray();
    ASSERT_EQ(listed.size(), 1) << page.body.toStdString();
    const QJsonArray listedAttachments = listed.at(0).toObject().value(QStringLiteral("attachments")).toArray();
    ASSERT_EQ(listedAttachments.size(), 1) << page.body.toStdString();
    EXPECT_EQ(listedAttachments.at(0).toObject().value(QStringLiteral("createdUtc")).toInteger(),
              stored.createdUtcMillis());
}

TEST_F(WebFilesTest, ByteRangesOfAnAttachmentFile)
{
    const QByteArray small = trickyBytes(3003, 4);
    const QByteArray large = trickyBytes(200000, 5);
    expectJsonReply(share(QStringLiteral("?roomId=%1").arg(m_roomA),
                          messagePart(QStringLiteral("files")) + filePart("a", "small.bin", small, sha1Hex(small))
                              + filePart("b", "large.bin", large, sha1Hex(large))),
                    200);
    const QList<TextMessage> messages = messagesIn(m_roomA);
    ASSERT_EQ(messages.size(), 1);
    const QList<Attachment> attachments = attachmentsOf(messages.first().textMessageId());
    ASSERT_EQ(attachments.size(), 2);
    const QString smallPath = QStringLiteral("attachments/%1/small.bin").arg(attachments.at(0).attachmentId());
    const QString largePath = QStringLiteral("attachments/%1/large.bin").arg(attachments.at(1).attachmentId());

    // Each row gives the Range header, the expected status, the Content-Range (empty for none) and
    // the exact body. An end past the file is cut to the last byte (3002 of 3003), and a start at
    // or past the size gives 416. A range whose last byte comes before its first, or a suffix
    // range, is ignored, and the whole file comes with 200.
    const struct
    {
        const char *name;
        QString path;
        QString range;
        int status;
        QString contentRange; // empty: none
        QByteArray body;
    } rows[] = {
        {"closed range at the start", smallPath, "bytes=0-9", 206, "bytes 0-9/3003", small.left(10)},
        {"closed range inside", smallPath, "bytes=1000-1999", 206, "bytes 1000-1999/3003", small.mid(1000, 1000)},
        {"the last byte", smallPath, "bytes=3002-3002", 206, "bytes 3002-3002/3003", small.right(1)},
        {"last byte past the end", smallPath, "bytes=3000-9999", 206, "bytes 3000-3002/3003", small.mid(3000)},
        {"open range", smallPath, "bytes=100-", 206, "bytes 100-3002/3003", small.mid(100)},
        {"first byte past the end", smallPath, "bytes=3003-", 416, "bytes */3003", QByteArray()},
        {"closed range past the end", smallPath, "bytes=5000-5009", 416, "bytes */3003", QByteArray()},
        {"last before first", smallPath, "bytes=9-0", 200, QString(), small},
        {"suffix range", smallPath, "bytes=-10", 200, QString(), small},
        // Longer than one piece of the writer.
        {"closed range over many pieces", largePath, "bytes=10000-150000", 206, "bytes 10000-150000/200000",
         large.mid(10000, 140001)},
        {"open range over many pieces", largePath, "bytes=50000-", 206, "bytes 50000-199999/200000", large.mid(50000)},
    };
    // Each row is a separate request, and the row's name is shown on failure.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const CurlReply reply = download(row.path, {QStringLiteral("-H"), QStringLiteral("Range: ") + row.range});
        EXPECT_EQ(reply.statusCode, row.status);
        // Checks the Content-Range header, which is empty when the row expects none.
        EXPECT_EQ(reply.header(QStringLiteral("Content-Range")), row.contentRange);
        // The declared length must equal the body of the range, for example 140001 for bytes 10000
        // to 150000 inclusive.
        EXPECT_EQ(reply.header(QStringLiteral("Content-Length")), QString::number(row.body.size()));
        EXPECT_EQ(reply.body.size(), row.body.size());
        EXPECT_TRUE(reply.body == row.body);
    }
}

TEST_F(WebFilesTest, AttachmentPathsServeOnlyTheExactName)
{
    const QByteArray bytes("content");
    const Attachment attachment = readyAttachment(QStringLiteral("Plan B.pdf"), bytes);
    const QString id = QString::number(attachment.attachmentId());

    struct Case
    {
        QString path;
        int status;
        QString errorText;
    };
    // Only the exact stored name, percent-decoded, is served. A change of case, '+' for a space,
    // or encoded slashes give 404. An empty or extra path segment is a malformed path (400). An id
    // past the 64-bit range, 20 digits against the 19 of 9223372036854775807, is 400.
    const QList<Case> cases{
        {"attachments/" + id + "/Plan%20B.pdf", 200, {}},
        {"attachments/" + id + "/plan%20b.pdf", 404, {}},
        {"attachments/" + id + "/Plan+B.pdf", 404, {}},
        {"attachments/" + id + "/..%2f..%2fx", 404, {}},
        {"attachments/" + id + "/..%2F" + id, 404, {}},
        {"attachments/" + id + "/", 400, "Wrong request path"},
        {"attachments/" + id + "/a/b", 400, "Wrong request path"},
        // An attachment that does not exist is no refusal of an existing one.
        {"attachments/999999", 404, "Attachment not found by attachmentId=999999."},
        {"attachments/99999999999999999999", 400, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const CurlReply reply = download(c.path);
        if (c.status == 200) {
            EXPECT_EQ(reply.statusCode, 200);
            EXPECT_TRUE(reply.body == bytes);
            // The .pdf extension decides the content type.
            EXPECT_EQ(reply.header(QStringLiteral("Content-Type")), QStringLiteral("application/pdf"));
        } else {
            expectJsonReply(reply, c.status, c.errorText);
        }
    }
}

TEST_F(WebFilesTest, StoredFileMissingOrUnreadableIsAnsweredBeforeAnyFileHeader)
{
    const qint64 messageId = m_engine->textMessageEngine()->createNewTextMessage(
        kAlice, m_roomA, 0, TextMessageType::Regular, TextMarkupType::TextPlain, QStringLiteral("t"),
        TextMessageProperties());
    // Both attachments are marked ready, but no file is ever written for either.
    const Attachment missing = m_engine->attachmentEngine()->createNewAttachment(messageId, QStringLiteral("m.txt"), 10);
    const Attachment unreadable =
        m_engine->attachmentEngine()->createNewAttachment(messageId, QStringLiteral("u.txt"), 10);
    for (const Attachment &attachment : {missing, unreadable}) {
        m_engine->attachmentEngine()->setAttachmentState(attachment.attachmentId(),
                                                         AttachmentState::ReadyForDownloadFromServerToClient);
    }
    // A directory where the file should be: it exists, but no file opens there.
    ASSERT_TRUE(QDir().mkpath(fileStorage()->attachmentFilePath(unreadable.attachmentId())));

    // A missing file is 404, and a path that exists but is a directory is 500.
    for (const auto &[attachment, status] : {std::pair{missing, 404}, std::pair{unreadable, 500}}) {
        const CurlReply reply =
            download(QStringLiteral("attachments/%1/%2").arg(attachment.attachmentId()).arg(attachment.fileName()));
        expectJsonReply(reply, status);
        EXPECT_EQ(reply.header(QStringLiteral("Content-Type")), QStringLiteral("application/json"));
        EXPECT_FALSE(reply.hasHeader(QStringLiteral("Content-Disposition")));
        // The cache header of a served file must not appear on the error.
        EXPECT_NE(reply.header(QStringLiteral("Cache-Control")), QStringLiteral("private, max-age=86400"));
    }
}

TEST_F(WebFilesTest, NoStoredNameCanAddAHeader)
{
    // A quote, a backslash, CR LF and a tab: the line end could start a new header if passed
    // through.
    const QString name = QStringLiteral("a\"b\\c\r\nX-Injected: 1\t.txt");
    const Attachment attachment = readyAttachment(name, "abc");

    // The name is percent-encoded into the path, so the request reaches the exact stored name.
    const CurlReply reply = download(QStringLiteral("attachments/%1/%2")
                                         .arg(attachment.attachmentId())
                                         .arg(QString::fromLatin1(QUrl::toPercentEncoding(name))));
    EXPECT_EQ(reply.statusCode, 200);
    EXPECT_TRUE(reply.body == "abc");
    EXPECT_FALSE(reply.hasHeader(QStringLiteral("X-Injected")));
    // In the quoted filename the quote and backslash are escaped with a backslash, and the CR, LF
    // and tab are dropped, so "X-Injected: 1" stays inside the value.
    EXPECT_EQ(reply.header(QStringLiteral("Content-Disposition")),
              QStringLiteral("inline; filename=\"a\\\"b\\\\cX-Injected: 1.txt\""));
}

// A file a browser could run as a page of this server (where its script
// would act with the viewer's session) comes as a download; every file comes
// with a policy under which no script runs, and the browser may not guess
// another type.
TEST_F(WebFilesTest, FilesThatCouldRunScriptComeAsDownloadsAndNoFileRunsScript)
{
    using http_request_processor_impl::UploadedFileHeaders;
    // A page with script, the same bytes for every row.
    const QByteArray bytes = "<html><script>fetch('/api/v1/rooms')</script></html>";
    // Types that can run script (HTML, XHTML, SVG, XML, XSL, JavaScript) come with an "attachment"
    // disposition, matched by extension in any case. The others stay inline. "page.html.txt" is
    // judged by its last extension only.
    const struct
    {
        QString fileName;
        QString contentType; // empty: not compared
        bool download;
    } rows[] = {
        {"report.html", "text/html", true},
        {"page.htm", "text/html", true},
        {"notes.xhtml", "application/xhtml+xml", true},
        {"logo.svg", "image/svg+xml", true},
        {"LOGO.SVG", "", true},
        {"feed.xml", "application/xml", true},
        {"style.xsl", "", true},
        {"app.js", "", true},
        {"photo.png", "image/png", false},
        {"scan.JPG", "", false},
        {"manual.pdf", "application/pdf", false},
        {"clip.mp4", "video/mp4", false},
        {"song.mp3", "audio/mpeg", false},
        {"notes.txt", "text/plain", false},
        {"page.html.txt", "text/plain", false},
        {"blob.qqq", "application/octet-stream", false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.fileName.toStdString());
        const Attachment attachment = readyAttachment(row.fileName, bytes);
        const CurlReply reply =
            download(QStringLiteral("attachments/%1/%2").arg(attachment.attachmentId()).arg(row.fileName));
        EXPECT_EQ(reply.statusCode, 200);
        EXPECT_TRUE(reply.body == bytes);
        if (!row.contentType.isEmpty()) {
            EXPECT_EQ(reply.header(QStringLiteral("Content-Type")), row.contentType);
        }
        EXPECT_EQ(reply.header(QStringLiteral("Content-Disposition")),
                  (row.download ? QStringLiteral("attachment") : QStringLiteral("inline"))
                      + QStringLiteral("; filename=\"") + row.fileName + QLatin1Char('"'));
        // nosniff keeps the browser from guessing a type other than the one sent.
        EXPECT_EQ(reply.header(QStringLiteral("X-Content-Type-Options")), QStringLiteral("nosniff"));
        const QString policy = reply.header(QStringLiteral("Content-Security-Policy"));
        // PDF files get their own policy, and every other file gets the common one.
        EXPECT_EQ(policy,
                  row.fileName.endsWith(QStringLiteral(".pdf")) ? UploadedFileHeaders::kPdfContentSecurityPolicy
                                                                : UploadedFileHeaders::kContentSecurityPolicy);
        EXPECT_TRUE(policy.contains(QStringLiteral("default-src 'none'")));
        // Neither policy names script at all, on top of defaulting to 'none'.
        EXPECT_FALSE(policy.contains(QStringLiteral("script"))) << policy.toStdString();
        EXPECT_EQ(reply.header(QStringLiteral("Cache-Control")), QStringLiteral("private, max-age=86400"));
    }
}

// A partial upload of a desktop client (through the protocol) is no file to
// serve: refused whole and in ranges, and not cached, until it is complete.
TEST_F(WebFilesTest, AFileIsServedOnlyOnceItsUploadIsComplete)
{
    using namespace client_server_protocol;
    // 600000 bytes, sent in two chunks of 250000 and 350000.
    const QByteArray bytes = trickyBytes(600000, 9);
    const qint64 messageId = m_engine->textMessageEngine()->createNewTextMessage(
        kAlice, m_roomA, 0, TextMessageType::Regular, TextMarkupType::TextPlain, QStringLiteral("t"),
        TextMessageProperties());
    // The attachment is created as the desktop client does it, and so is still an upload in
    // progress.
    const auto created = askAsAlice<CreateAttachmentResponse>(
        CreateAttachmentRequest(1, m_roomA, messageId, QStringLiteral("upload.bin"), bytes.size()));
    ASSERT_TRUE(created && !created->attachment().isNull());
    const qint64 id = created->attachment().attachmentId();
    const auto checksum = askAsAlice<SetAttachmentFileChecksumResponse>(
        SetAttachmentFileChecksumRequest(2, id, QCryptographicHash::hash(bytes, QCryptographicHash::Sha1)));
    // No error: equal to a default-constructed ResponseError.
    ASSERT_TRUE(checksum && checksum->error() == ResponseError());
    const auto first =
        askAsAlice<AppendAttachmentChunkResponse>(AppendAttachmentChunkRequest(3, id, 0, bytes.left(250000)));
    ASSERT_TRUE(first && first->error() == AppendAttachmentChunkError::Ok);
    ASSERT_EQ(storedFile(id).size(), 250000);

    const QString path = QStringLiteral("attachments/%1/upload.bin").arg(id);
    const QString notReady = http_request_processor_impl::GetAttachmentJsonRequestHandler::kFileNotReadyText;
    // A whole request, an open range and a closed range are all refused the same way while the
    // upload is partial.
    for (const QString &range : {QString(), QStringLiteral("bytes=0-"), QStringLiteral("bytes=100-199")}) {
        SCOPED_TRACE(range.toStdString());
        const CurlReply reply =
            download(path, range.isEmpty() ? QStringList() : QStringList{QStringLiteral("-H"), "Range: " + range});
        expectJsonReply(reply, 409, notReady);
        // no-store keeps the refusal from being cached, so the file can be fetched once it is
        // complete.
        EXPECT_TRUE(reply.header(QStringLiteral("Cache-Control")).contains(QStringLiteral("no-store")))
            << reply.header(QStringLiteral("Cache-Control")).toStdString();
        EXPECT_FALSE(reply.hasHeader(QStringLiteral("Content-Range")));
        EXPECT_FALSE(reply.hasHeader(QStringLiteral("Content-Disposition")));
    }
    // The form says why.
    const CurlReply form = download(QStringLiteral("attachments/%1").arg(id));
    EXPECT_EQ(form.json().value(QStringLiteral("attachmentState")).toString(),
              QStringLiteral("UploadFromClientToServerInProgress"));
    EXPECT_EQ(form.json().value(QStringLiteral("fileSize")).toInteger(), bytes.size());

    const auto rest =
        askAsAlice<AppendAttachmentChunkResponse>(AppendAttachmentChunkRequest(4, id, 250000, bytes.mid(250000)));
    ASSERT_TRUE(rest && rest->error() == AppendAttachmentChunkError::Ok);
    // The state turns ready some time after the last chunk is accepted, so it is waited for.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return m_engine->attachmentEngine()->findAttachmentByAttachmentId(id).attachmentState()
                == AttachmentState::ReadyForDownloadFromServerToClient;
        },
        30000));
    const CurlReply whole = download(path);
    EXPECT_EQ(whole.statusCode, 200);
    EXPECT_TRUE(whole.body == bytes);
    EXPECT_EQ(whole.header(QStringLiteral("Cache-Control")), QStringLiteral("private, max-age=86400"));
    const CurlReply ranged = download(path, {QStringLiteral("-H"), QStringLiteral("Range: bytes=250000-")});
    EXPECT_EQ(ranged.statusCode, 206);
    // The last byte is 599999, one less than the size of 600000.
    EXPECT_EQ(ranged.header(QStringLiteral("Content-Range")), QStringLiteral("bytes 250000-599999/600000"));
    EXPECT_TRUE(ranged.body == bytes.mid(250000));

    // Every state short of ready, whatever the stored file holds.
    const AttachmentState notReadyStates[] = {
        AttachmentState::Initial,
        AttachmentState::ChecksumCalculationOnClientSideInProgress,
        AttachmentState::ChecksumCalculationOnClientSideFailed,
        AttachmentState::UploadFromClientToServerInProgress,
        AttachmentState::UploadFromClientToServerFailed,
        AttachmentState::ChecksumVerificationOnServerSideInProgress,
        AttachmentState::ChecksumVerificationOnServerSideMismatch,
        AttachmentState::ChecksumVerificationOnServerSideFailed,
    };
    // The complete file stays stored while the state is stepped through each value short of ready,
    // and every one gives 409.
    for (const AttachmentState state : notReadyStates) {
        SCOPED_TRACE(state.name().toStdString());
        m_engine->attachmentEngine()->setAttachmentState(id, state);
        expectJsonReply(download(path), 409, notReady);
    }
}

// Bodies without a part a share can use, each answered 400 with its reason
// at once (not when the body's time runs out), and nothing is made.
TEST_F(WebFilesTest, FormsWithoutAUsablePartAreAnsweredAtOnce)
{
    // Each body is a raw form with boundary x. A form with no parts at all, or a part head without
    // a colon, is malformed. Every other row parses but has no message part the share can use.
    const QString malformed = http_request_processor_impl::HttpRequestProcessorImpl::kMalformedBodyText;
    const struct
    {
        const char *name;
        QByteArray body;
        QString errorText;
    } rows[] = {
        {"one part with neither headers nor content", "--x\r\n\r\n--x--\r\n", "Message part not found"},
        {"no parts at all", "--x--\r\n", malformed},
        {"a part without Content-Disposition", "--x\r\nContent-Type: text/plain\r\n\r\nhello\r\n--x--\r\n",
         "Message part not found"},
        {"a part without a name", "--x\r\nContent-Disposition: form-data\r\n\r\nhello\r\n--x--\r\n",
         "Message part not found"},
        {"only an empty file part",
         "--x\r\nContent-Disposition: form-data; name=\"f\"; filename=\"a.txt\"\r\n\r\n\r\n--x--\r\n",
         "Message part not found"},
        {"only a file part that ends after its head",
         "--x\r\nContent-Disposition: form-data; name=\"f\"; filename=\"a.txt\"\r\n\r\n--x--\r\n",
         "Message part not found"},
        {"an empty message part that ends after its head",
         "--x\r\nContent-Disposition: form-data; name=\"message\"\r\nContent-Type: application/json\r\n\r\n--x--\r\n",
         "Message part not found"},
        {"a part head without a colon", "--x\r\nNoColon\r\n\r\nv\r\n--x--\r\n", malformed},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The body goes from a file through --data-binary, so curl sends it byte for byte with the
        // given boundary.
        const QString bodyPath = uploadFile(QString::number(++m_uploadCount), row.body);
        const CurlReply reply =
            share(QStringLiteral("?roomId=%1").arg(m_roomA),
                  {QStringLiteral("-H"), QStringLiteral("Content-Type: multipart/form-data; boundary=x"),
                   QStringLiteral("--data-binary"), QLatin1Char('@') + bodyPath});
        expectJsonReply(reply, 400, row.errorText);
        // Checked after each row, so a refused body leaves no temporary file.
        expectNoTemporaryFiles();
    }
    // None of the rows created a message.
    EXPECT_TRUE(messagesIn(m_roomA).isEmpty());
}

TEST_F(WebFilesTest, ThumbnailIsJpegAndNotCached)
{
    // A 64 by 48 single-colour PNG set as bob's picture, and its thumbnail taken from the engine
    // to compare with.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
    m_engine->userPictureEngine()->setUserPicture(kBob, png, UserPictureProperties());
    const QByteArray thumbnail = m_engine->userPictureEngine()->userThumbnail(kBob);
    ASSERT_FALSE(thumbnail.isEmpty());

    // Both spellings of the route serve the same thumbnail.
    for (const QString &path : {QStringLiteral("users/2/thumbnail.jpg"), QStringLiteral("users/2/thumbnail_jpg")}) {
        const CurlReply reply = download(path);
        EXPECT_EQ(reply.statusCode, 200) << path.toStdString();
        EXPECT_TRUE(reply.body == thumbnail);
        EXPECT_TRUE(reply.body.startsWith("\xFF\xD8"));
        EXPECT_EQ(reply.header(QStringLiteral("Content-Type")), QStringLiteral("image/jpeg"));
        EXPECT_EQ(reply.header(QStringLiteral("Content-Disposition")), QStringLiteral("inline; filename=\"thumbnail.jpg\""));
        EXPECT_EQ(reply.header(QStringLiteral("X-Content-Type-Options")), QStringLiteral("nosniff"));
        EXPECT_EQ(reply.header(QStringLiteral("Content-Security-Policy")),
                  http_request_processor_impl::UploadedFileHeaders::kContentSecurityPolicy);
        EXPECT_TRUE(reply.hasHeader(QStringLiteral("Cache-Control")));
        // A Cache-Control header is sent, but not the one attachments get.
        EXPECT_NE(reply.header(QStringLiteral("Cache-Control")), QStringLiteral("private, max-age=86400"));
    }
    // Alice (user 1) has no picture: 200 with an empty body and Content-Length 0.
    const CurlReply noPicture = download(QStringLiteral("users/1/thumbnail.jpg"));
    EXPECT_EQ(noPicture.statusCode, 200);
    EXPECT_TRUE(noPicture.body.isEmpty());
    EXPECT_EQ(noPicture.header(QStringLiteral("Content-Length")), QStringLiteral("0"));
    // A user id past the 64-bit range is a malformed request.
    expectJsonReply(download(QStringLiteral("users/99999999999999999999/thumbnail.jpg")), 400);
}

// The route runs the protocol's request: a thumbnail not yet in memory is made
// off the main thread and sent when done; a picture an older server stored
// past the pixel bound (5500 by 5500 zero pixels, 117 KB) gives an empty body.
TEST_F(WebFilesTest, ThumbnailIsMadeOnDemandAndAPictureStoredPastTheBoundGivesNone)
{
    // A 3000 by 2000 JPEG. Its thumbnail, made on request, is 64 by 64.
    QImage photo(3000, 2000, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer jpegBuffer(&jpeg);
    ASSERT_TRUE(jpegBuffer.open(QIODevice::WriteOnly) && photo.save(&jpegBuffer, "JPEG"));
    m_engine->userPictureEngine()->setUserPicture(kBob, jpeg, UserPictureProperties());
    const CurlReply made = download(QStringLiteral("users/2/thumbnail.jpg"));
    EXPECT_EQ(made.statusCode, 200);
    EXPECT_EQ(QImage::fromData(made.body, "JPEG").size(), QSize(64, 64));

    // 5500 by 5500 pixels is 30.25 million, all zero, so the PNG is small while its decoded size
    // is large.
    QImage zero(5500, 5500, QImage::Format_ARGB32);
    zero.fill(0);
    QByteArray bomb;
    QBuffer bombBuffer(&bomb);
    ASSERT_TRUE(bombBuffer.open(QIODevice::WriteOnly) && zero.save(&bombBuffer, "PNG"));
    // Written through the storage layer rather than the picture engine, for user 1 with both
    // timestamps at 1.
    m_storage->userPictureDao()->insertOrReplaceUserPicture(UserPicture(1, bomb, UserPictureProperties(), 1, 1));
    const CurlReply none = download(QStringLiteral("users/1/thumbnail.jpg"));
    EXPECT_EQ(none.statusCode, 200);
    EXPECT_TRUE(none.body.isEmpty());
}

// Every reply of a share that a client can provoke, and what it leaves behind.
TEST_F(WebFilesTest, ShareRepliesAndWhatTheyCreate)
{
    const QByteArray bytes = trickyBytes(5000, 3);
    const QByteArray sha1 = sha1Hex(bytes);
    // A room whose own permissions deny sending files into its main thread.
    RoomProperties noFiles;
    RoomPermissions denyFiles;
    denyFiles.setCanSendFilesIntoRoomInMainThread(PermissionState::Denied);
    noFiles.setSpecificRoomPermissions(denyFiles);
    const qint64 roomWithoutFiles = createRoom(QStringLiteral("no files"), noFiles);
    // A room where only bob is a member, so alice cannot post there.
    const qint64 roomOfOthers = m_engine->roomEngine()->nextRoomId();
    m_engine->roomEngine()->createRoom(Room(roomOfOthers, RoomType::Public, QStringLiteral("others"), RoomProperties(),
                                            QDateTime::currentMSecsSinceEpoch(), QDateTime::currentMSecsSinceEpoch()),
                                       {UserToRoomRelation(kBob, roomOfOthers, UserToRoomRelationProperties())});

    // Each case gives the query and the parts, the status, an errorText prefix (empty for none),
    // and how many messages and attachments it adds to the target room.
    struct Case
    {
        const char *name;
        // The query and the parts are built when the case runs, so each file part writes its own
        // local file then.
        std::function<QString()> query;
        std::function<QStringList()> parts;
        int status;
        QString errorText; // a prefix
        int messages;      // created in the target room
        int attachments;
    };
    const auto roomA = [this] { return QStringLiteral("?roomId=%1").arg(m_roomA); };
    const auto file = [&] { return filePart("f", "f.bin", bytes, sha1); };
    // 5000 more members after "content" go well past the limit of 1024 JSON values, giving 413.
    QByteArray wideMessage = R"({"content": "t")";
    for (int i = 0; i < 5000; ++i) {
        wideMessage += ",\"k" + QByteArray::number(i) + "\":1";
    }
    wideMessage += "}";
    // roomId is read before rid: a roomId that is not a number still counts as given and hides
    // rid, while rid alone is taken. An empty file part is no attachment. Refusals from the
    // permission checks come back as 500, and a room that does not exist as 404.
    const QList<Case> cases{
        {"no room id", [] { return QString(); }, [&] { return messagePart("t") + file(); }, 400, "Room ID required", 0,
         0},
        {"roomId values that are no number hide rid",
         [this] { return QStringLiteral("?roomId=x&rid=%1").arg(m_roomA); }, [&] { return messagePart("t") + file(); },
         400, "Room ID required", 0, 0},
        {"rid without roomId",
         [this] { return QStringLiteral("?rid=%1").arg(m_roomA); },
         [&] { return messagePart("t") + file(); },
         200,
         {},
         1,
         1},
        {"body that is no form", roomA,
         [] {
             return QStringList{QStringLiteral("--data"), QStringLiteral("x=1")};
         },
         400, "Empty request body", 0, 0},
        {"form announced with an empty body", roomA,
         [] {
             return QStringList{QStringLiteral("-H"), QStringLiteral("Content-Type: multipart/form-data; boundary=x"),
                                QStringLiteral("--data-binary"), QString()};
         },
         400, "Empty request body", 0, 0},
        {"text part of another type", roomA,
         [&] { return textPart("message", R"({"content": "t"})", "text/plain") + file(); }, 400,
         "Message part not found", 0, 0},
        {"message part in capitals with charset",
         roomA,
         [&] { return textPart("message", R"({"content": "t"})", "APPLICATION/JSON; charset=utf-8") + file(); },
         200,
         {},
         1,
         1},
        {"message part that is no JSON", roomA,
         [&] { return textPart("message", "{nope", "application/json") + file(); }, 400, "JSON Parse Error: ", 0, 0},
        {"message part of many members", roomA,
         [&] { return textPart("message", wideMessage, "application/json") + file(); }, 413,
         "The request body holds more than the 1024 JSON values", 0, 0},
        {"file part without Content-SHA1", roomA,
         [&] { return messagePart("t") + file() + filePart("g", "g.bin", bytes, {}); }, 400, "Attachment hash required",
         0, 0},
        {"empty file part is no file",
         roomA,
         [&] { return messagePart("t") + filePart("g", "g.bin", {}, {}); },
         200,
         {},
         1,
         0},
        {"room the user is not in", [&] { return QStringLiteral("?roomId=%1").arg(roomOfOthers); },
         [&] { return messagePart("t") + file(); }, 500, "Fail to start CreateTextMessageRequest processing", 0, 0},
        {"room that takes no files", [&] { return QStringLiteral("?roomId=%1").arg(roomWithoutFiles); },
         [&] { return messagePart("t") + file(); }, 500, "Cannot start CreateAttachmentRequest processing", 0, 0},
        {"room that does not exist", [] { return QStringLiteral("?roomId=987654"); },
         [&] { return messagePart("t") + file(); }, 404, "Room not found by roomId=987654.", 0, 0},
        // All or nothing across rooms too: the first room keeps nothing.
        {"second room takes no files",
         [&] { return QStringLiteral("?roomId=%1&roomId=%2").arg(m_roomA).arg(roomWithoutFiles); },
         [&] { return messagePart("t") + file(); }, 500, "Cannot start CreateAttachmentRequest processing", 0, 0},
        {"second file of the wrong checksum", roomA,
         [&] { return messagePart("t") + file() + filePart("g", "g.bin", bytes, sha1Hex("other")); }, 400,
         "Attachment checksum mismatch", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString query = c.query();
        // The target room is found from the query text. The others room is checked first, then the
        // room without files, and m_roomA is the default, which covers the unknown room 987654 as
        // well.
        const qint64 target = query.contains(QString::number(roomOfOthers)) ? roomOfOthers
                              : query.contains(QString::number(roomWithoutFiles)) ? roomWithoutFiles
                                                                                  : m_roomA;
        // Counts before the share, so only what the share adds is compared.
        const int messagesBefore = int(messagesIn(target).size());
        const int attachmentsBefore = attachmentCountIn(target);

        const CurlReply reply = share(query, c.parts());
        EXPECT_EQ(reply.statusCode, c.status) << reply.body.toStdString();
        EXPECT_EQ(reply.json().value(QStringLiteral("httpStatusCode")).toInt(), c.status);
        // An empty prefix matches any text, so the next check says whether errorText may be
        // present at all.
        EXPECT_TRUE(reply.json().value(QStringLiteral("errorText")).toString().startsWith(c.errorText))
            << reply.body.toStdString();
        EXPECT_EQ(reply.json().contains(QStringLiteral("errorText")), !c.errorText.isEmpty());
        EXPECT_EQ(messagesIn(target).size() - messagesBefore, c.messages);
        EXPECT_EQ(attachmentCountIn(target) - attachmentsBefore, c.attachments);
        expectNoTemporaryFiles();
    }
}

// A share is all or nothing: a file refused or not stored leaves no
// message, attachment or stored file behind, and no event went out for them.
TEST_F(WebFilesTest, UploadThatFailsVerificationOrStorageLeavesNothing)
{
    int engineEvents = 0;
    // Counts every engine event, to show that no refused share announced anything.
    QObject::connect(m_engine.get(), &Engine::engineEvent, m_server.get(), [&] { ++engineEvents; });
    const QByteArray bytes = trickyBytes(4000, 4);
    const CurlReply mismatch = share(QStringLiteral("?roomId=%1").arg(m_roomA),
                                     messagePart("t") + filePart("f", "f.bin", bytes, sha1Hex("other bytes").toUpper()));
    expectJsonReply(mismatch, 400, QStringLiteral("Attachment checksum mismatch"));
    EXPECT_TRUE(messagesIn(m_roomA).isEmpty());
    expectNoTemporaryFiles();

    // Nowhere to store the file: the attachment directory is taken by a plain file.
    QFile blocker(m_dir.filePath(QStringLiteral("attachments")));
    // The attachment directory is removed and a plain file put at its path, so no attachment file
    // can be stored there.
    ASSERT_TRUE(QDir(blocker.fileName()).removeRecursively());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const CurlReply unstored =
        share(QStringLiteral("?roomId=%1").arg(m_roomA), messagePart("t") + filePart("f", "f.bin", bytes, sha1Hex(bytes)));
    expectJsonReply(unstored, 500, QStringLiteral("Attachment data read error"));
    EXPECT_TRUE(messagesIn(m_roomA).isEmpty());
    expectNoTemporaryFiles();
    // No event went out for the failed share or for the mismatch before it.
    EXPECT_EQ(engineEvents, 0);

    // Two rooms, the second failing after the first room's file was stored:
    // that file goes with the rolled-back attachment.
    ASSERT_TRUE(blocker.remove());
    RoomProperties noFiles;
    RoomPermissions denyFiles;
    denyFiles.setCanSendFilesIntoRoomInMainThread(PermissionState::Denied);
    noFiles.setSpecificRoomPermissions(denyFiles);
    const qint64 roomWithoutFiles = createRoom(QStringLiteral("no files"), noFiles);
    engineEvents = 0;
    const CurlReply second = share(QStringLiteral("?roomId=%1&roomId=%2").arg(m_roomA).arg(roomWithoutFiles),
                                   messagePart("t") + filePart("f", "f.bin", bytes, sha1Hex(bytes)));
    expectJsonReply(second, 500, QStringLiteral("Cannot start CreateAttachmentRequest processing"));
    EXPECT_TRUE(messagesIn(m_roomA).isEmpty());
    EXPECT_TRUE(messagesIn(roomWithoutFiles).isEmpty());
    EXPECT_EQ(engineEvents, 0);
    // Room A's stored file was removed along with its rolled-back attachment.
    EXPECT_EQ(storedFileCount(), 0);

    // The ids handed out again serve the next share.
    const CurlReply stored = share(QStringLiteral("?roomId=%1").arg(m_roomA),
                                   messagePart("t") + filePart("f", "f.bin", bytes, sha1Hex(bytes)));
    // Once the blocker is gone, a share into room A works again.
    expectJsonReply(stored, 200);
    const QList<TextMessage> messages = messagesIn(m_roomA);
    ASSERT_EQ(messages.size(), 1);
    const QList<Attachment> attachments = attachmentsOf(messages.first().textMessageId());
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments.first().attachmentState(), AttachmentState::ReadyForDownloadFromServerToClient);
    EXPECT_EQ(storedFile(attachments.first().attachmentId()), bytes);
}

namespace {

// A share-files request of alice's over a kept-alive connection, its form
// framed by its Content-Length.
QByteArray shareRequest(qint64 roomId, const QByteArray &form)
{
    // A raw HTTP/1.1 request with keep-alive and alice's Basic credentials. The Content-Length is
    // the whole form, including anything placed after its close delimiter.
    return "POST /api/v1/share-files?roomId=" + QByteArray::number(roomId)
        + " HTTP/1.1\r\nHost: x\r\nConnection: keep-alive\r\nAuthorization: Basic "
        + QByteArray("alice:alice-pw").toBase64()
        + "\r\nContent-Type: multipart/form-data; boundary=XyZ\r\nContent-Length: " + QByteArray::number(form.size())
        + "\r\n\r\n" + form;
}

// A form with the message text and one file, up to its close delimiter, then `end`.
QByteArray shareForm(const QString &text, const QByteArray &file, const QByteArray &end)
{
    // The JSON message part and one file part with its SHA-1. `end` follows "--XyZ--" and is still
    // inside the request's length.
    return "--XyZ\r\nContent-Disposition: form-data; name=\"message\"\r\nContent-Type: application/json\r\n\r\n"
        + QJsonDocument(QJsonObject{{QStringLiteral("content"), text}}).toJson(QJsonDocument::Compact)
        + "\r\n--XyZ\r\nContent-Disposition: form-data; name=\"f\"; filename=\"f.bin\"\r\nContent-SHA1: "
        + sha1Hex(file) + "\r\n\r\n" + file + "\r\n--XyZ--" + end;
}

// The statuses of the next `count` replies on the connection; fewer when they
// do not come in time.
QList<int> readReplies(QSslSocket *socket, int count, int timeoutMs)
{
    // `received` and `statuses` live outside the wait's condition, so bytes read in one check
    // carry over to the next.
    QByteArray received;
    QList<int> statuses;
    (void)QTest::qWaitFor(
        [&] {
            received += socket->readAll();
            for (;;) {
                // A reply is complete once its head has ended and its body is fully received.
                const qsizetype headEnd = received.indexOf("\r\n\r\n");
                if (headEnd < 0) {
                    break;
                }
                const QRegularExpressionMatch length =
                    QRegularExpression(QStringLiteral("\r\nContent-Length: (\\d+)\r\n"))
                        .match(QString::fromLatin1(received.left(headEnd + 2)));
                // A reply without Content-Length counts as having no body.
                const qsizetype end = headEnd + 4 + (length.hasMatch() ? length.captured(1).toLongLong() : 0);
                if (received.size() < end) {
                    break;
                }
                // "HTTP/1.1 " is 9 characters, so bytes 9 to 11 are the status, for example 200 in
                // "HTTP/1.1 200 OK".
                statuses.append(received.mid(9, 3).toInt());
                // The finished reply is removed, so the next one starts at the front of the
                // buffer.
                received.remove(0, end);
            }
            return statuses.size() >= count;
        },
        timeoutMs);
    // The wait's result is not checked: a timeout shows up as fewer statuses than asked for.
    return statuses;
}

} // namespace

// A form is framed by its Content-Length, as every body: one whose close
// delimiter has no line end after it is answered at once, and what follows
// the delimiter within the length (an epilogue) is dropped, so a request
// placed there is never carried out. The requests after the form on the same
// connection are.
TEST_F(WebFilesTest, FormIsFramedByItsContentLength)
{
    LogCapture logs;
    const QByteArray first = trickyBytes(3000, 11);
    const QByteArray second = trickyBytes(5000, 12);
    const QByteArray third = "third file";
    QSslSocket *socket = connectTlsClient();

    // Well within the time a body that is still coming is waited for.
    socket->write(shareRequest(m_roomA, shareForm(QStringLiteral("no line end"), first, QByteArray())));
    // Answered within 20 s even though no line end follows "--XyZ--".
    EXPECT_EQ(readReplies(socket, 1, 20000), QList<int>{200});

    // A whole share request for room B, placed after the close delimiter of the next form as its
    // epilogue.
    const QByteArray smuggled = shareRequest(m_roomB, shareForm(QStringLiteral("smuggled"), "smuggled file", "\r\n"));
    // Two requests in one write: the epilogue form carrying the room B request, then a normal one.
    socket->write(shareRequest(m_roomA, shareForm(QStringLiteral("epilogue"), second, "\r\n" + smuggled))
                  + shareRequest(m_roomA, shareForm(QStringLiteral("after"), third, "\r\n")));
    // Exactly two replies come and the connection stays open, so the request in the epilogue was
    // not run.
    EXPECT_EQ(readReplies(socket, 2, 30000), (QList<int>{200, 200}));
    EXPECT_EQ(socket->state(), QAbstractSocket::ConnectedState);

    // Nothing reached room B.
    EXPECT_TRUE(messagesIn(m_roomB).isEmpty());
    const QList<TextMessage> messages = messagesIn(m_roomA);
    QStringList texts;
    QList<QByteArray> files;
    for (const TextMessage &message : messages) {
        texts.append(message.text());
        for (const Attachment &attachment : attachmentsOf(message.textMessageId())) {
            files.append(storedFile(attachment.attachmentId()));
        }
    }
    // The three forms ran in order, each with its own file intact.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("no line end"), QStringLiteral("epilogue"), QStringLiteral("after")}));
    EXPECT_TRUE(files == (QList<QByteArray>{first, second, third}));
    expectNoTemporaryFiles();
    EXPECT_FALSE(logs.contains(QtCriticalMsg, QString()));
}

// Raw uploads that never complete: the connection is closed without a reply
// and nothing of them stays in the temporary directory. A client that ends
// its upload early is no fault of the server's, and is not logged as one.
TEST_F(WebFilesTest, BrokenUploadsLeaveNoTemporaryFile)
{
    LogCapture logs;
    // Valid credentials, so the uploads are refused for their bodies, not for the sender.
    const QByteArray credentials = "Authorization: Basic " + QByteArray("alice:alice-pw").toBase64() + "\r\n";
    const QByteArray head = "POST /api/v1/share-files?roomId=" + QByteArray::number(m_roomA)
        + " HTTP/1.1\r\nHost: x\r\n" + credentials
        + "Content-Type: multipart/form-data; boundary=XyZ\r\nContent-Length: ";
    // The declared Content-SHA1 does not matter here, since neither upload gets as far as
    // verification.
    const QByteArray part = "--XyZ\r\nContent-Disposition: form-data; name=\"f\"; filename=\"f.bin\"\r\n"
                            "Content-SHA1: 00\r\n\r\n"
                            + trickyBytes(200000, 5);
    // The file part, then a second part whose head line has no colon.
    const QByteArray broken = part + "\r\n--XyZ\r\nNoColon\r\n\r\nx\r\n--XyZ--\r\n";
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool clientCloses;
    };
    // In the first case the declared length is twice what is sent, so the body never completes. In
    // the second the full body arrives with a malformed part.
    const QList<Case> cases{
        {"closed midway", head + QByteArray::number(2 * part.size()) + "\r\n\r\n" + part, true},
        {"malformed part header", head + QByteArray::number(broken.size()) + "\r\n\r\n" + broken, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QSslSocket *socket = connectTlsClient();
        socket->write(c.bytes);
        if (c.clientCloses) {
            // The server has started writing the part's file.
            EXPECT_TRUE(QTest::qWaitFor([this] { return !m_tempDir.files().isEmpty(); }, 30000));
            socket->disconnectFromHost();
        }
        QByteArray received;
        EXPECT_TRUE(QTest::qWaitFor(
            [socket, &received] {
                // Bytes are gathered until the server closes, with a last read after the loop.
                received += socket->readAll();
                return socket->state() == QAbstractSocket::UnconnectedState;
            },
            30000));
        received += socket->readAll();
        if (c.clientCloses) {
            // A client that breaks off gets no reply.
            EXPECT_TRUE(received.isEmpty());
        } else {
            // The broken form is answered, and the connection closes after it.
            EXPECT_TRUE(received.startsWith("HTTP/1.1 400 ")) << received.toStdString();
            EXPECT_TRUE(received.contains("\r\nConnection: close\r\n")) << received.toStdString();
        }
        expectNoTemporaryFiles();
    }
    EXPECT_TRUE(messagesIn(m_roomA).isEmpty());
    EXPECT_FALSE(logs.contains(QtCriticalMsg, QString()));
}

// An upload whose sender fails authentication is answered from its head: no
// part of it reaches a temporary file, even while the client goes on sending.
TEST_F(WebFilesTest, UnauthenticatedUploadWritesNothing)
{
    const QByteArray bytes = trickyBytes(3000000, 7);
    // Through curl the wrong password is refused with 401 and the reason.
    const CurlReply refused =
        curl(QStringLiteral("/api/v1/share-files?roomId=%1").arg(m_roomA),
             QStringList{QStringLiteral("-u"), QStringLiteral("alice:wrong")} + messagePart("t")
                 + filePart("f", "f.bin", bytes, sha1Hex(bytes)));
    expectJsonReply(refused, 401, QStringLiteral("Invalid password"));

    QSslSocket *socket = connectTlsClient();
    // A raw request with no credentials that declares 3000000 bytes but sends only the first
    // 500000 of the file.
    socket->write("POST /api/v1/share-files?roomId=" + QByteArray::number(m_roomA)
                  + " HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=XyZ\r\n"
                    "Content-Length: 3000000\r\n\r\n"
                    "--XyZ\r\nContent-Disposition: form-data; name=\"f\"; filename=\"f.bin\"\r\n\r\n"
                  + bytes.left(500000));
    QByteArray received;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            received += socket->readAll();
            return socket->state() == QAbstractSocket::UnconnectedState;
        },
        30000));
    received += socket->readAll();
    // Answered 400 from the head, and the server closes the connection while the client has more
    // to send.
    EXPECT_TRUE(received.startsWith("HTTP/1.1 400 ")) << received.left(200).toStdString();
    // Read at once, with no wait: no temporary file was ever made.
    EXPECT_TRUE(m_tempDir.files().isEmpty()) << m_tempDir.files().join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(messagesIn(m_roomA).isEmpty());
}

// The protocol handler answers without an attachment when it could not
// create one: the chain stops there and nothing is written under any id.
TEST_F(WebFilesTest, AttachmentStepStopsWithoutACreatedAttachment)
{
    // Makes the protected onResponseCreated callable, so the task can be handed a response
    // directly.
    class ExposedTask : public http_request_processor_impl::AddAttachmentTask
    {
    public:
        using AddAttachmentTask::AddAttachmentTask;
        using AddAttachmentTask::onResponseCreated;
    };
    int engineEvents = 0;
    QObject::connect(m_engine.get(), &Engine::engineEvent, m_server.get(), [&] { ++engineEvents; });
    // An attachment response with a null attachment, and a response of another type altogether.
    const client_server_protocol::CreateAttachmentResponse nullAttachment(0, Attachment());
    const client_server_protocol::CreateTextMessageResponse otherType;
    for (const client_server_protocol::Response *response :
         std::initializer_list<const client_server_protocol::Response *>{&nullAttachment, &otherType}) {
        http_request_processor_impl::JsonRequestHandler handler;
        // A handler set up for alice with an empty session key, in whose name the task runs.
        handler.init(kAlice, QByteArray(), nullptr, m_processor);
        auto *task = new ExposedTask(&handler, m_roomA, 1, http_request_processor_impl::SharedFile());
        QList<http_request_processor_impl::JsonResponse> results;
        QObject::connect(task, &http_request_processor_impl::JsonRequestHandlerTask::finished,
                         [&](const http_request_processor_impl::JsonResponse &result) { results.append(result); });
        // finished is emitted during this call, so exactly one result is there right after it.
        task->onResponseCreated(*response);
        ASSERT_EQ(results.size(), 1);
        EXPECT_EQ(results.first().statusCode().value(), 500);
        EXPECT_EQ(results.first().errorText(), QStringLiteral("CreateAttachmentResponse is null"));
    }
    // No event went out and nothing was stored under id 0, the id of a null attachment.
    EXPECT_EQ(engineEvents, 0);
    EXPECT_FALSE(QFileInfo::exists(fileStorage()->attachmentFilePath(0)));
}

TEST(ShareFilesRequestBodyTest, FileNameOfContentDisposition)
{
    using http_request_processor_impl::SharedFile;
    // The value of filename is taken in any case, with spaces around '=' allowed and quotes
    // optional. filename* is not used. The first filename wins even when it is empty, and a ';'
    // inside quotes is part of the name. With no filename, or only a key that merely ends in
    // "filename", the result is empty.
    const QList<QPair<QString, QString>> cases{
        {"form-data; name=\"f\"; filename=\"a b.txt\"", "a b.txt"},
        {"form-data; name=f; FileName = plain.txt; x=y", "plain.txt"},
        {"form-data; filename*=UTF-8''x.txt; filename=\"y.txt\"", "y.txt"},
        {"form-data; filename=\"\"; filename=\"later.txt\"", ""},
        {"form-data; filename=\"a;b=c.txt\"", "a;b=c.txt"},
        {"form-data; name=\"f\"", ""},
        {"form-data; myfilename=\"x\"", ""},
    };
    for (const auto &[header, expected] : cases) {
        EXPECT_EQ(SharedFile::fileNameOf(header), expected) << header.toStdString();
    }
}

// Whether a file could run script in a browser, by its type (any case, with
// parameters) or by the extension of its name (any case).
TEST(UploadedFileHeadersTest, TypesAndNamesThatCanRunScript)
{
    using http_request_processor_impl::UploadedFileHeaders;
    // The type decides in any case and with parameters: HTML, SVG, Atom, XML and
    // multipart/related. Otherwise the last extension of the name decides in any case: .htm, .svg
    // and .mhtml. A name that is "html" with no dot, or an empty name, runs no script.
    const struct
    {
        const char *contentType;
        const char *fileName;
        bool canRunScript;
    } rows[] = {
        {"TEXT/HTML; charset=utf-8", "upload", true},
        {"Image/SVG+XML", "upload", true},
        {"application/atom+xml", "upload", true},
        {"text/xml", "upload", true},
        {"multipart/related", "upload", true},
        {"application/octet-stream", "Page.HTM", true},
        {"application/octet-stream", "logo.Svg", true},
        {"application/octet-stream", "archive.MHTML", true},
        {"image/png", "photo.png", false},
        {"application/pdf", "manual.pdf", false},
        {"video/mp4", "clip.mp4", false},
        {"text/plain", "page.html.txt", false},
        {"text/plain", "html", false},
        {"application/octet-stream", "", false},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(
            UploadedFileHeaders::canRunScript(QString::fromLatin1(row.contentType), QString::fromLatin1(row.fileName)),
            row.canRunScript)
            << row.contentType << " " << row.fileName;
    }
}

} // namespace
