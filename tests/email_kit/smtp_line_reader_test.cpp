/*
 * Tests the SMTP reply-line parser and the line reader. A parameterised table checks parseLine on
 * single lines, and then feeds the same line byte by byte through the reader. Two stream tests
 * check that lines split across arbitrary read pieces still arrive whole. They also check that
 * lines without a valid code, over-long lines and an unterminated tail are not delivered, and that
 * reading goes on after them. readSmtpLines drives the reader by appending to a QBuffer and
 * calling its readyRead slot directly.
 */
#include "email_kit/impl/smtp_line_reader.h"
#include "email_kit_test_printers.h"

#include <QtCore/QBuffer>
#include <QtCore/QList>

#include <gtest/gtest.h>

// One table row; name becomes the test name suffix, so it must be a valid gtest identifier.
struct SmtpLineCase
{
    const char *name;
    QByteArray line;
    SmtpLine expected; // invalid: dropped
};

namespace {

// Feeds the bytes to a reader in pieces of the given size and collects the lines.
QList<SmtpLine> readSmtpLines(const QByteArray &bytes, qsizetype pieceSize)
{
    QByteArray storage;
    QBuffer device(&storage);
    device.open(QIODevice::ReadWrite);
    // No event loop is needed: the reader is driven by calling onDeviceReadyRead by hand after
    // each write.
    email_kit_impl::SmtpLineReader reader(&device, nullptr);
    QList<SmtpLine> lines;
    QObject::connect(&reader, &email_kit_impl::SmtpLineReader::ready, [&](const SmtpLine &line) { lines.append(line); });
    for (qsizetype offset = 0; offset < bytes.size(); offset += pieceSize) {
        // Writes at the end of the buffer, then restores the read position, so bytes the reader
        // has not consumed yet stay readable.
        const qint64 position = device.pos();
        device.seek(storage.size());
        device.write(bytes.mid(offset, pieceSize));
        device.seek(position);
        reader.onDeviceReadyRead();
    }
    return lines;
}

} // namespace

class SmtpLineReaderTable : public testing::TestWithParam<SmtpLineCase>
{
};

TEST_P(SmtpLineReaderTable, CutsOneLine)
{
    const SmtpLineCase &c = GetParam();
    EXPECT_EQ(email_kit_impl::SmtpLineReader::parseLine(c.line).toString(), c.expected.toString());

    // The same line through the reader, with CR LF, one byte at a time.
    const QList<SmtpLine> lines = readSmtpLines(c.line + "\r\n", 1);
    // An invalid expectation means the reader must emit nothing for that line.
    if (c.expected.m_isValid) {
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines.first(), c.expected);
    } else {
        EXPECT_TRUE(lines.isEmpty());
    }
}

// The rows pin the grammar. A line needs three digits from 200 to 599, followed by nothing, a
// space for a last line, or a dash for a continuation. Text splits into a first word and the rest,
// so 250-AUTH LOGIN PLAIN gives a continuation with code 250, AUTH and LOGIN PLAIN. A dash must be
// followed directly by a word.
INSTANTIATE_TEST_SUITE_P(
    Lines, SmtpLineReaderTable,
    testing::Values(
        SmtpLineCase{"BareCode", "250", SmtpLine(true, 250)},
        SmtpLineCase{"CodeAndBlank", "250 ", SmtpLine(true, 250, QString(), QString())},
        SmtpLineCase{"LastLine", "250 OK queued as 12", SmtpLine(true, 250, "OK", "queued as 12")},
        SmtpLineCase{"Continuation", "250-AUTH LOGIN PLAIN", SmtpLine(false, 250, "AUTH", "LOGIN PLAIN")},
        SmtpLineCase{"ContinuationOneWord", "250-STARTTLS", SmtpLine(false, 250, "STARTTLS", QString())},
        SmtpLineCase{"TabEndsText", "334 VXNlcm5hbWU6\tx", SmtpLine(true, 334, "VXNlcm5hbWU6", "x")},
        SmtpLineCase{"Latin1Text", "250 caf\xe9", SmtpLine(true, 250, QString::fromLatin1("caf\xe9"), QString())},
        SmtpLineCase{"LowestCode", "200 x", SmtpLine(true, 200, "x", QString())},
        SmtpLineCase{"HighestCode", "599 x", SmtpLine(true, 599, "x", QString())},
        SmtpLineCase{"DashAlone", "250-", SmtpLine()},
        SmtpLineCase{"DashBeforeBlank", "250- x", SmtpLine()},
        SmtpLineCase{"OtherSeparator", "250+x", SmtpLine()},
        SmtpLineCase{"Code199", "199 too low", SmtpLine()},
        SmtpLineCase{"Code600", "600 too high", SmtpLine()},
        SmtpLineCase{"NoCode", "OK then", SmtpLine()},
        SmtpLineCase{"SignedCode", "+25 x", SmtpLine()},
        SmtpLineCase{"ShortLine", "25", SmtpLine()},
        SmtpLineCase{"Empty", "", SmtpLine()}),
    [](const testing::TestParamInfo<SmtpLineCase> &info) { return info.param.name; });

TEST(SmtpLineReader, DeliversEveryLineOfAStreamWhateverThePieces)
{
    // The stream mixes a continuation, a line without a code, a bare LF ending and a tail with no
    // line end. Only the four coded, terminated lines come out, for every piece size.
    const QByteArray stream = "220-first\r\n220 second\r\nnoise\r\n250 OK\n550 refused\r\n250 partial";
    const QList<SmtpLine> expected{SmtpLine(false, 220, "first", QString()), SmtpLine(true, 220, "second", QString()),
                                   SmtpLine(true, 250, "OK", QString()), SmtpLine(true, 550, "refused", QString())};
    for (qsizetype pieceSize : {1, 3, 7, 1000})
        EXPECT_EQ(readSmtpLines(stream, pieceSize), expected) << "pieces of " << pieceSize;
}

TEST(SmtpLineReader, DropsAnOverLongLineAndGoesOn)
{
    // The line is three times the limit. Pieces of 1000 split it over many reads; the second size
    // holds the leading line, the whole long line and the start of the next line in one read. The
    // reader must resume at the next line end so 250 after still parses.
    const QByteArray longLine = "250 " + QByteArray(3 * email_kit_impl::SmtpLineReader::kMaxLineLength, 'x') + "\r\n";
    for (qsizetype pieceSize : {qsizetype(1000), longLine.size() + 12}) {
        const QList<SmtpLine> lines = readSmtpLines("220 a\r\n" + longLine + "250 after\r\n", pieceSize);
        EXPECT_EQ(lines, (QList<SmtpLine>{SmtpLine(true, 220, "a", QString()), SmtpLine(true, 250, "after", QString())}))
            << "pieces of " << pieceSize;
    }
}
