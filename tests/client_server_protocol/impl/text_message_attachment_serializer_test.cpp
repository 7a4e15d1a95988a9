/*
 * Tests TextMessageSerializer and AttachmentSerializer, which write each record as ten typed
 * ArgList elements and sets as lists of per-record blobs. The record tests check the round trip,
 * that a null record is empty bytes, the element layout, and that unknown enumeration numbers read
 * as a fallback instead of failing. The set tests check sorting by id, that the first of a
 * repeated id is kept, and that a failed set read leaves the target unchanged. The
 * TextMessageSetBudget fixture checks the byte budget of the text-message set writer: where it
 * stops and the count it reports.
 */
#include "client_server_protocol/impl/attachment_serializer.h"
#include "client_server_protocol/impl/text_message_serializer.h"

#include "codec_test_records.h"
#include "log_capture.h"

#include "qtaux/qtaux_core/serialization/arg_list.h"

#include <gtest/gtest.h>

namespace text_message_attachment_serializer_test {

using client_server_protocol::AttachmentSerializer;
using client_server_protocol::TextMessageSerializer;
using codec_test_records::elementTypes;
using codec_test_records::listOf;
using codec_test_records::sampleAttachment;
using codec_test_records::sampleTextMessage;

// The largest int, so the set writer's budget never cuts a set short.
constexpr int kTextMessageBudgetUnlimited = 0x7fffffff;

std::string typesText(const QByteArray &bytes)
{
    return elementTypes(bytes).join(QLatin1Char(',')).toStdString();
}

TEST(TextMessageSerializer, RecordsRoundTripAndNullIsEmptyBytes)
{
    // Cases cover a null text, non-Latin text with a newline, and a negative id with LaTeX markup
    // and a -1 field.
    const TextMessage messages[] = {
        sampleTextMessage(1),
        sampleTextMessage(2, QString()),
        sampleTextMessage(3, QStringLiteral("Ünïcødé ✓ and a\nsecond line")),
        TextMessage(-5, 0, 0, 4, TextMessageType::Meeting, TextMarkupType::TextLatex, QStringLiteral("x"),
                    TextMessageProperties(), -1, 0),
    };
    for (const TextMessage &message : messages) {
        const QByteArray bytes = TextMessageSerializer::toByteArray(message);
        TextMessage read;
        ASSERT_TRUE(TextMessageSerializer::fromByteArray(bytes, &read)) << message.toString().toStdString();
        EXPECT_EQ(read, message) << read.toString().toStdString();
    }

    // A null message writes nothing. Reading empty bytes into a filled message (id 9) succeeds and
    // replaces it with the null message, not leaving the old fields.
    EXPECT_TRUE(TextMessageSerializer::toByteArray(TextMessage()).isEmpty());
    TextMessage read = sampleTextMessage(9);
    EXPECT_TRUE(TextMessageSerializer::fromByteArray(QByteArray(), &read));
    EXPECT_TRUE(read.isNull());
    EXPECT_EQ(read, TextMessage());
}

TEST(AttachmentSerializer, RecordsRoundTripAndNullIsEmptyBytes)
{
    const Attachment attachments[] = {
        sampleAttachment(1),
        Attachment(2, 3, 4, AttachmentState::Initial, QString(), 0, QByteArray(), AttachmentProperties(), 0, 0),
    };
    for (const Attachment &attachment : attachments) {
        Attachment read;
        ASSERT_TRUE(AttachmentSerializer::fromByteArray(AttachmentSerializer::toByteArray(attachment), &read));
        EXPECT_EQ(read, attachment) << read.toString().toStdString();
    }

    EXPECT_TRUE(AttachmentSerializer::toByteArray(Attachment()).isEmpty());
    Attachment read = sampleAttachment(9);
    EXPECT_TRUE(AttachmentSerializer::fromByteArray(QByteArray(), &read));
    EXPECT_EQ(read, Attachment());
}

TEST(TextMessageAndAttachmentSerializers, ElementListsAreTenTypedElements)
{
    // Both records are ten elements. The message stores its type as Int16 and its markup as Int8,
    // and the attachment stores its state as Int8.
    EXPECT_EQ(typesText(TextMessageSerializer::toByteArray(sampleTextMessage(1))),
              "Int64,Int64,Int64,Int64,Int16,Int8,String,ByteArray,Int64,Int64");
    EXPECT_EQ(typesText(AttachmentSerializer::toByteArray(sampleAttachment(1))),
              "Int64,Int64,Int64,Int8,String,Int64,ByteArray,ByteArray,Int64,Int64");

    // The enumerations travel as their numbers, the properties as their blob.
    ArgList args;
    ASSERT_TRUE(ArgList::fromByteArray(TextMessageSerializer::toByteArray(sampleTextMessage(1)), &args));
    qint16 type = 0;
    qint8 markup = 0;
    QByteArray properties;
    ASSERT_TRUE(args.getInt16(4, &type));
    ASSERT_TRUE(args.getInt8(5, &markup));
    ASSERT_TRUE(args.getByteArray(7, &properties));
    // The sample message's type and markup travel as these plain numbers, and the properties
    // element is byte-for-byte the properties' own toByteArray.
    EXPECT_EQ(type, 256);
    EXPECT_EQ(markup, 3);
    EXPECT_EQ(properties, sampleTextMessage(1).properties().toByteArray());

    ASSERT_TRUE(ArgList::fromByteArray(AttachmentSerializer::toByteArray(sampleAttachment(1)), &args));
    qint8 state = 0;
    QByteArray checksum;
    ASSERT_TRUE(args.getInt8(3, &state));
    ASSERT_TRUE(args.getByteArray(6, &checksum));
    // The sample attachment's state is 15, and element 6 carries its 20-byte checksum.
    EXPECT_EQ(state, 15);
    EXPECT_EQ(checksum, QByteArray(20, '\x5a'));
}

TEST(TextMessageAndAttachmentSerializers, UnknownEnumerationValuesTakeTheirFallback)
{
    ArgList message;
    // Hand-built message: four ids, then type 300 and markup 9, which are no values of their
    // enumerations, then valid text, properties and two Int64 values.
    for (qint64 id : {1, 2, 3, 0}) {
        message.appendInt64(id);
    }
    message.appendInt16(300);
    message.appendInt8(9);
    message.appendString(QStringLiteral("t"));
    message.appendByteArray(TextMessageProperties().toByteArray());
    message.appendInt64(10);
    message.appendInt64(20);
    TextMessage readMessage;
    ASSERT_TRUE(TextMessageSerializer::fromByteArray(message.toByteArray(), &readMessage));
    // Unknown numbers fall back to Regular and TextPlain, and the read still succeeds with the
    // other fields intact.
    EXPECT_EQ(readMessage.textMessageType(), TextMessageType::Regular);
    EXPECT_EQ(readMessage.textMarkupType(), TextMarkupType::TextPlain);
    EXPECT_EQ(readMessage.text(), QStringLiteral("t"));

    ArgList attachment;
    for (qint64 id : {1, 2, 3}) {
        attachment.appendInt64(id);
    }
    // State 2 is no value of the attachment state here, so it reads as Initial while the file size
    // from element 5 is still taken.
    attachment.appendInt8(2);
    attachment.appendString(QStringLiteral("f"));
    attachment.appendInt64(5);
    attachment.appendByteArray(QByteArray());
    attachment.appendByteArray(AttachmentProperties().toByteArray());
    attachment.appendInt64(10);
    attachment.appendInt64(20);
    Attachment readAttachment;
    ASSERT_TRUE(AttachmentSerializer::fromByteArray(attachment.toByteArray(), &readAttachment));
    EXPECT_EQ(readAttachment.attachmentState(), AttachmentState::Initial);
    EXPECT_EQ(readAttachment.fileSize(), 5);
}

TEST(TextMessageSerializer, SetsRoundTripSortedWithoutDuplicates)
{
    const TextMessageSet set(QList<TextMessage>{sampleTextMessage(5), sampleTextMessage(2), sampleTextMessage(9)});
    // Each message of the set becomes one ByteArray element that holds its whole ten-element
    // record.
    const QByteArray bytes = TextMessageSerializer::toByteArray(set, kTextMessageBudgetUnlimited);
    EXPECT_EQ(typesText(bytes), "ByteArray,ByteArray,ByteArray");
    TextMessageSet read;
    ASSERT_TRUE(TextMessageSerializer::fromByteArray(bytes, &read));
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read.textMessages(), set.textMessages());

    // Out-of-order and repeated ids in the bytes: sorted, the first of a
    // repeated id kept.
    TextMessage repeated = sampleTextMessage(2, QStringLiteral("second copy"));
    const QByteArray unordered = listOf({TextMessageSerializer::toByteArray(sampleTextMessage(9)),
                                         TextMessageSerializer::toByteArray(sampleTextMessage(2)),
                                         TextMessageSerializer::toByteArray(repeated)});
    // The ids arrive as 9, 2, 2. The result is sorted, and of the two id-2 records the earlier one
    // (the plain sample) is kept, not the "second copy".
    ASSERT_TRUE(TextMessageSerializer::fromByteArray(unordered, &read));
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read.at(0), sampleTextMessage(2));
    EXPECT_EQ(read.at(1), sampleTextMessage(9));

    // Empty set <-> empty bytes; a null record inside a set is an empty element.
    EXPECT_TRUE(TextMessageSerializer::toByteArray(TextMessageSet(), kTextMessageBudgetUnlimited).isEmpty());
    ASSERT_TRUE(TextMessageSerializer::fromByteArray(QByteArray(), &read));
    EXPECT_TRUE(read.isEmpty());
    // A null message in a set is written as one empty blob, and that blob reads back as a null
    // member rather than being skipped.
    const QByteArray withNull = TextMessageSerializer::toByteArray(TextMessageSet(QList<TextMessage>{TextMessage()}),
                                                                   kTextMessageBudgetUnlimited);
    EXPECT_EQ(withNull, listOf({QByteArray()}));
    ASSERT_TRUE(TextMessageSerializer::fromByteArray(withNull, &read));
    ASSERT_EQ(read.size(), 1);
    EXPECT_TRUE(read.at(0).isNull());
}

TEST(AttachmentSerializer, SetsRoundTripSortedWithoutDuplicates)
{
    // Written in the set's order and read back sorted, so attachment 1 is first.
    const AttachmentSet set(QList<Attachment>{sampleAttachment(8), sampleAttachment(1)});
    AttachmentSet read;
    ASSERT_TRUE(AttachmentSerializer::fromByteArray(AttachmentSerializer::toByteArray(set), &read));
    EXPECT_EQ(read.attachments(), set.attachments());
    EXPECT_EQ(read.at(0).attachmentId(), 1);

    // Two blobs of the same attachment id collapse into one member.
    const QByteArray repeated = listOf({AttachmentSerializer::toByteArray(sampleAttachment(4)),
                                        AttachmentSerializer::toByteArray(sampleAttachment(4))});
    ASSERT_TRUE(AttachmentSerializer::fromByteArray(repeated, &read));
    EXPECT_EQ(read.size(), 1);

    EXPECT_TRUE(AttachmentSerializer::toByteArray(AttachmentSet()).isEmpty());
    ASSERT_TRUE(AttachmentSerializer::fromByteArray(QByteArray(), &read));
    EXPECT_TRUE(read.isEmpty());
    // An empty blob inside a list is a null attachment, just as for text messages.
    ASSERT_TRUE(AttachmentSerializer::fromByteArray(listOf({QByteArray()}), &read));
    ASSERT_EQ(read.size(), 1);
    EXPECT_TRUE(read.at(0).isNull());
}

TEST(TextMessageSerializer, SetReaderKeepsNothingOfAFailedSet)
{
    const TextMessageSet before(QList<TextMessage>{sampleTextMessage(77)});
    ArgList args;
    args.appendByteArray(TextMessageSerializer::toByteArray(sampleTextMessage(1)));
    args.appendByteArray(TextMessageSerializer::toByteArray(sampleTextMessage(2)));
    // The third element is an Int64 where a message blob is expected, so the set read fails on it.
    args.appendInt64(3);

    LogCapture log;
    TextMessageSet read = before;
    // Although the first two elements are valid, the set read fails as a whole and the target
    // still holds only message 77. The log names the failing element by index.
    EXPECT_FALSE(TextMessageSerializer::fromByteArray(args.toByteArray(), &read));
    EXPECT_EQ(read.textMessages(), before.textMessages());
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Cannot read QByteArray by index 2")));

    AttachmentSet attachments(QList<Attachment>{sampleAttachment(77)});
    // The second blob is a single byte that cannot be read as an attachment record, so the whole
    // set read fails and the target keeps only attachment 77.
    const QByteArray badSecond = listOf({AttachmentSerializer::toByteArray(sampleAttachment(1)), QByteArray("\x06", 1)});
    EXPECT_FALSE(AttachmentSerializer::fromByteArray(badSecond, &attachments));
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments.at(0).attachmentId(), 77);
}

// The byte budget of the set writer: it stops at the first message that does
// not fit, and the count says how many were written.
class TextMessageSetBudget : public ::testing::Test
{
protected:
    // The bytes one message takes inside a set, including its element framing. This is the unit
    // the budget is measured in.
    static QByteArray elementBytes(const TextMessage &message)
    {
        ArgList args;
        args.appendByteArray(TextMessageSerializer::toByteArray(message));
        return args.toByteArray();
    }

    // Sizes are chosen so the third message (400 characters) is far larger than the others; a
    // budget can then fit the first, second and fourth but not the third.
    const TextMessage m_first = sampleTextMessage(1, QString(40, QLatin1Char('a')));
    const TextMessage m_second = sampleTextMessage(2, QString(40, QLatin1Char('b')));
    const TextMessage m_third = sampleTextMessage(3, QString(400, QLatin1Char('c')));
    const TextMessage m_fourth = sampleTextMessage(4, QStringLiteral("d"));
    const TextMessageSet m_set{QList<TextMessage>{m_first, m_second, m_third, m_fourth}};
};

TEST_F(TextMessageSetBudget, ExactBudgetWritesTheWholeSet)
{
    const QByteArray whole = TextMessageSerializer::toByteArray(m_set, kTextMessageBudgetUnlimited);
    int count = -1;
    // A budget equal to the whole output still writes everything, so a message that lands exactly
    // on the budget counts as fitting.
    EXPECT_EQ(TextMessageSerializer::toByteArray(m_set, int(whole.size()), &count), whole);
    EXPECT_EQ(count, 4);

    // One byte less cuts the last message, and the count drops to 3.
    EXPECT_NE(TextMessageSerializer::toByteArray(m_set, int(whole.size()) - 1, &count), whole);
    EXPECT_EQ(count, 3);
}

TEST_F(TextMessageSetBudget, FirstMessageOverTheBudgetGivesEmptyBytes)
{
    int count = -1;
    const int firstSize = int(elementBytes(m_first).size());
    // When the first message does not fit the output is empty and the count is 0, and so it is for
    // a zero or negative budget.
    EXPECT_TRUE(TextMessageSerializer::toByteArray(m_set, firstSize - 1, &count).isEmpty());
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(TextMessageSerializer::toByteArray(m_set, 0, &count).isEmpty());
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(TextMessageSerializer::toByteArray(m_set, -1, &count).isEmpty());
    EXPECT_EQ(count, 0);
}

TEST_F(TextMessageSetBudget, StopsAtTheFirstMessageThatDoesNotFit)
{
    // Room for the first two and for the small fourth, not for the third.
    const int budget = int(elementBytes(m_first).size() + elementBytes(m_second).size()
                           + elementBytes(m_fourth).size() + 10);
    ASSERT_LT(budget, elementBytes(m_first).size() + elementBytes(m_second).size() + elementBytes(m_third).size());
    int count = -1;
    const QByteArray bytes = TextMessageSerializer::toByteArray(m_set, budget, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(bytes, elementBytes(m_first) + elementBytes(m_second));
    TextMessageSet read;
    ASSERT_TRUE(TextMessageSerializer::fromByteArray(bytes, &read));
    EXPECT_EQ(read.textMessages(), (QList<TextMessage>{m_first, m_second}));

    // Without a count out-parameter the bytes are the same.
    EXPECT_EQ(TextMessageSerializer::toByteArray(m_set, budget), bytes);
}

} // namespace text_message_attachment_serializer_test
