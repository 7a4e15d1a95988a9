#pragma once

#include "persistent_data_entities/user/user_set.h"

class Engine;

// What of a set of users a requester may read.
class UserSetForRequester
{
public:
    UserSetForRequester() = delete;

    // Removes every password hash and, unless the requester may see other
    // users' personal details, the personal details of everyone but the
    // requester. Keeps the order of the set.
    static void strip(UserSet *users, qint64 requesterUserId, Engine *engine);
};
