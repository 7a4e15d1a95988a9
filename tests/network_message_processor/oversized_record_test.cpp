/*
 * Checks that NetworkMessageProcessor::oversizedRecordText refuses a request exactly when the
 * UTF-8 bytes of its text plus its properties exceed kMaxBytes. A table of cases sits on both
 * sides of the bound for texts of one to four bytes a character. A second loop builds texts of
 * lone surrogates and takes the expected outcome from the encoder's own output.
 */
#include "client_server_protocol/text_message/create_text_message_request.h"
#include "network_message_processor/network_message_processor.h"

#include <QtCore/QByteArray>
#include <QtCore/QChar>
#include <QtCore/QString>

#include <gtest/gtest.h>

namespace oversized_record_test {

using client_server_protocol::CreateTextMessageRequest;

// The bound is 4 * 1024 * 1024 = 4194304 bytes; a total equal to it is still accepted.
constexpr qsizetype kMaxBytes = 4 * 1024 * 1024;

QString repeated(const QString &unit, qsizetype count)
{
    return unit.repeated(count);
}

// A text is refused exactly when its UTF-8 form with the properties passes
// the bound, however it is measured: short texts, long ones of one, two,
// three and four bytes a character, and lone surrogates (which the encoder
// replaces) on both sides of the bound.
TEST(OversizedRecordTest, ATextIsRefusedExactlyWhenItsUtf8FormPassesTheBound)
{
    const QString twoBytes(QChar(0x00E9));
    const QString threeBytes(QChar(0x20AC));
    const QString fourBytes = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString loneSurrogate(QChar(0xD800));
    // Each case states whether it should be refused. The three-byte case is "below" because
    // kMaxBytes / 3 = 1398101 characters encode to 4194303 bytes, and no count of three-byte
    // characters hits 4194304 exactly. The four-byte case counts surrogate pairs, so kMaxBytes / 4
    // pairs give exactly 4194304 bytes.
    const struct
    {
        const char *name;
        QString text;
        QByteArray properties;
        bool refused;
    } cases[] = {
        {"short", QStringLiteral("hello"), QByteArray(), false},
        {"one byte a character, at the bound", QString(kMaxBytes, QLatin1Char('a')), QByteArray(), false},
        {"one byte a character, past the bound", QString(kMaxBytes + 1, QLatin1Char('a')), QByteArray(), true},
        {"with properties, at the bound", QString(kMaxBytes - 10, QLatin1Char('a')), QByteArray(10, 'p'), false},
        {"with properties, past the bound", QString(kMaxBytes - 9, QLatin1Char('a')), QByteArray(10, 'p'), true},
        {"two bytes a character, at the bound", repeated(twoBytes, kMaxBytes / 2), QByteArray(), false},
        {"two bytes a character, past the bound", repeated(twoBytes, kMaxBytes / 2 + 1), QByteArray(), true},
        {"three bytes a character, below the bound", repeated(threeBytes, kMaxBytes / 3), QByteArray(), false},
        {"three bytes a character, past the bound", repeated(threeBytes, kMaxBytes / 3 + 1), QByteArray(), true},
        {"four bytes a surrogate pair, at the bound", repeated(fourBytes, kMaxBytes / 4), QByteArray(), false},
        {"four bytes a surrogate pair, past the bound", repeated(fourBytes, kMaxBytes / 4 + 1), QByteArray(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Checks the table itself first, so a wrong byte count in a case stops that case before
        // the processor's answer is compared.
        ASSERT_EQ(c.text.toUtf8().size() + c.properties.size() > kMaxBytes, c.refused);
        const CreateTextMessageRequest request(1, 2, 0, TextMessageType::Regular, TextMarkupType::TextPlain, c.text,
                                               c.properties);
        // Any non-empty text from oversizedRecordText means refused; an empty one means accepted.
        EXPECT_EQ(!NetworkMessageProcessor::oversizedRecordText(request).isEmpty(), c.refused);
    }
    // Lone surrogates: whatever the encoder writes for them decides.
    for (const qsizetype count : {kMaxBytes / 3, kMaxBytes / 3 + 1, kMaxBytes / 2, kMaxBytes}) {
        SCOPED_TRACE(count);
        // count lone high surrogates followed by one ASCII letter.
        const QString text = repeated(loneSurrogate, count) + QStringLiteral("a");
        const CreateTextMessageRequest request(1, 2, 0, TextMessageType::Regular, TextMarkupType::TextPlain, text,
                                               QByteArray());
        // The expectation reuses toUtf8 on the same text, so the test holds whatever number of
        // bytes the encoder substitutes for each surrogate.
        EXPECT_EQ(!NetworkMessageProcessor::oversizedRecordText(request).isEmpty(), text.toUtf8().size() > kMaxBytes);
    }
}

} // namespace oversized_record_test
