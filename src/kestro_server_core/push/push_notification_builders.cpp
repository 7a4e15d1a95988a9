#include "kestro_server_core/push/push_notification_builders.h"

#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/push/html_to_plain_text.h"
#include "permission_watchers/engine_readers/user_mention_parser.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/user/user.h"
#include "qtaux/qtaux_core/text/markdown_util.h"

namespace push_notification_builders_impl {

constexpr qsizetype kMaxBodyLength = 256;
const QString kUnknownUserName = QStringLiteral("Unknown User");

QString plainBody(const TextMessage &textMessage)
{
    switch (textMessage.textMarkupType().value()) {
    case TextMarkupType::TextHtml:
        return htmlToPlainText(textMessage.text(), true);
    case TextMarkupType::TextMarkdown:
        return htmlToPlainText(MarkdownUtil::toHtml(textMessage.text()), true);
    case TextMarkupType::TextPlain:
    case TextMarkupType::TextCode:
    case TextMarkupType::TextLatex:
        return textMessage.text();
    default:
        return QString();
    }
}

// The first units of the text, one fewer when the cut would split a pair.
QString cutBody(const QString &body)
{
    if (body.size() <= kMaxBodyLength) {
        return body;
    }
    qsizetype length = kMaxBodyLength;
    if (body.at(length - 1).isHighSurrogate() && body.at(length).isLowSurrogate()) {
        --length;
    }
    return body.left(length);
}

} // namespace push_notification_builders_impl

TextMessagePushNotification createTextMessagePushNotification(const ClientType &clientType, Engine *engine,
                                                              const QString &deviceToken,
                                                              const TextMessage &textMessage,
                                                              qint64 recipientUserId,
                                                              bool isClientSignedByProductionCertificate,
                                                              const QByteArray &pushNotificationEncryptionKey)
{
    const User author = engine->userEngine()->findUserByUserId(textMessage.userId());
    const QString title = author.isNull() ? push_notification_builders_impl::kUnknownUserName : author.displayName();
    QString body = push_notification_builders_impl::plainBody(textMessage);
    if (body.isEmpty()) {
        body = textMessage.text();
    }
    body = UserMentionParser(engine).parse(push_notification_builders_impl::cutBody(body));
    return TextMessagePushNotification(clientType, title, body, deviceToken, 0,
                                       engine->serverPropertyEngine()->serverId(), recipientUserId,
                                       textMessage.roomId(), textMessage.textMessageId(),
                                       isClientSignedByProductionCertificate, pushNotificationEncryptionKey);
}

CallPushNotification createCallPushNotification(const ClientType &clientType, Engine *engine,
                                                const QString &deviceToken, const QByteArray &callId, qint64 roomId,
                                                qint64 callerUserId, qint64 calleeUserId,
                                                bool isClientSignedByProductionCertificate,
                                                const QByteArray &pushNotificationEncryptionKey)
{
    const User caller = engine->userEngine()->findUserByUserId(callerUserId);
    const QString callerUserName = caller.isNull() ? QString() : caller.displayName();
    return CallPushNotification(clientType, callId, engine->serverPropertyEngine()->serverId(), deviceToken,
                                callerUserName, callerUserId, calleeUserId, roomId,
                                isClientSignedByProductionCertificate, pushNotificationEncryptionKey);
}

NudgePushNotification createNudgePushNotification(const ClientType &clientType, Engine *engine,
                                                  const QString &deviceToken, const QByteArray &serverId,
                                                  qint64 senderUserId, qint64 roomId,
                                                  bool isClientSignedByProductionCertificate,
                                                  const QByteArray &pushNotificationEncryptionKey)
{
    const User sender = engine->userEngine()->findUserByUserId(senderUserId);
    const QString name = sender.isNull() ? push_notification_builders_impl::kUnknownUserName : sender.displayName();
    return NudgePushNotification(clientType, name, name + QStringLiteral(" is calling you"), deviceToken, serverId,
                                 senderUserId, roomId, isClientSignedByProductionCertificate,
                                 pushNotificationEncryptionKey);
}
