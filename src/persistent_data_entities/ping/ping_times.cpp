/*
 * Formats PingTimes as debug text with one entry per session list, named by the user id in
 * decimal. A user with several sessions therefore appears once per list.
 */
#include "persistent_data_entities/ping/ping_times.h"

#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

QString PingTimes::toString() const
{
    DebugStringBuilder builder(StringUtil::shortClassNameFromFullMethodName(QStringLiteral("PingTimes::toString")));
    for (auto it = m_userIdToPingTimes.cbegin(); it != m_userIdToPingTimes.cend(); ++it) {
        builder.addInt16List(QString::number(it.key()), it.value());
    }
    return builder.toString();
}
