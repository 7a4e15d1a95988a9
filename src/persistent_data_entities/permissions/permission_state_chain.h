#pragma once

#include "persistent_data_entities/permissions/permission_state.h"

#include <QtCore/QList>
#include <QtCore/QtGlobal>

// Resolves one permission through a stack of layers, bottom layer first.
//
// A restrictive layer may narrow what the layers beneath it allow but not
// widen it: a Granted in a restrictive layer above the bottom one counts as
// Inherited, and the layer right above a restrictive layer cannot grant what
// the layers beneath the restrictive one deny. Any other layer's Denied or
// Granted overrides everything beneath it.
//
// Keeps only what the top layer's rules need (the resolution of the stack
// without its top one or two layers), so appending allocates nothing: every
// permission check merges many fields through a chain each.
class PermissionStateChain
{
public:
    // Adds a layer on top. A state the new top layer may not hold (see
    // selectableStates) is replaced by Inherited when that is selectable,
    // else by Denied. The bottom layer is taken as it is.
    void append(PermissionState state, bool isRestrictive);

    // The state of the topmost layer that is not Inherited; Inherited when
    // there is none.
    PermissionState resultingState() const { return m_resolved; }

    // The states the top layer may hold, in the order of
    // PermissionState::allValues(). Empty for an empty chain.
    QList<PermissionState> selectableStates() const;

private:
    bool isSelectable(PermissionState state) const;

    qsizetype m_size = 0;
    bool m_isTopRestrictive = false;
    bool m_isBelowTopRestrictive = false;
    // The stack resolved without its top layer, and without its top two.
    PermissionState m_resolvedBelowTop = PermissionState::Inherited;
    PermissionState m_resolvedBeneathBelowTop = PermissionState::Inherited;
    PermissionState m_resolved = PermissionState::Inherited;
};
