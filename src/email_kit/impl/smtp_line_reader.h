#pragma once

#include "email_kit/impl/smtp_line.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>

class QIODevice;

namespace email_kit_impl {

// Cuts the bytes of an SMTP server into reply lines. Lines whose code is not
// a decimal number from 200 to 599, malformed lines and lines longer than
// kMaxLineLength are dropped without a log; memory stays bounded by that
// length however long a line the server sends.
class SmtpLineReader : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMaxLineLength = 4096;

    SmtpLineReader(QIODevice *device, QObject *parent);

    // One line without its line end; an invalid SmtpLine when it is dropped.
    static SmtpLine parseLine(const QByteArray &line);

signals:
    void ready(const SmtpLine &line);

public slots:
    // Delivers every complete line the device holds.
    void onDeviceReadyRead();

private:
    QIODevice *m_device;
    // Inside an over-long line whose start was thrown away.
    bool m_isDiscardingLine = false;
};

} // namespace email_kit_impl
