/*
 * Builds the three kinds of push notification (text message, call, nudge) for one device and
 * recipient from engine data. Each builder looks up the sender's display name as the recipient may
 * see it. The text-message builder also turns the message into a plain, length-limited body and
 * passes it through the mention parser. The server id comes from the engine's server properties
 * for text messages and calls, and from the caller for nudges.
 */
#include "kestro_server_core/push/push_notification_builders.h"

#include "engine/engine.h"
#include "engine/server_property_engine.h"
#include "engine/user_engine.h"
#include "kestro_server_core/push/html_to_plain_text.h"
#include "permission_watchers/administration/user_set_for_requester.h"
#include "permission_watchers/engine_readers/user_mention_parser.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_set.h"
#include "qtaux/qtaux_core/text/markdown_util.h"

#include <QtCore/QList>

namespace push_notification_builders_impl {

// Counted in UTF-16 code units, the unit of QString::size.
constexpr qsizetype kMaxBodyLength = 256;
const QString kUnknownUserName = QStringLiteral("Unknown User");

QString plainBody(const TextMessage &textMessage)
{
    // HTML is stripped directly, and Markdown is first turned into HTML. Plain, code and LaTeX
    // text is used as written. Any other markup type gives an empty body, which the caller
    // replaces with the raw text.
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

// The user's display name as the recipient may see it; null when no user has the id.
QString displayNameForRecipient(Engine *engine, qint64 userId, qint64 recipientUserId)
{
    const User user = engine->userEngine()->findUserByUserId(userId);
    if (user.isNull()) {
        return QString();
    }
    // A one-user set lets UserSetForRequester::strip apply the recipient's view of that user
    // before the name is read.
    UserSet users(QList<User>{user});
    UserSetForRequester::strip(&users, recipientUserId, engine);
    return users.find(userId).displayName();
}

// The first units of the text, one fewer when the cut would split a pair.
QString cutBody(const QString &body)
{
    if (body.size() <= kMaxBodyLength) {
        return body;
    }
    qsizetype length = kMaxBodyLength;
    // In a 300-unit body whose units 255 and 256 form a surrogate pair, the length drops to 255,
    // so the whole pair is left out.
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
    QString title =
        push_notification_builders_impl::displayNameForRecipient(engine, textMessage.userId(), recipientUserId);
    // A sender with no user record is shown under a fixed name.
    if (title.isNull()) {
        title = push_notification_builders_impl::kUnknownUserName;
    }
    QString body = push_notification_builders_impl::plainBody(textMessage);
    // A body that reduces to nothing, such as HTML made only of tags, falls back to the message
    // text as stored, markup included.
    if (body.isEmpty()) {
        body = textMessage.text();
    }
    // The length limit applies to the text given to the mention parser, not to the parser's
    // result.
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
    const QString callerUserName =
        push_notification_builders_impl::displayNameForRecipient(engine, callerUserId, calleeUserId);
    // Unlike the other two builders, this one puts no fixed name in place of a null caller name.
    return CallPushNotification(clientType, callId, engine->serverPropertyEngine()->serverId(), deviceToken,
                                callerUserName, callerUserId, calleeUserId, roomId,
                                isClientSignedByProductionCertificate, pushNotificationEncryptionKey);
}

NudgePushNotification createNudgePushNotification(const ClientType &clientType, Engine *engine,
                                                  const QString &deviceToken, const QByteArray &serverId,
                                                  qint64 senderUserId, qint64 recipientUserId, qint64 roomId,
                                                  bool isClientSignedByProductionCertificate,
                                                  const QByteArray &pushNotificationEncryptionKey)
{
    QString name = push_notification_builders_impl::displayNameForRecipient(engine, senderUserId, recipientUserId);
    if (name.isNull()) {
        name = push_notification_builders_impl::kUnknownUserName;
    }
    // The sender's name serves both as the title and as the start of the body.
    return NudgePushNotification(clientType, name, name + QStringLiteral(" is calling you"), deviceToken, serverId,
                                 senderUserId, roomId, isClientSignedByProductionCertificate,
                                 pushNotificationEncryptionKey);
}
