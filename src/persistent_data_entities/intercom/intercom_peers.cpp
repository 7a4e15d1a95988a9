/*
 * Wraps the room ids of one intercom direction, kept in the caller's order with any duplicates,
 * and prints them as an id list for logs.
 */
#include "persistent_data_entities/intercom/intercom_peers.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

IntercomPeers::IntercomPeers(const QList<qint64> &roomIds)
    : m_roomIds(roomIds)
{
}

QString IntercomPeers::toString() const
{
    DebugStringBuilder builder(StringUtil::shortClassNameFromFullMethodName(QStringLiteral("IntercomPeers::toString")));
    builder.addInt64List(QStringLiteral("m_roomIds"), m_roomIds);
    return builder.toString();
}
