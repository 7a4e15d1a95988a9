// Replies of the push-token service as any server on the way could send them.
// Checks what holds for any input: a null token has no access token, a known
// error code comes out, and the renewal check stays defined for any
// expiration time.
#include "push_notification_sender/impl/push_token_manager.h"
#include "push_notification_sender/impl/push_token_service_reply.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>

#include <cstdint>
#include <cstdlib>

using push_notification_sender_impl::PushToken;
using push_notification_sender_impl::PushTokenManager;
using push_notification_sender_impl::PushTokenServiceReply;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return true;
    }();
    (void)quiet;

    const PushTokenServiceReply reply =
        PushTokenServiceReply::fromJson(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (const PushToken *token : {&reply.apnsToken(), &reply.fcmToken()}) {
        if (token->isNull() && !token->accessToken().isEmpty())
            std::abort();
        (void)token->secondsLeft(QDateTime::currentMSecsSinceEpoch());
        (void)token->secondsLeft(0);
    }
    const qint32 code = reply.errorCode();
    if (code < 0 || (code > 5 && code != PushTokenServiceReply::Other))
        std::abort();
    (void)PushTokenManager::needsRenewal(reply.apnsToken(), reply.fcmToken(), QDateTime::currentMSecsSinceEpoch());
    return 0;
}
