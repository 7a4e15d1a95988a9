/*
 * Posts JSON bodies for the APNs and FCM clients and watches each reply, logging TLS errors and
 * failures. The device token of a request is attached to its reply as a dynamic property, so the
 * finished slot, which gets the reply only through sender(), can still remove the token from the
 * error text before failureText() formats the warning.
 */
#include "push_notification_sender/impl/push_service_client.h"

#include "push_notification_sender/impl/ssl_error_list_text.h"

#include <QtCore/QDebug>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

namespace push_notification_sender_impl {

namespace {

// The reply's error text names the URL, which may hold the device token.
constexpr char kDeviceTokenProperty[] = "kestroDeviceToken";

// Both the raw token and its percent-encoded form are replaced, because the URL in the error text
// may hold either; a token "a/b" also appears as "a%2Fb".
QString withoutDeviceToken(QString text, const QString &deviceToken)
{
    if (deviceToken.isEmpty())
        return text;
    const QString hidden = QStringLiteral("<device token>");
    text.replace(deviceToken, hidden);
    text.replace(QString::fromLatin1(QUrl::toPercentEncoding(deviceToken)), hidden);
    return text;
}

} // namespace

PushServiceClient::PushServiceClient(PushTokenManager *pushTokenManager, QObject *parent)
    : QObject(parent)
    , m_pushTokenManager(pushTokenManager)
    , m_networkAccessManager(new QNetworkAccessManager(this))
{
    // Replies are deleted after they finish, so no slot may keep a reply pointer beyond its own
    // call.
    m_networkAccessManager->setAutoDeleteReplies(true);
}

PushServiceClient::~PushServiceClient() = default;

void PushServiceClient::post(const QNetworkRequest &request, const QJsonObject &body, const QString &deviceToken)
{
    QNetworkReply *reply = m_networkAccessManager->post(request, QJsonDocument(body).toJson(QJsonDocument::Indented));
    // Without a token no property is set, and the later lookup reads an empty string, which leaves
    // the error text unchanged.
    if (!deviceToken.isEmpty())
        reply->setProperty(kDeviceTokenProperty, deviceToken);
    connect(reply, &QNetworkReply::sslErrors, this, &PushServiceClient::onSslErrors);
    connect(reply, &QNetworkReply::finished, this, &PushServiceClient::onNetworkReplyFinished);
}

void PushServiceClient::onNetworkReplyFinished()
{
    // sender() is null when the slot is called directly rather than through a signal; that case
    // and a successful reply log nothing.
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply || reply->error() == QNetworkReply::NoError)
        return;
    const QString errorText = withoutDeviceToken(reply->errorString(), reply->property(kDeviceTokenProperty).toString());
    qWarning().noquote() << failureText(reply, errorText);
}

void PushServiceClient::onSslErrors(const QList<QSslError> &errors)
{
    qCritical().noquote() << sslErrorListText(errors);
}

} // namespace push_notification_sender_impl
