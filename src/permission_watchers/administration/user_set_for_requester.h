#pragma once

#include "persistent_data_entities/user/user_set.h"

class Engine;

// What of a set of users a requester may read. Whatever shows users to a
// requester (the protocol's user records and search, the web API's user and
// room forms, names built from members) reads them through this, so that a
// detail one may not see is hidden on every road, and a search matches only
// what is left.
class UserSetForRequester
{
public:
    UserSetForRequester() = delete;

    // Removes every password hash and, unless the requester may see other
    // users' personal details, the personal details of everyone but the
    // requester. Keeps the order of the set.
    static void strip(UserSet *users, qint64 requesterUserId, Engine *engine);
};
