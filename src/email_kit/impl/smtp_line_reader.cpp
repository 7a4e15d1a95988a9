/*
 * Reads complete lines from a device on readyRead, strips their line end and parses each one into
 * an SmtpLine, emitting ready only for valid lines. parseLine is static and keeps no state; the
 * slot keeps one flag across calls to skip the tail of an over-long line.
 */
#include "email_kit/impl/smtp_line_reader.h"

#include <QtCore/QIODevice>

namespace email_kit_impl {

namespace {

bool isSmtpLineSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool isSmtpLineDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

SmtpLineReader::SmtpLineReader(QIODevice *device, QObject *parent)
    : QObject(parent)
    , m_device(device)
{
    connect(device, &QIODevice::readyRead, this, &SmtpLineReader::onDeviceReadyRead);
}

SmtpLine SmtpLineReader::parseLine(const QByteArray &line)
{
    if (line.size() < 3 || !isSmtpLineDigit(line[0]) || !isSmtpLineDigit(line[1]) || !isSmtpLineDigit(line[2]))
        return SmtpLine();
    // "250-SIZE 1000" gives code 250, separator '-', text "SIZE" and parameters "1000", not last;
    // "250 " gives a last line with empty text; "250-" is rejected.
    const int code = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
    if (code < 200 || code > 599)
        return SmtpLine();
    if (line.size() == 3)
        return SmtpLine(true, code);

    const char separator = line[3];
    qsizetype textEnd = 4;
    while (textEnd < line.size() && !isSmtpLineSpace(line[textEnd]))
        ++textEnd;
    const QByteArray text = line.mid(4, textEnd - 4);
    if (separator != ' ' && !(separator == '-' && !text.isEmpty()))
        return SmtpLine();
    const QByteArray parameters = textEnd < line.size() ? line.mid(textEnd + 1) : QByteArray();
    return SmtpLine(separator == ' ', code, QString::fromLatin1(text), QString::fromLatin1(parameters));
}

void SmtpLineReader::onDeviceReadyRead()
{
    while (true) {
        if (!m_device->canReadLine()) {
            // No line end in sight: throw the start of an over-long line away.
            if (m_device->bytesAvailable() > kMaxLineLength) {
                (void)m_device->read(m_device->bytesAvailable());
                m_isDiscardingLine = true;
            }
            return;
        }
        QByteArray line = m_device->readLine();
        if (m_isDiscardingLine) {
            m_isDiscardingLine = false;
            continue;
        }
        // A complete line can still exceed the limit when it arrived in one piece.
        if (line.size() > kMaxLineLength)
            continue;
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        const SmtpLine smtpLine = parseLine(line);
        if (smtpLine.m_isValid)
            emit ready(smtpLine);
    }
}

} // namespace email_kit_impl
