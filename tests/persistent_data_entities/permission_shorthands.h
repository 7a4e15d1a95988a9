#pragma once

#include "persistent_data_entities/permissions/permission_state.h"

// One-letter names of the three permission states, for tables of cases.
namespace permission_shorthands {
inline const PermissionState D = PermissionState::Denied;
inline const PermissionState G = PermissionState::Granted;
inline const PermissionState I = PermissionState::Inherited;
} // namespace permission_shorthands

using permission_shorthands::D;
using permission_shorthands::G;
using permission_shorthands::I;
