/*
 * Implements the inclusive id range. The null flag is used only by isNull and toString, while
 * contains compares the two ids directly.
 */
#include "persistent_data_entities/entity_ids/entity_id_range.h"

#include "qtaux/qtaux_core/text/string_util.h"

EntityIdRange::EntityIdRange(qint64 firstEntityId, qint64 lastEntityId)
    : m_isNull(false)
    , m_firstEntityId(firstEntityId)
    , m_lastEntityId(lastEntityId)
{
}

bool EntityIdRange::contains(qint64 entityId) const
{
    // With first 9 and last 5, no id passes both tests, so an inverted range matches nothing.
    return m_firstEntityId <= entityId && entityId <= m_lastEntityId;
}

QString EntityIdRange::toString() const
{
    QString text = StringUtil::shortClassNameFromFullMethodName(QStringLiteral("EntityIdRange::toString"));
    text += QLatin1Char('[');
    if (m_isNull) {
        text += QLatin1String("Null");
    } else {
        text += QString::number(m_firstEntityId) + QLatin1String("..") + QString::number(m_lastEntityId);
    }
    text += QLatin1Char(']');
    return text;
}
