#pragma once

#include "email_kit/impl/smtp_line.h"
#include "email_kit/mail_queue_item.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>

namespace email_kit_impl {

class SmtpSocket;

// Transfers one mail over a ready session: MAIL FROM, one RCPT TO per
// recipient, DATA, the message text with its end mark. Constructing it writes
// MAIL FROM; it ends in Sent when the server accepts the content, in Failed
// (with an info log of the refused step and its code) on any other reply.
// A refused step is followed by RSET, so that the server drops the half-built
// transaction and the next mail can start on the same session; Failed is
// reported once the server has answered it. It never sends QUIT: the session
// belongs to the socket.
//
// A child of the client, driven by the socket's signals in its thread.
class SmtpMailSender : public QObject
{
    Q_OBJECT

public:
    enum State : int {
        Idle = 0,
        SendingMailFrom = 1,
        WaitingForMailFromReply = 2,
        SendingRcptTo = 3,
        WaitingForRcptToReply = 4,
        SendingData = 5,
        WaitingForDataReply = 6,
        SendingContent = 7,
        WaitingForContentReply = 8,
        Sent = 9,
        Failed = 10,
        // After a refused step, before Failed.
        SendingReset = 11,
        WaitingForResetReply = 12,
    };
    Q_ENUM(State)

    SmtpMailSender(SmtpSocket *socket, const MailQueueItem &mailQueueItem, QObject *parent);

    State state() const { return m_state; }

    // "=?UTF-8?B?<Base64 of the UTF-8 bytes>?=", also for ASCII and empty texts.
    static QString toMimeEncodedWord(const QString &text);
    // "Tue, 5 Mar 2024 09:07:03 +0100": English names, the date's own UTC offset.
    static QString toMailDate(const QDateTime &dateTime);
    // The whole DATA text of a mail, dot-stuffed and with its end mark. The
    // boundary is used only when the mail has attachments.
    static QByteArray composeContent(const MailMessage &mailMessage, const QDateTime &date, const QString &boundary);
    // 32 lower-case hexadecimal digits of a new random UUID.
    static QString newBoundary();

signals:
    void stateChanged();

public slots:
    void onNewSmtpLine(const SmtpLine &line);
    void setState(SmtpMailSender::State state);

private:
    void failWithCode(const char *text, int code);

    SmtpSocket *m_socket;
    State m_state = Idle;
    MailQueueItem m_mailQueueItem;
    int m_recipientIndex = 0;
};

} // namespace email_kit_impl
