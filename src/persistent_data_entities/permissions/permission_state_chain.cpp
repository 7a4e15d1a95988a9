#include "persistent_data_entities/permissions/permission_state_chain.h"

void PermissionStateChain::append(PermissionState state, bool isRestrictive)
{
    ++m_size;
    m_isBelowTopRestrictive = m_isTopRestrictive;
    m_isTopRestrictive = isRestrictive;
    m_resolvedBeneathBelowTop = m_resolvedBelowTop;
    m_resolvedBelowTop = m_resolved;
    if (m_size > 1 && !isSelectable(state)) {
        state = isSelectable(PermissionState::Inherited) ? PermissionState::Inherited : PermissionState::Denied;
    }
    m_resolved = m_resolved.overriddenBy(state);
}

bool PermissionStateChain::isSelectable(PermissionState state) const
{
    if (m_size == 0) {
        return false;
    }
    if (state == PermissionState::Inherited) {
        // The bottom layer has nothing beneath it to inherit from.
        return m_size > 1;
    }
    if (state == PermissionState::Denied) {
        return true;
    }
    if (state != PermissionState::Granted) {
        return false; // not a member of the enumeration
    }
    if (m_isTopRestrictive) {
        return false;
    }
    if (m_size > 1 && m_isBelowTopRestrictive) {
        // What the layers beneath the restrictive one resolve to; with the
        // restrictive layer at the bottom, its own state.
        const PermissionState beneath = m_size == 2 ? m_resolvedBelowTop : m_resolvedBeneathBelowTop;
        return beneath != PermissionState::Denied;
    }
    return true;
}

QList<PermissionState> PermissionStateChain::selectableStates() const
{
    QList<PermissionState> result;
    for (PermissionState state : PermissionState::allValues()) {
        if (isSelectable(state)) {
            result.append(state);
        }
    }
    return result;
}
