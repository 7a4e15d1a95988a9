/*
 * Stacks permission layers bottom first, each with a restrictive flag, in two lists that grow
 * together and share indices. append checks each new top layer against selectableStates and
 * downgrades a state it disallows; resultingState folds all layers onto Inherited with
 * overriddenBy.
 */
#include "persistent_data_entities/src/permissions/permission_state_chain.h"

void PermissionStateChain::append(PermissionState state, bool isRestrictive)
{
    m_states.append(state);
    m_isRestrictive.append(isRestrictive);
    // The first layer is stored as given, without the check below.
    if (m_states.size() == 1) {
        return;
    }
    const QList<PermissionState> selectable = selectableStates();
    if (selectable.contains(state)) {
        return;
    }
    // With two or more layers Inherited is always selectable, so a disallowed Granted becomes
    // Inherited here.
    m_states.last() = selectable.contains(PermissionState::Inherited) ? PermissionState::Inherited
                                                                      : PermissionState::Denied;
}

PermissionState PermissionStateChain::resultingState() const
{
    PermissionState result = PermissionState::Inherited;
    // Folds bottom layer first, so each later layer is applied over the result of those beneath
    // it.
    for (PermissionState state : m_states) {
        result = result.overriddenBy(state);
    }
    return result;
}

QList<PermissionState> PermissionStateChain::selectableStates() const
{
    const qsizetype n = m_states.size();
    if (n == 0) {
        return {};
    }
    bool canGrant = true;
    bool canInherit = true;
    if (n == 1) {
        // The bottom layer has nothing beneath it to inherit from.
        canInherit = false;
        if (m_isRestrictive.at(0)) {
            canGrant = false;
        }
    } else {
        if (m_isRestrictive.at(n - 1)) {
            canGrant = false;
        }
        if (m_isRestrictive.at(n - 2)) {
            // What the layers beneath the restrictive one resolve to.
            PermissionState beneath = m_states.at(0);
            // With four layers, layers 0 and 1 fold into beneath and layer 2 is the restrictive
            // one.
            for (qsizetype i = 1; i <= n - 3; ++i) {
                beneath = beneath.overriddenBy(m_states.at(i));
            }
            if (beneath == PermissionState::Denied) {
                canGrant = false;
            }
        }
    }
    QList<PermissionState> result;
    for (PermissionState state : PermissionState::allValues()) {
        if ((state == PermissionState::Granted && !canGrant)
            || (state == PermissionState::Inherited && !canInherit)) {
            continue;
        }
        result.append(state);
    }
    return result;
}
