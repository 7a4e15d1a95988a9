/*
 * Runs one SMTP mail transaction as a state machine and composes the message text. In setState
 * each Sending state writes its command and moves straight to the matching Waiting state.
 * onNewSmtpLine reacts to the last line of each reply by choosing the next Sending state, RSET on
 * a refusal, or Sent. composeContent builds the headers, the body, the optional base64 attachments
 * and the dot stuffing as one text, encoded as UTF-8 at the end.
 */
#include "email_kit/impl/smtp_mail_sender.h"

#include "email_kit/impl/smtp_socket.h"

#include <QtCore/QDebug>
#include <QtCore/QLocale>
#include <QtCore/QStringList>
#include <QtCore/QUuid>

namespace email_kit_impl {

namespace {

// Line ends of the body become CR LF: CR LF stays, a lone LF or CR is widened.
QString smtpMailSenderNormalizeLineEnds(const QString &text)
{
    QString result;
    result.reserve(text.size() + text.size() / 32);
    // For the text a, LF, CR, b the result is a, CR LF, CR LF, b; a CR directly followed by LF
    // gives a single CR LF.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            result.append(QLatin1String("\r\n"));
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            result.append(QLatin1String("\r\n"));
        } else {
            result.append(c);
        }
    }
    return result;
}

// Base64 in lines of at most 76 characters, each ended by CR LF.
QString smtpMailSenderWrappedBase64(const QByteArray &data)
{
    constexpr qsizetype lineLength = 76;
    const QByteArray base64 = data.toBase64();
    QString result;
    result.reserve(base64.size() + (base64.size() / lineLength + 1) * 2);
    // 100 bytes give 136 Base64 characters, written as lines of 76 and 60; empty data gives an
    // empty text.
    for (qsizetype offset = 0; offset < base64.size(); offset += lineLength) {
        result.append(QLatin1String(base64.mid(offset, lineLength)));
        result.append(QLatin1String("\r\n"));
    }
    return result;
}

} // namespace

SmtpMailSender::SmtpMailSender(SmtpSocket *socket, const MailQueueItem &mailQueueItem, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_mailQueueItem(mailQueueItem)
{
    connect(socket, &SmtpSocket::newSmtpLine, this, &SmtpMailSender::onNewSmtpLine);
    setState(SendingMailFrom);
}

void SmtpMailSender::setState(SmtpMailSender::State state)
{
    // The nested setState call runs before the emit below, so observers of stateChanged for a
    // Sending state already read the matching Waiting state.
    if (m_state == state)
        return;
    m_state = state;
    const MailMessage &mail = m_mailQueueItem.m_mailMessage;

    switch (state) {
    case SendingMailFrom:
        m_socket->write("MAIL FROM: <" + mail.m_from.m_address.toLatin1() + ">\r\n");
        setState(WaitingForMailFromReply);
        break;
    case SendingRcptTo: {
        // The index advances before the reply arrives. With two recipients the second 250 finds 2
        // < 2 false and moves on to DATA.
        const EmailAddress recipient = mail.m_to.value(m_recipientIndex);
        ++m_recipientIndex;
        m_socket->write("RCPT TO: <" + recipient.m_address.toLatin1() + ">\r\n");
        setState(WaitingForRcptToReply);
        break;
    }
    case SendingData:
        m_socket->write("DATA\r\n");
        setState(WaitingForDataReply);
        break;
    case SendingContent:
        m_socket->write(composeContent(mail, QDateTime::currentDateTime(), newBoundary()));
        setState(WaitingForContentReply);
        break;
    case SendingReset:
        m_socket->write("RSET\r\n");
        setState(WaitingForResetReply);
        break;
    default:
        break;
    }

    // Waiting states never emit, so each command produces a single stateChanged.
    switch (state) {
    case SendingMailFrom:
    case SendingRcptTo:
    case SendingData:
    case SendingContent:
    case SendingReset:
    case Sent:
    case Failed:
        emit stateChanged();
        break;
    default:
        break;
    }
}

void SmtpMailSender::onNewSmtpLine(const SmtpLine &line)
{
    // Only the final line of a multi-line reply decides the next step.
    if (!line.m_isLast)
        return;
    switch (m_state) {
    case WaitingForMailFromReply:
        if (line.m_code == 250)
            setState(SendingRcptTo);
        else
            failWithCode("SMTP Server MAIL FROM command failed, code:", line.m_code);
        break;
    case WaitingForRcptToReply:
        if (line.m_code != 250)
            failWithCode("SMTP Server RECEIPT TO command failed, code:", line.m_code);
        else if (m_recipientIndex < m_mailQueueItem.m_mailMessage.m_to.size())
            setState(SendingRcptTo);
        else
            setState(SendingData);
        break;
    case WaitingForDataReply:
        // 354 invites the message text; any other code is a refusal.
        if (line.m_code == 354)
            setState(SendingContent);
        else
            failWithCode("SMTP Server DATA command failed, code:", line.m_code);
        break;
    case WaitingForContentReply:
        if (line.m_code == 250)
            setState(Sent);
        else
            failWithCode("SMTP Server CONTENT sending failed, code:", line.m_code);
        break;
    case WaitingForResetReply:
        // Whatever the answer: the mail has failed; a session that refuses
        // RSET shows it on the next mail.
        setState(Failed);
        break;
    default:
        break;
    }
}

// A refusal is logged at info level only, then RSET starts; Failed follows once RSET is answered.
void SmtpMailSender::failWithCode(const char *text, int code)
{
    qInfo() << text << code;
    setState(SendingReset);
}

// "Hi" gives "=?UTF-8?B?SGk=?=".
QString SmtpMailSender::toMimeEncodedWord(const QString &text)
{
    return QStringLiteral("=?UTF-8?B?%1?=").arg(QString::fromLatin1(text.toUtf8().toBase64()));
}

QString SmtpMailSender::toMailDate(const QDateTime &dateTime)
{
    // An offset of -16200 seconds is 270 minutes and prints "-0430"; +3600 prints "+0100".
    const int offsetSeconds = dateTime.offsetFromUtc();
    const int absoluteMinutes = qAbs(offsetSeconds) / 60;
    return QLocale::c().toString(dateTime, QStringLiteral("ddd, d MMM yyyy hh:mm:ss"))
        + QStringLiteral(" %1%2%3")
              .arg(offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
              .arg(absoluteMinutes / 60 % 24, 2, 10, QLatin1Char('0'))
              .arg(absoluteMinutes % 60, 2, 10, QLatin1Char('0'));
}

QString SmtpMailSender::newBoundary()
{
    // The 16 raw UUID bytes in hex make 32 characters.
    return QString::fromLatin1(QUuid::createUuid().toRfc4122().toHex());
}

QByteArray SmtpMailSender::composeContent(const MailMessage &mail, const QDateTime &date, const QString &boundary)
{
    QStringList recipients;
    for (const EmailAddress &recipient : mail.m_to)
        recipients.append(QStringLiteral("%1 <%2>").arg(toMimeEncodedWord(recipient.m_name), recipient.m_address));

    QString text;
    text += QStringLiteral("From: %1 <%2>\r\n").arg(toMimeEncodedWord(mail.m_from.m_name), mail.m_from.m_address);
    text += QStringLiteral("To: %1\r\n").arg(recipients.join(QStringLiteral(", ")));
    text += QStringLiteral("Date: %1\r\nSubject: %2\r\nMIME-Version: 1.0\r\n")
                .arg(toMailDate(date), toMimeEncodedWord(mail.m_subject));

    // Multipart follows from the list, not from its non-null entries, so a mail whose attachments
    // are all null still gets a multipart frame around its body alone.
    const bool isMultipart = !mail.m_attachments.isEmpty();
    if (isMultipart) {
        text += QStringLiteral("Content-Type: multipart/mixed; boundary=%1\r\nContent-Transfer-Encoding: 8bit\r\n\r\n")
                    .arg(boundary);
        text += QStringLiteral("--%1\r\nContent-Disposition: inline\r\n").arg(boundary);
    }
    const QString bodyType =
        mail.m_contentType == MailMessage::Html ? QStringLiteral("text/html") : QStringLiteral("text/plain");
    text += QStringLiteral("Content-Type: %1; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n").arg(bodyType);
    text += smtpMailSenderNormalizeLineEnds(mail.m_body);
    text += QLatin1String("\r\n");

    for (const MailAttachment &attachment : mail.m_attachments) {
        if (attachment.isNull())
            continue;
        // Each attachment opens with a boundary line; the file name is sent as an encoded word
        // inside the quotes.
        text += QStringLiteral("--%1\r\nContent-Disposition: attachment; filename=\"%2\"\r\nContent-Type: %3\r\n"
                               "Content-Transfer-Encoding: base64\r\n\r\n")
                    .arg(boundary, toMimeEncodedWord(attachment.m_fileName), attachment.m_contentType);
        text += smtpMailSenderWrappedBase64(attachment.m_data);
    }
    if (isMultipart)
        text += QStringLiteral("--%1--\r\n").arg(boundary);

    // Transparency: a line that begins with a full stop gets one more.
    if (text.startsWith(QLatin1Char('.')))
        text.prepend(QLatin1Char('.'));
    text.replace(QLatin1String("\r\n."), QLatin1String("\r\n.."));
    // The text ends in CR LF at this point, so appending this completes the CR LF . CR LF end
    // mark.
    text += QLatin1String(".\r\n");
    return text.toUtf8();
}

} // namespace email_kit_impl
