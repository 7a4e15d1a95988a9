// Reply bytes of an SMTP server, cut into lines by the mail client's reader.
#include "email_kit/impl/smtp_line_reader.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

void checkSmtpLine(const SmtpLine &line)
{
    if (!line.m_isValid || line.m_code < 200 || line.m_code > 599)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    // The stream as the socket would deliver it, in two reads.
    QByteArray buffer;
    QBuffer device(&buffer);
    device.open(QIODevice::ReadWrite);
    email_kit_impl::SmtpLineReader reader(&device, nullptr);
    qsizetype delivered = 0;
    QObject::connect(&reader, &email_kit_impl::SmtpLineReader::ready, [&](const SmtpLine &line) {
        checkSmtpLine(line);
        ++delivered;
    });
    const qsizetype half = bytes.size() / 2;
    for (const QByteArray &part : {bytes.left(half), bytes.mid(half)}) {
        const qint64 position = device.pos();
        device.seek(buffer.size());
        device.write(part);
        device.seek(position);
        reader.onDeviceReadyRead();
    }
    if (delivered > bytes.count('\n'))
        std::abort();

    // The whole input as one line.
    const SmtpLine line = email_kit_impl::SmtpLineReader::parseLine(bytes);
    if (line.m_isValid)
        checkSmtpLine(line);
    return 0;
}
