/*
 * Turns UserSessionInfo records and lists into ArgList bytes and back. A record is four fields:
 * the session id hash, the session's creation time in UTC milliseconds, the client's IPv4 address
 * as an unsigned 32-bit number, and an 8-bit client type. Lists go through record_list_codec. A
 * null record and an empty byte array stand for each other.
 */
#include "client_server_protocol/src/impl/user_session_info_serializer.h"

#include "client_server_protocol/src/impl/record_list_codec.h"

#include "qtaux/qtaux_core/src/serialization/arg_list.h"
#include "qtaux/qtaux_core/src/serialization/arg_reader.h"

#include <QtCore/QDebug>

namespace client_server_protocol_impl {

bool UserSessionInfoSerializer::fromByteArray(const QByteArray &bytes, UserSessionInfo *userSessionInfo)
{
    // Empty bytes give the null record and succeed, matching toByteArray's output for a null
    // record.
    if (bytes.isEmpty()) {
        *userSessionInfo = UserSessionInfo();
        return true;
    }
    ArgReader reader(bytes);
    const QByteArray userSessionIdHash = reader.readByteArray();
    const qint64 userSessionCreatedUtcInMillis = reader.readInt64();
    // The address is one unsigned 32-bit value, so any IPv4 address fits without a sign problem.
    const quint32 clientIpV4Address = reader.readUInt32();
    const qint8 clientType = reader.readInt8();
    // The error is logged, and false leaves *userSessionInfo unassigned.
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return false;
    }
    *userSessionInfo = UserSessionInfo(userSessionIdHash, userSessionCreatedUtcInMillis, clientIpV4Address,
                                       ClientType::fromInt(clientType));
    return true;
}

bool UserSessionInfoSerializer::fromByteArray(const QByteArray &bytes, UserSessionInfoList *userSessionInfos)
{
    // The codec fills *userSessionInfos directly and calls the single-record decoder once per
    // element.
    return record_list_codec::fromByteArray(bytes, userSessionInfos,
                                            [](const QByteArray &recordBytes, UserSessionInfo *record) {
                                                return fromByteArray(recordBytes, record);
                                            });
}

QByteArray UserSessionInfoSerializer::toByteArray(const UserSessionInfo &userSessionInfo)
{
    // A null record is written as an empty array, with no fields.
    if (userSessionInfo.isNull()) {
        return QByteArray();
    }
    ArgList args;
    args.appendByteArray(userSessionInfo.userSessionIdHash());
    args.appendInt64(userSessionInfo.userSessionCreatedUtcInMillis());
    args.appendUInt32(userSessionInfo.clientIpV4Address());
    // The hash comes first and the client type last, in the same order that fromByteArray reads.
    args.appendInt8(userSessionInfo.clientType().value());
    return args.toByteArray();
}

QByteArray UserSessionInfoSerializer::toByteArray(const UserSessionInfoList &userSessionInfos)
{
    return record_list_codec::toByteArray(userSessionInfos, [](const UserSessionInfo &userSessionInfo) {
        return toByteArray(userSessionInfo);
    });
}

} // namespace client_server_protocol_impl
