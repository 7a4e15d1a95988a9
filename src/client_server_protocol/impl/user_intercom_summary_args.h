#pragma once

#include "persistent_data_entities/intercom/user_intercom_summary.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"

namespace client_server_protocol_impl {

// A UserIntercomSummary as five consecutive elements: Int64 user id, then the
// listen, talk, watch-video and stream-video room ids as four Int64List, each
// written ascending. Stateless; any thread.
class UserIntercomSummaryArgs
{
public:
    UserIntercomSummaryArgs() = delete;

    // The next five elements; each list is sorted with repeats dropped and the
    // summary is not null. A missing or mistyped element sets the reader's
    // error and gives the null summary.
    static UserIntercomSummary read(ArgReader *reader);
    // A null summary writes user 0 and four empty lists.
    static void append(ArgList *args, const UserIntercomSummary &summary);
};

} // namespace client_server_protocol_impl
