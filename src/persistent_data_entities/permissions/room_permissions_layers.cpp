/*
 * Pushes a layer and its restrictive flag together, so both lists stay parallel.
 */
#include "persistent_data_entities/permissions/room_permissions_layers.h"

void RoomPermissionsLayers::append(const RoomPermissions &permissions, bool isRestrictive)
{
    m_permissions.append(permissions);
    m_isRestrictive.append(isRestrictive);
}
