/*
 * Strips a user set for one requester, using the personal-details watcher's verdict.
 */
#include "permission_watchers/administration/user_set_for_requester.h"

#include "permission_watchers/administration/can_see_other_users_properties_personal_details_permission_watcher.h"

void UserSetForRequester::strip(UserSet *users, qint64 requesterUserId, Engine *engine)
{
    users->removePasswordHashes();
    // A parentless watcher on the stack decides once; its permission is read right after
    // construction and it is destroyed on return.
    const CanSeeOtherUsersPropertiesPersonalDetailsPermissionWatcher watcher(requesterUserId, engine, nullptr);
    if (!watcher.permission().isGranted()) {
        users->removePersonalDetails(FlatSet<qint64>({requesterUserId}));
    }
}
