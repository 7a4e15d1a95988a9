#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtNetwork/QSslError>

class QJsonObject;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace push_notification_sender_impl {

class PushTokenManager;

// What the APNs and FCM clients share: their own network access manager, which
// deletes each reply once it finished, and the watch on every request they
// post. TLS errors are logged as critical; a failed reply is logged once as a
// warning in the form failureText() gives, with the device token hidden from
// the reply's error text. Nothing is retried or returned. Main thread only.
class PushServiceClient : public QObject
{
    Q_OBJECT

public:
    ~PushServiceClient() override;

protected:
    PushServiceClient(PushTokenManager *pushTokenManager, QObject *parent);

    PushTokenManager *pushTokenManager() const { return m_pushTokenManager; }

    // Posts the body as indented JSON. deviceToken, when not empty, is kept
    // out of the warning should the reply fail.
    void post(const QNetworkRequest &request, const QJsonObject &body, const QString &deviceToken = QString());

    // The warning for a failed reply; errorText is the reply's error string
    // without the device token.
    virtual QString failureText(QNetworkReply *reply, const QString &errorText) const = 0;

private slots:
    void onNetworkReplyFinished();
    void onSslErrors(const QList<QSslError> &errors);

private:
    PushTokenManager *m_pushTokenManager;
    QNetworkAccessManager *m_networkAccessManager;
};

} // namespace push_notification_sender_impl
