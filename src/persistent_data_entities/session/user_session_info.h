#pragma once

#include "persistent_data_entities/session/client_type.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

// The description of a session that clients receive. It carries a hash of
// the session id, never the id itself.
class UserSessionInfo
{
public:
    // The null record: no hash, times and address 0, client type Unknown.
    UserSessionInfo() = default;
    UserSessionInfo(const QByteArray &userSessionIdHash, qint64 userSessionCreatedUtcInMillis,
                    quint32 clientIpV4Address, ClientType clientType);

    bool isNull() const { return m_isNull; }
    // The first 16 bytes of the SHA-1 of the session id.
    const QByteArray &userSessionIdHash() const { return m_userSessionIdHash; }
    qint64 userSessionCreatedUtcInMillis() const { return m_userSessionCreatedUtcInMillis; }
    // First octet in the most significant byte; 0 when unknown.
    quint32 clientIpV4Address() const { return m_clientIpV4Address; }
    ClientType clientType() const { return m_clientType; }

    // The hash in lower-case hex, the address dotted, the client type by number.
    QString toString() const;

private:
    bool m_isNull = true;
    QByteArray m_userSessionIdHash;
    qint64 m_userSessionCreatedUtcInMillis = 0;
    quint32 m_clientIpV4Address = 0;
    ClientType m_clientType = ClientType::Unknown;
};
