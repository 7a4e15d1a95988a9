#pragma once

#include "persistent_data_entities/permissions/room_permissions.h"

#include <QtCore/QList>

// A stack of room permission sets, bottom layer first, each marked whether it
// is restrictive (may narrow what the layers beneath allow, not widen it).
// Resolved by RoomPermissions::merged.
class RoomPermissionsLayers
{
public:
    // Adds a layer on top.
    void append(const RoomPermissions &permissions, bool isRestrictive);

    // Parallel lists, bottom first.
    const QList<RoomPermissions> &permissions() const { return m_permissions; }
    const QList<bool> &isRestrictive() const { return m_isRestrictive; }

private:
    QList<RoomPermissions> m_permissions;
    QList<bool> m_isRestrictive;
};
