/*
 * Queues mails and hands them one at a time to an SmtpMailSender over the client's single
 * SmtpSocket. send validates and appends; sendNextMailMessage starts the head of the queue
 * whenever the socket is Ready and no sender is active. The sender's final state or a socket state
 * change drives the next step, and each mail is reported through mailMessageSendingFinished with
 * its tag.
 */
#include "email_kit/impl/smtp_client_impl.h"

#include "email_kit/impl/mail_backup.h"
#include "email_kit/impl/smtp_mail_sender.h"
#include "email_kit/impl/smtp_socket.h"

#include <QtCore/QDebug>

namespace email_kit_impl {

// m_queue is filled from the backup before the socket exists; those mails start only when the
// socket first reports Ready.
SmtpClientImpl::SmtpClientImpl(const SmtpClientConfig &config, const QString &sessionName, QObject *parent)
    : SmtpClient(parent)
    , m_config(config)
    , m_sessionName(sessionName)
    , m_queue(MailBackup::loadMailBackup(sessionName))
{
    qRegisterMetaType<SmtpClientError>("SmtpClientError");
    m_smtpSocket = new SmtpSocket(m_config, this);
    connect(m_smtpSocket, &SmtpSocket::stateChanged, this, &SmtpClientImpl::onSmtpSocketStateChanged);
}

SmtpClientImpl::~SmtpClientImpl()
{
    MailBackup::saveMailBackup(m_sessionName, m_queue);
    discardMailSender();
    m_smtpSocket->disconnect(this);
    delete m_smtpSocket;
    m_smtpSocket = nullptr;
}

QString SmtpClientImpl::addressProblem(const QString &address)
{
    // Control characters are tested before white space, so a tab gives "control character"; an
    // empty address passes.
    for (const QChar c : address) {
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("control character");
        if (c.isSpace())
            return QStringLiteral("white space");
        if (c == QLatin1Char('<') || c == QLatin1Char('>'))
            return QStringLiteral("angle bracket");
    }
    return QString();
}

bool SmtpClientImpl::isMailMessageSendable(const MailMessage &mailMessage) const
{
    if (mailMessage.m_to.isEmpty()) {
        qWarning() << "Mail message has no recipients";
        return false;
    }
    QList<QString> addresses{mailMessage.m_from.m_address};
    for (const EmailAddress &recipient : mailMessage.m_to)
        addresses.append(recipient.m_address);
    for (const QString &address : std::as_const(addresses)) {
        const QString problem = addressProblem(address);
        if (!problem.isEmpty()) {
            qWarning() << "Mail address refused, it holds a" << problem << "character:" << address;
            return false;
        }
    }
    return true;
}

bool SmtpClientImpl::send(const MailMessage &mailMessage, const QByteArray &mailTag)
{
    if (mailMessage.isNull()) {
        qWarning() << "Mail message is null";
        return false;
    }
    if (m_config.isNull()) {
        qCritical() << "SMTP config is is null";
        return false;
    }
    if (!isMailMessageSendable(mailMessage))
        return false;
    // Returns true once the mail is queued; the outcome arrives later through
    // mailMessageSendingFinished with this tag.
    m_queue.append(MailQueueItem(mailMessage, mailTag));
    sendNextMailMessage();
    return true;
}

void SmtpClientImpl::sendNextMailMessage()
{
    if (m_smtpSocket->state() != SmtpSocket::Ready || m_mailSender || m_queue.isEmpty())
        return;
    m_currentItem = m_queue.takeFirst();
    // The sender writes MAIL FROM in its constructor; it reports from then on.
    auto *sender = new SmtpMailSender(m_smtpSocket, m_currentItem, this);
    m_mailSender = sender;
    connect(sender, &SmtpMailSender::stateChanged, this, &SmtpClientImpl::onSmtpMailSenderStateChanged);
}

void SmtpClientImpl::onSmtpMailSenderStateChanged()
{
    // Intermediate states also emit stateChanged, and a discarded sender may still be alive until
    // deleteLater runs; only the current sender's Sent or Failed counts.
    if (!m_mailSender || sender() != m_mailSender)
        return;
    const SmtpMailSender::State state = m_mailSender->state();
    if (state != SmtpMailSender::Sent && state != SmtpMailSender::Failed)
        return;
    // The item is cleared and the sender discarded before the emit, so a receiver that calls
    // send() starts the next mail itself and the later sendNextMailMessage returns early.
    const MailQueueItem finished = m_currentItem;
    m_currentItem = MailQueueItem();
    discardMailSender();

    // A receiver may destroy this client.
    const QPointer<SmtpClientImpl> self(this);
    emit mailMessageSendingFinished(finished.m_mailTag, state == SmtpMailSender::Sent
                                                            ? SmtpClientError(SmtpClientError::NoError)
                                                            : SmtpClientError(SmtpClientError::SmtpServerError));
    if (self)
        sendNextMailMessage();
}

void SmtpClientImpl::onSmtpSocketStateChanged()
{
    if (m_smtpSocket->state() == SmtpSocket::Ready) {
        sendNextMailMessage();
        return;
    }
    // A mail not yet accepted goes back to the head, ahead of the mails queued after it.
    if (m_mailSender) {
        if (m_mailSender->state() != SmtpMailSender::Sent) {
            m_queue.prepend(m_currentItem);
            m_currentItem = MailQueueItem();
        }
        discardMailSender();
    }
    const SmtpSocketError error = m_smtpSocket->lastError();
    if (error.isRecoverable())
        return;

    // The queue is copied and cleared before emitting, so mails that a receiver sends from the
    // slot are kept rather than failed with the rest.
    const QList<MailQueueItem> failed = m_queue;
    m_queue.clear();
    const QPointer<SmtpClientImpl> self(this);
    const SmtpClientError clientError = error.toSmtpClientError();
    for (const MailQueueItem &item : failed) {
        emit mailMessageSendingFinished(item.m_mailTag, clientError);
        if (!self)
            return;
    }
}

// deleteLater rather than delete, because this runs inside the sender's own stateChanged emission;
// both connections are cut so the sender neither reports to the client nor hears socket lines.
void SmtpClientImpl::discardMailSender()
{
    if (!m_mailSender)
        return;
    SmtpMailSender *mailSender = m_mailSender;
    m_mailSender = nullptr;
    mailSender->disconnect(this);
    m_smtpSocket->disconnect(mailSender);
    mailSender->deleteLater();
}

} // namespace email_kit_impl
