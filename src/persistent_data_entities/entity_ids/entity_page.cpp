/*
 * Stores a page's first and last ids and its checksum bytes as given.
 */
#include "persistent_data_entities/entity_ids/entity_page.h"

EntityPage::EntityPage(qint64 firstEntityId, qint64 lastEntityId, const QByteArray &checksum)
    : m_firstEntityId(firstEntityId)
    , m_lastEntityId(lastEntityId)
    , m_checksum(checksum)
{
}
