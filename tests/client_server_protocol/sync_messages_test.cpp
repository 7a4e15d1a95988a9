/*
 * Tests how the synchronisation requests and responses read their ArgList fields and what they
 * write back. It also pins their exact wire bytes, checks the size cap on text message sets, and
 * round-trips every class through clone and both byte forms. The ReadingRules tests feed
 * hand-built ArgLists to each class's reader through message_row_check rows, covering short, long
 * and wrongly typed argument lists. The helpers here build the id bytes, serialized sets and
 * comment-count maps those rows need. A LogCapture is opened in each case before the code under
 * test runs, so its warnings and critical messages can be required or required absent.
 */
#include "message_row_check.h"
#include "network_message_samples.h"
#include "protocol_test_printers.h"
#include "sync_message_samples.h"

#include "client_server_protocol/impl/attachment_serializer.h"
#include "client_server_protocol/impl/comment_count_map_codec.h"
#include "client_server_protocol/impl/network_message_util.h"
#include "client_server_protocol/impl/text_message_serializer.h"

#include <QtCore/QtEndian>

#include <gtest/gtest.h>

#include <memory>

namespace client_server_protocol::sync_messages_test {

using message_row_check::argsOf;
using message_row_check::readerOf;
using message_row_check::Row;

// The toString of a response that carries no error; the expected strings splice it in with arg.
const QString kNoError = QStringLiteral("ResponseError[m_errorCode.name()=NoError, m_errorText=]");

// The frame's payload limit and the budget of a text message set within it.
constexpr qsizetype kFramePayloadLimit = 8388608;
// The budget test checks the set's bytes against this and the whole frame against the payload
// limit, so both caps are exercised at once.
constexpr qsizetype kTextMessageBudget = 7549747;

// Writes each id as an 8-byte little-endian word, then extraBytes bytes that make no whole word.
// For example, idBytes({7}, 4) is 12 bytes: one word for 7 and 4 stray bytes, which the rows
// expect the reader to drop.
QByteArray idBytes(const QList<qint64> &ids, qsizetype extraBytes = 0)
{
    QByteArray bytes;
    for (qint64 id : ids) {
        char word[8];
        qToLittleEndian<qint64>(id, word);
        bytes.append(word, 8);
    }
    return bytes + QByteArray(extraBytes, '\x01');
}

QByteArray textMessageBytes()
{
    // Passes the largest int as the second argument. All three sample messages read back, as the
    // rows expecting a size of 3 show.
    return TextMessageSerializer::toByteArray(sync_message_samples::sampleTextMessages(), 2147483647);
}

QByteArray attachmentBytes()
{
    // The two sample attachments as one byte array, the form in which the responses carry them.
    return AttachmentSerializer::toByteArray(sync_message_samples::sampleAttachments());
}

QByteArray commentCountBytes(const std::function<void(ArgList *)> &fill)
{
    // Serializes an ArgList filled by the callback; the rows use it as the comment-count element
    // of TextMessagesInRoomResponse.
    return argsOf(fill).toByteArray();
}

TEST(TextMessageSyncMessages, ReadingRules)
{
    const QByteArray checksumMap =
        client_server_protocol_impl::NetworkMessageUtil::toByteArray(sync_message_samples::sampleChecksums());
    const QByteArray pages = client_server_protocol_impl::NetworkMessageUtil::toByteArray(sync_message_samples::samplePages());
    const QString hex1 = QString::fromLatin1(QByteArray(20, '\x01').toHex());
    const QString hex2 = QString::fromLatin1(QByteArray(20, '\x02').toHex());
    // Each row holds a name, the class's reader, the input args, and whether the result is null.
    // It also holds the expected toString, a log text that must appear or nullptr, and, where
    // writing the result back differs from the input, the expected written args.
    const Row rows[] = {
        // The page size is read at exactly two elements (55) or three (57), else 10.
        {"summary of one", readerOf<TextMessageSummaryChecksumsRequest>(), argsOf([](ArgList *a) { a->appendInt32(5); }),
         false, QStringLiteral("TextMessageSummaryChecksumsRequest[isNull()=false, requestId()=5, m_textMessagesPerPage=10]"),
         nullptr, argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt32(10); })},
        {"summary of two passes the size unchecked", readerOf<TextMessageSummaryChecksumsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt32(-3); }), false,
         QStringLiteral("TextMessageSummaryChecksumsRequest[isNull()=false, requestId()=5, m_textMessagesPerPage=-3]")},
        {"summary of three leaves a String unread", readerOf<TextMessageSummaryChecksumsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendString(QStringLiteral("x")); a->appendInt32(7); }), false,
         QStringLiteral("TextMessageSummaryChecksumsRequest[isNull()=false, requestId()=5, m_textMessagesPerPage=10]"),
         nullptr, argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt32(10); })},
        {"summary of two whose size is a String", readerOf<TextMessageSummaryChecksumsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendString(QStringLiteral("x")); }), true,
         QStringLiteral("TextMessageSummaryChecksumsRequest[isNull()=true, requestId()=0, m_textMessagesPerPage=0]"),
         "Wrong args:"},
        {"pages of two", readerOf<TextMessagePagesRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(3); }), false,
         QStringLiteral("TextMessagePagesRequest[isNull()=false, requestId()=5, m_roomId=3, m_textMessagesPerPage=10]"),
         nullptr, argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(3); a->appendInt32(10); })},
        {"pages of three", readerOf<TextMessagePagesRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(3); a->appendInt32(0); }), false,
         QStringLiteral("TextMessagePagesRequest[isNull()=false, requestId()=5, m_roomId=3, m_textMessagesPerPage=0]")},
        {"pages of four", readerOf<TextMessagePagesRequest>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(3); a->appendInt32(50); a->appendInt32(1);
         }),
         false,
         QStringLiteral("TextMessagePagesRequest[isNull()=false, requestId()=5, m_roomId=3, m_textMessagesPerPage=10]"),
         nullptr, argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(3); a->appendInt32(10); })},
        {"pages of three whose size is an Int64", readerOf<TextMessagePagesRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(3); a->appendInt64(50); }), true,
         QStringLiteral("TextMessagePagesRequest[isNull()=true, requestId()=0, m_roomId=0, m_textMessagesPerPage=0]"),
         "Wrong args:"},
        // Summary checksums: the map must decode.
        {"checksums", readerOf<TextMessageSummaryChecksumsResponse>(),
         argsOf([&](ArgList *a) { a->appendInt32(5); a->appendByteArray(checksumMap); }), false,
         QStringLiteral("TextMessageSummaryChecksumsResponse[m_requestId=5, m_error=%1, m_roomIdToChecksumMap={3:%2, 8:%3}]")
             .arg(kNoError, hex1, hex2)},
        {"no checksums", readerOf<TextMessageSummaryChecksumsResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("TextMessageSummaryChecksumsResponse[m_requestId=5, m_error=%1, m_roomIdToChecksumMap={}]")
             .arg(kNoError)},
        {"checksums of an odd count", readerOf<TextMessageSummaryChecksumsResponse>(), argsOf([](ArgList *a) {
             // A lone Int64 is a key without its checksum, so the map fails to decode and the
             // whole response reads as null.
             a->appendInt32(5); a->appendByteArray(argsOf([](ArgList *m) { m->appendInt64(3); }).toByteArray());
         }),
         true,
         QStringLiteral("TextMessageSummaryChecksumsResponse[Null, m_roomIdToChecksumMap={}]"), "Wrong args:"},
        // Pages.
        {"pages", readerOf<TextMessagePagesResponse>(),
         argsOf([&](ArgList *a) { a->appendInt32(5); a->appendInt64(3); a->appendByteArray(pages); }), false,
         QStringLiteral("TextMessagePagesResponse[m_requestId=5, m_error=%1, m_roomId=3, m_textMessagePages=%2]")
             .arg(kNoError, sync_message_samples::samplePages().toString())},
        {"pages with an element that is no page", readerOf<TextMessagePagesResponse>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(3);
             // The inner list holds a bare Int64 instead of a page, so the page list fails to
             // decode.
             a->appendByteArray(argsOf([](ArgList *m) { m->appendInt64(3); }).toByteArray());
         }),
         true, QStringLiteral("TextMessagePagesResponse[Null, m_roomId=0, m_textMessagePages=EntityPageList[]]"),
         "Wrong args:"},
        // Id ranges: only the bounds travel.
        {"range", readerOf<TextMessageIdToLastModifiedRequest>(), argsOf([](ArgList *a) {
             // The fifth element is extra and is not written back. The bounds 9 and 5 are kept as
             // given, so a range whose first id exceeds its last still reads.
             a->appendInt32(5); a->appendInt64(3); a->appendInt64(9); a->appendInt64(5); a->appendInt64(1);
         }),
         false,
         QStringLiteral("TextMessageIdToLastModifiedRequest[requestId()=5, m_roomId=3, m_textMessageIdRange=EntityIdRange[9..5]]"),
         nullptr, argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(3); a->appendInt64(9); a->appendInt64(5); })},
        {"range without its end", readerOf<TextMessageIdToLastModifiedRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(3); a->appendInt64(9); }), true,
         QStringLiteral("TextMessageIdToLastModifiedRequest[Null]"), "Wrong args:"},
        {"map of 20 bytes", readerOf<TextMessageIdToLastModifiedResponse>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(3); a->appendInt64(1); a->appendInt64(9);
             // 20 bytes is not a whole number of 16-byte id and time pairs, so the reader refuses
             // the map and logs its length.
             a->appendByteArray(QByteArray(20, '\x01'));
         }),
         true,
         QStringLiteral("TextMessageIdToLastModifiedResponse[Null, m_roomId=0, m_requestedTextMessageIdRange=EntityIdRange[Null], "
                        "m_textMessageIdToLastModifiedMap=EntityIdToLastModifiedMap[]]"),
         "Invalid byteArray.length(): 20"},
        {"empty map", readerOf<TextMessageIdToLastModifiedResponse>(), argsOf([](ArgList *a) {
             // An empty byte array is a valid map with no entries, unlike the 20-byte one above.
             a->appendInt32(5); a->appendInt64(3); a->appendInt64(1); a->appendInt64(9); a->appendByteArray(QByteArray());
         }),
         false,
         QStringLiteral("TextMessageIdToLastModifiedResponse[m_requestId=5, m_error=%1, m_roomId=3, "
                        "m_requestedTextMessageIdRange=EntityIdRange[1..9], "
                        "m_textMessageIdToLastModifiedMap=EntityIdToLastModifiedMap[]]")
             .arg(kNoError)},
        // Id arrays: whole 8-byte words only, sorted without repeats.
        {"ids of 12 bytes", readerOf<TextMessagesRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(idBytes({7}, 4)); }), false,
         QStringLiteral("TextMessagesRequest[requestId()=5, m_textMessageIds.size()=1]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(idBytes({7})); })},
        {"ids of 7 bytes", readerOf<TextMessagesRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray(7, '\x01')); }), false,
         QStringLiteral("TextMessagesRequest[requestId()=5, m_textMessageIds.size()=0]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); })},
        {"ids of 17 bytes", readerOf<TextMessagesRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(idBytes({9, 2}, 1)); }), false,
         QStringLiteral("TextMessagesRequest[requestId()=5, m_textMessageIds.size()=2]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(idBytes({2, 9})); })},
        {"ids as Int64List", readerOf<TextMessagesRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64List({5}); }), true,
         QStringLiteral("TextMessagesRequest[Null]"), "Wrong args:"},
        // TextMessagesResponse: two read, a third written empty.
        {"messages with anything third", readerOf<TextMessagesResponse>(), argsOf([](ArgList *a) {
             // An Int64 at index 2 still reads successfully, so that index is neither read nor
             // type-checked, and it is written back as an empty byte array.
             a->appendInt32(5); a->appendByteArray(textMessageBytes()); a->appendInt64(1);
         }),
         false, QStringLiteral("TextMessagesResponse[m_requestId=5, m_error=%1, m_textMessages.size()=3]").arg(kNoError),
         nullptr, argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendByteArray(textMessageBytes()); a->appendByteArray(QByteArray());
         })},
        {"messages whose set does not decode", readerOf<TextMessagesResponse>(), argsOf([](ArgList *a) {
             // The inner list holds only an Int64, which the text message serializer cannot read
             // as a set.
             a->appendInt32(5); a->appendByteArray(argsOf([](ArgList *m) { m->appendInt64(1); }).toByteArray());
         }),
         true, QStringLiteral("TextMessagesResponse[Null, m_textMessages.size()=0]"), "Wrong args:"},
        // Latest messages: index 3 is skipped, index 4 must be there.
        {"latest request", readerOf<LatestTextMessagesInRoomRequest>(), argsOf([](ArgList *a) {
             // All four values are required; the row below drops the limit and gets a null
             // request.
             a->appendInt32(5); a->appendInt64(3); a->appendInt64(4); a->appendInt32(100);
         }),
         false,
         QStringLiteral("LatestTextMessagesInRoomRequest[requestId()=5, m_roomId=3, m_greaterThanTextMessageId=4, "
                        "m_maxTextMessagesLimit=100]")},
        {"latest request without a limit", readerOf<LatestTextMessagesInRoomRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(3); a->appendInt64(4); }), true,
         QStringLiteral("LatestTextMessagesInRoomRequest[Null]"), "Wrong args:"},
        {"latest with an Int32 at index 3", readerOf<LatestTextMessagesInRoomResponse>(), argsOf([](ArgList *a) {
             // An Int32 where a byte array is written shows that index 3 is not type-checked; it
             // is written back as an empty byte array.
             a->appendInt32(5); a->appendInt64(3); a->appendByteArray(textMessageBytes()); a->appendInt32(8);
             a->appendByteArray(attachmentBytes());
         }),
         false,
         QStringLiteral("LatestTextMessagesInRoomResponse[m_requestId=5, m_error=%1, m_roomId=3, m_textMessages.size()=3, "
                        "m_attachments.size()=2]")
             .arg(kNoError),
         nullptr, argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(3); a->appendByteArray(textMessageBytes());
             a->appendByteArray(QByteArray()); a->appendByteArray(attachmentBytes());
         })},
        {"latest of four", readerOf<LatestTextMessagesInRoomResponse>(), argsOf([](ArgList *a) {
             // With only four elements the attachments at index 4 are missing, so the response is
             // null.
             a->appendInt32(5); a->appendInt64(3); a->appendByteArray(textMessageBytes()); a->appendByteArray(QByteArray());
         }),
         true,
         QStringLiteral("LatestTextMessagesInRoomResponse[Null, m_roomId=0, m_textMessages.size()=0, m_attachments.size()=0]"),
         "Wrong args:"},
        // Messages in a room: the parent id never travels.
        {"window request backwards", readerOf<TextMessagesInRoomRequest>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(3); a->appendInt64(9); a->appendInt32(20); a->appendBool(false);
             // Bool false reads as Previous. The trailing 77 is ignored and not written back.
             a->appendInt64(77);
         }),
         false,
         QStringLiteral("TextMessagesInRoomRequest[requestId()=5, m_roomId=3, m_parentTextMessageId=0, "
                        "m_boundaryTextMessageId=9, m_maxTextMessagesLimit=20, m_direction=Previous]"),
         nullptr, argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(3); a->appendInt64(9); a->appendInt32(20); a->appendBool(false);
         })},
        {"window request with a parent id", readerOf<TextMessagesInRoomRequest>(), argsOf([](ArgList *a) {
             // An extra parent id at index 2 shifts the boundary, limit and bool one place each,
             // so the types no longer match and the request is null.
             a->appendInt32(5); a->appendInt64(3); a->appendInt64(7); a->appendInt64(9); a->appendInt32(20);
             a->appendBool(true);
         }),
         true, QStringLiteral("TextMessagesInRoomRequest[Null]"), "Wrong args:"},
        // Comment counts: the count must be there, not negative and not above the pairs.
        {"window", readerOf<TextMessagesInRoomResponse>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(3); a->appendInt64(0); a->appendByteArray(textMessageBytes());
             a->appendByteArray(attachmentBytes()); a->appendByteArray(commentCountBytes([](ArgList *c) {
                 // A count of 2, then one Int64 id and Int32 count per message: message 5 with 2
                 // comments and message 9 with 0.
                 c->appendInt32(2); c->appendInt64(5); c->appendInt32(2); c->appendInt64(9); c->appendInt32(0);
             }));
         }),
         false,
         QStringLiteral("TextMessagesInRoomResponse[m_requestId=5, m_error=%1, m_roomId=3, m_parentMessageId=0, "
                        "m_textMessages.size()=3, m_attachments.size()=2, m_commentCountByMessageId.size()=2]")
             .arg(kNoError)},
        {"window with count 0", readerOf<TextMessagesInRoomResponse>(), argsOf([](ArgList *a) {
             // A parent id of 7 and empty sets are accepted. A count of 0 with no pairs gives an
             // empty map.
             a->appendInt32(5); a->appendInt64(3); a->appendInt64(7); a->appendByteArray(QByteArray());
             a->appendByteArray(QByteArray());
             a->appendByteArray(commentCountBytes([](ArgList *c) { c->appendInt32(0); }));
         }),
         false,
         QStringLiteral("TextMessagesInRoomResponse[m_requestId=5, m_error=%1, m_roomId=3, m_parentMessageId=7, "
                        "m_textMessages.size()=0, m_attachments.size()=0, m_commentCountByMessageId.size()=0]")
             .arg(kNoError)},
    };
    // Every row runs on its own through the shared checker, so one failing row does not hide the
    // others.
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

TEST(TextMessageSyncMessages, CommentCountsThatAreRefused)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"count -1", commentCountBytes([](ArgList *c) { c->appendInt32(-1); })},
        {"count of 2,147,483,647 and no pairs", commentCountBytes([](ArgList *c) { c->appendInt32(2147483647); })},
        {"count above the pairs", commentCountBytes([](ArgList *c) {
             // The count says 2 but only one pair follows.
             c->appendInt32(2); c->appendInt64(5); c->appendInt32(2);
         })},
        {"count as an Int64", commentCountBytes([](ArgList *c) { c->appendInt64(0); })},
        {"a pair of two Int64", commentCountBytes([](ArgList *c) {
             // The comment count of the pair is an Int64 instead of an Int32, so the pair does not
             // match.
             c->appendInt32(1); c->appendInt64(5); c->appendInt64(2);
         })},
        {"no ArgList", QByteArray::fromHex("0601")},
    };
    // Each case reuses the same five leading elements of a valid TextMessagesInRoomResponse, so
    // only the comment-count bytes decide the outcome.
    for (const auto &c : cases) {
        ArgList args;
        args.appendInt32(5);
        args.appendInt64(3);
        args.appendInt64(0);
        args.appendByteArray(QByteArray());
        args.appendByteArray(QByteArray());
        args.appendByteArray(c.bytes);
        // Opened per case, so each case's critical message is checked on its own.
        LogCapture log;
        EXPECT_TRUE(TextMessagesInRoomResponse::fromArgs(args).isNull()) << c.name;
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Wrong args:"))) << c.name;
    }
}

TEST(TextMessageSyncMessages, WireBytes)
{
    // FlatSet drops the repeated 5, so the pinned bytes end in two 8-byte words, one per distinct
    // id, in ascending order.
    EXPECT_EQ(TextMessagesRequest(1, FlatSet<qint64>{5, 3, 5}).toArgs().toByteArray(),
              QByteArray::fromHex("0601000000" "1810000000" "0300000000000000" "0500000000000000"));
    // A null range travels as 0 and 0 and comes back as the range 0..0.
    const TextMessageIdToLastModifiedRequest nullRange(1, 3, EntityIdRange());
    EXPECT_EQ(nullRange.toArgs().toByteArray(),
              QByteArray::fromHex("0601000000" "080300000000000000" "080000000000000000" "080000000000000000"));
    // The null range from the lines above is read back here, which is where it stops being null.
    const TextMessageIdToLastModifiedRequest read = TextMessageIdToLastModifiedRequest::fromArgs(nullRange.toArgs());
    EXPECT_FALSE(read.textMessageIdRange().isNull());
    EXPECT_EQ(read.textMessageIdRange().firstEntityId(), 0);
    EXPECT_EQ(read.textMessageIdRange().lastEntityId(), 0);
    // The parent id does not travel; what is written reads back.
    const TextMessagesInRoomRequest window(4, 3, 0, 9, 20, TextMessagesInRoomRequest::Next);
    EXPECT_EQ(window.toArgs().toByteArray(),
              QByteArray::fromHex("0604000000" "080300000000000000" "080900000000000000" "0614000000" "0101"));
    // Next reads back as Next, the counterpart of the row where a written false reads as Previous.
    EXPECT_EQ(TextMessagesInRoomRequest::fromArgs(window.toArgs()).direction(), TextMessagesInRoomRequest::Next);
    // The parent id is kept on the object; it is only left out of the args.
    EXPECT_EQ(TextMessagesInRoomRequest(4, 3, 7, 9, 20, TextMessagesInRoomRequest::Previous).parentTextMessageId(), 7);
    // A default-constructed request points backwards.
    EXPECT_EQ(TextMessagesInRoomRequest().direction(), TextMessagesInRoomRequest::Previous);
    // Comment counts: the count, then id and count per message.
    EXPECT_EQ(TextMessagesInRoomResponse(1, 3, 0, TextMessageSet(), AttachmentSet(), {{5, 2}}).toArgs().toByteArray().right(24),
              QByteArray::fromHex("1813000000" "0601000000" "080500000000000000" "0602000000"));
    // An empty map still writes its count of zero, so the element is 10 bytes rather than absent.
    EXPECT_EQ(TextMessagesInRoomResponse(1, 3, 0, TextMessageSet(), AttachmentSet(), {}).toArgs().toByteArray().right(10),
              QByteArray::fromHex("1805000000" "0600000000"));
}

// A set of two messages whose element bytes sum to totalBytes.
TextMessageSet twoMessagesOfBytes(qsizetype firstTextBytes, qsizetype totalBytes)
{
    // The byte size of one serialized message with empty text, from the same builder the set uses.
    const qsizetype emptyBytes = TextMessageSerializer::toByteArray(sync_message_samples::sampleTextMessage(1, QString())).size();
    // Counts 5 bytes per element beyond its serialized message, plus one byte per letter of text,
    // and gives the second text what is left. For example, with the budget 7549747 and a first
    // text of 4000000, the second gets 3549747 - 2 * (5 + emptyBytes) letters.
    const qsizetype secondTextBytes = totalBytes - 2 * (5 + emptyBytes) - firstTextBytes;
    return TextMessageSet({sync_message_samples::sampleTextMessage(1, QString(firstTextBytes, QLatin1Char('a'))),
                           sync_message_samples::sampleTextMessage(2, QString(secondTextBytes, QLatin1Char('b')))});
}

qsizetype messagesRead(const NetworkMessage &message)
{
    // Serializes without compression and parses the frame back through the generic reader.
    const std::unique_ptr<NetworkMessage> read(NetworkMessage::createFromByteArray(message.toByteArray(false)));
    // -1 marks a frame that did not parse or a class with no text message set, so it never equals
    // an expected count.
    if (!read)
        return -1;
    if (const auto *response = dynamic_cast<const TextMessagesResponse *>(read.get()))
        return response->textMessages().size();
    if (const auto *response = dynamic_cast<const LatestTextMessagesInRoomResponse *>(read.get()))
        return response->textMessages().size();
    if (const auto *response = dynamic_cast<const TextMessagesInRoomResponse *>(read.get()))
        return response->textMessages().size();
    return -1;
}

TEST(TextMessageSyncMessages, TextMessagesResponseStaysWithinItsBudget)
{
    const struct
    {
        const char *name;
        TextMessageSet set;
        qsizetype written;
        const char *warning;
    } cases[] = {
        {"exactly the budget", twoMessagesOfBytes(4000000, kTextMessageBudget), 2, nullptr},
        {"one byte more", twoMessagesOfBytes(4000000, kTextMessageBudget + 1), 1,
         "1 TextMessages were not serialized due to buffer overflow."},
        {"the first alone is too large", twoMessagesOfBytes(kTextMessageBudget, kTextMessageBudget + 200), 0,
         "2 TextMessages were not serialized due to buffer overflow."},
    };
    // The third case shows that writing stops at the first message that does not fit. The second
    // message is small enough, yet it is not written, and the warning counts both.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const TextMessagesResponse response(5, c.set);
        // The frame without compression must stay within the payload limit even when the set is
        // exactly at its budget.
        const QByteArray bytes = response.toByteArray(false);
        EXPECT_LE(bytes.size(), kFramePayloadLimit);
        QByteArray setBytes;
        // Index 1 of the args is the serialized set, after the request id.
        ASSERT_TRUE(response.toArgs().getByteArray(1, &setBytes));
        EXPECT_LE(setBytes.size(), kTextMessageBudget);
        if (c.warning)
            EXPECT_TRUE(log.contains(QtWarningMsg, QString::fromLatin1(c.warning))) << log.messages().join(QLatin1Char('\n')).toStdString();
        else
            EXPECT_TRUE(log.messages().isEmpty());
        // The read-back count equals the number written, so a cut set still parses as a whole.
        EXPECT_EQ(messagesRead(response), c.written);
    }
}

TEST(AttachmentSyncMessages, ReadingRules)
{
    const QByteArray pages = client_server_protocol_impl::NetworkMessageUtil::toByteArray(sync_message_samples::samplePages());
    // The attachment classes follow the same rules as the text message ones: a default page size
    // of 10, extra elements dropped, id bytes trimmed to whole words and sorted, and any int
    // accepted as the page size when three elements are given.
    const Row rows[] = {
        {"summary of three", readerOf<AttachmentSummaryChecksumsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt32(50); a->appendInt32(1); }), false,
         QStringLiteral("AttachmentSummaryChecksumsRequest[requestId()=5, m_attachmentsPerPage=10]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt32(10); })},
        {"summary whose id is an Int64", readerOf<AttachmentSummaryChecksumsRequest>(),
         argsOf([](ArgList *a) { a->appendInt64(5); a->appendInt32(50); }), true,
         QStringLiteral("AttachmentSummaryChecksumsRequest[Null]"), "Wrong args:"},
        {"pages of two", readerOf<AttachmentPagesRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(3); }), false,
         QStringLiteral("AttachmentPagesRequest[requestId()=5, m_roomId=3, m_attachmentsPerPage=10]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(3); a->appendInt32(10); })},
        {"pages of three", readerOf<AttachmentPagesRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendInt64(3); a->appendInt32(2147483647); }), false,
         QStringLiteral("AttachmentPagesRequest[requestId()=5, m_roomId=3, m_attachmentsPerPage=2147483647]")},
        {"pages response", readerOf<AttachmentPagesResponse>(),
         argsOf([&](ArgList *a) { a->appendInt32(5); a->appendInt64(3); a->appendByteArray(pages); }), false,
         QStringLiteral("AttachmentPagesResponse[m_requestId=5, m_error=%1, m_roomId=3, m_attachmentPages=%2]")
             .arg(kNoError, sync_message_samples::samplePages().toString())},
        {"range", readerOf<AttachmentIdToLastModifiedRequest>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(3); a->appendInt64(41); a->appendInt64(42);
         }),
         false,
         QStringLiteral("AttachmentIdToLastModifiedRequest[requestId()=5, m_roomId=3, m_attachmentIdRange=EntityIdRange[41..42]]")},
        {"map of 16 bytes", readerOf<AttachmentIdToLastModifiedResponse>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(3); a->appendInt64(41); a->appendInt64(42);
             // Two 8-byte words make one id and time pair: attachment 41 at 1700000000000.
             a->appendByteArray(idBytes({41, 1700000000000}));
         }),
         false,
         QStringLiteral("AttachmentIdToLastModifiedResponse[m_requestId=5, m_error=%1, m_roomId=3, "
                        "m_requestedAttachmentIdRange=EntityIdRange[41..42], "
                        "m_attachmentIdToLastModifiedMap=EntityIdToLastModifiedMap[41:1700000000000]]")
             .arg(kNoError)},
        {"map of 8 bytes", readerOf<AttachmentIdToLastModifiedResponse>(), argsOf([](ArgList *a) {
             a->appendInt32(5); a->appendInt64(3); a->appendInt64(41); a->appendInt64(42);
             // A single word is half a pair, so the map is refused and its length is logged.
             a->appendByteArray(idBytes({41}));
         }),
         true,
         QStringLiteral("AttachmentIdToLastModifiedResponse[Null, m_roomId=0, m_requestedAttachmentIdRange=EntityIdRange[Null], "
                        "m_attachmentIdToLastModifiedMap=EntityIdToLastModifiedMap[]]"),
         "Invalid byteArray.length(): 8"},
        {"ids of 17 bytes", readerOf<AttachmentsRequest>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(idBytes({42, 41}, 1)); }), false,
         QStringLiteral("AttachmentsRequest[requestId()=5, m_attachmentIds.size()=2]"), nullptr,
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(idBytes({41, 42})); })},
        {"records with one more", readerOf<AttachmentsResponse>(), argsOf([](ArgList *a) {
             // The extra empty byte array is dropped on reading, so the written form has two
             // elements.
             a->appendInt32(5); a->appendByteArray(attachmentBytes()); a->appendByteArray(QByteArray());
         }),
         false, QStringLiteral("AttachmentsResponse[m_requestId=5, m_error=%1, m_attachments.size()=2]").arg(kNoError),
         nullptr, argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(attachmentBytes()); })},
        {"records that do not decode", readerOf<AttachmentsResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray::fromHex("1801000000")); }), true,
         QStringLiteral("AttachmentsResponse[Null, m_attachments.size()=0]"), "Wrong args:"},
        {"checksums", readerOf<AttachmentSummaryChecksumsResponse>(),
         argsOf([](ArgList *a) { a->appendInt32(5); a->appendByteArray(QByteArray()); }), false,
         QStringLiteral("AttachmentSummaryChecksumsResponse[m_requestId=5, m_error=%1, m_roomIdToChecksumMap={}]")
             .arg(kNoError)},
    };
    for (const Row &row : rows)
        message_row_check::checkRow(row);
}

TEST(AttachmentSyncMessages, LargeSetIsWrittenWhole)
{
    QList<Attachment> records;
    // 2000 attachments with 4000-letter names add up to 8,000,000 name letters, more than
    // kTextMessageBudget, so a text-message-style cap would drop some of them.
    for (qint64 id = 1; id <= 2000; ++id)
        records.append(Attachment(id, id, 3, AttachmentState::Initial, QString(4000, QLatin1Char('n')), 10,
                                  QByteArray(20, '\x01'), AttachmentProperties(), 1, 2));
    LogCapture log;
    const AttachmentsResponse response(5, AttachmentSet(records));
    // Two elements: the request id and the whole set.
    EXPECT_EQ(response.toArgs().count(), 2);
    // Written with compression allowed, then parsed back through the generic reader.
    const std::unique_ptr<NetworkMessage> read(NetworkMessage::createFromByteArray(response.toByteArray(true)));
    ASSERT_TRUE(read);
    EXPECT_EQ(static_cast<const AttachmentsResponse &>(*read).attachments().size(), 2000);
    // No warning is logged, so no attachment was reported as dropped.
    EXPECT_TRUE(log.messages().isEmpty());
}

// Every class of these messages, filled and null, comes back the same from
// both byte forms and from clone.
TEST(SyncMessages, RoundTrips)
{
    // Filled and null samples are checked together; the null ones stop after the clone checks.
    QList<std::shared_ptr<NetworkMessage>> all = sync_message_samples::filledMessages();
    all += sync_message_samples::nullMessages();
    for (const auto &message : all) {
        SCOPED_TRACE(message->toString().toStdString());
        LogCapture log;
        // The clone must keep the class, the null state, the toString and the args bytes.
        const std::unique_ptr<NetworkMessage> copy(message->clone());
        ASSERT_TRUE(copy);
        EXPECT_EQ(network_message_samples::className(*copy), network_message_samples::className(*message));
        EXPECT_EQ(copy->isNull(), message->isNull());
        EXPECT_EQ(copy->toString(), message->toString());
        EXPECT_EQ(copy->toArgs().toByteArray(), message->toArgs().toByteArray());
        // Every class in these lists is expected to allow compression.
        EXPECT_TRUE(message->type().isCompressible());
        // Refusals of these requests are answered with a ServerErrorEvent.
        if (message->isRequest()) {
            // createErrorResponse gives nothing for these requests, so no typed error response
            // exists for them.
            EXPECT_FALSE(NetworkMessage::createErrorResponse(static_cast<const Request &>(*message),
                                                             ResponseError(QStringLiteral("denied"))));
        }
        // A null message is not expected to survive the byte forms, so only its clone is compared.
        if (message->isNull())
            continue;
        // Both the plain and the compressed byte form must parse back to the same class, args and
        // toString.
        for (bool allowCompression : {false, true}) {
            const std::unique_ptr<NetworkMessage> read(NetworkMessage::createFromByteArray(message->toByteArray(allowCompression)));
            ASSERT_TRUE(read);
            EXPECT_EQ(network_message_samples::className(*read), network_message_samples::className(*message));
            EXPECT_FALSE(read->isNull());
            EXPECT_EQ(read->toArgs().toByteArray(), message->toArgs().toByteArray());
            EXPECT_EQ(read->toString(), message->toString());
        }
        // Any log line, warning or critical, fails the case and is printed with it.
        EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace client_server_protocol::sync_messages_test
