/*
 * Formats byte arrays and presence maps for debug texts.
 */
#include "client_server_protocol/impl/message_field_text.h"

#include <QtCore/QStringList>

namespace client_server_protocol_impl {

QString MessageFieldText::hex(const QByteArray &bytes)
{
    // toHex gives only ASCII digits, so the Latin-1 decoding is exact.
    return QString::fromLatin1(bytes.toHex());
}

QString MessageFieldText::presenceStatuses(const QMap<qint64, PresenceStatus> &userIdToPresenceStatus)
{
    QStringList entries;
    entries.reserve(userIdToPresenceStatus.size());
    // QMap iterates by ascending key, so the entries come out in user id order.
    for (auto it = userIdToPresenceStatus.cbegin(); it != userIdToPresenceStatus.cend(); ++it)
        entries.append(QString::number(it.key()) + QLatin1Char(':') + it.value().name());
    return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace client_server_protocol_impl
