#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace client_server_protocol_impl {

// The id list text of the remote-control messages: "[3,5,7]", the ids in
// decimal without blanks between square brackets; "[]" for no ids. (Other
// messages print id lists through DebugStringBuilder::addInt64List, in braces.)
//
// Stateless; any thread.
class BracketedIdList
{
public:
    BracketedIdList() = delete;

    static QString text(const QList<qint64> &ids);
};

} // namespace client_server_protocol_impl
