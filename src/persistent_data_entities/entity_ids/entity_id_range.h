#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// An inclusive range of entity ids, used to select or delete the text
// messages or attachments of a room between two ids. Nothing enforces
// first <= last; an inverted range contains no id.
class EntityIdRange
{
public:
    // The null range: both ids 0.
    EntityIdRange() = default;
    EntityIdRange(qint64 firstEntityId, qint64 lastEntityId);

    bool isNull() const { return m_isNull; }
    qint64 firstEntityId() const { return m_firstEntityId; }
    qint64 lastEntityId() const { return m_lastEntityId; }

    // True when firstEntityId <= entityId <= lastEntityId. The null flag is not
    // consulted: the null range holds only 0, which is never a real id.
    bool contains(qint64 entityId) const;

    // "EntityIdRange[5..9]", or "EntityIdRange[Null]".
    QString toString() const;

private:
    bool m_isNull = true;
    qint64 m_firstEntityId = 0;
    qint64 m_lastEntityId = 0;
};
