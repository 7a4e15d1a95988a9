#pragma once

#include "qtaux/qtaux_core/src/serialization/arg_list.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace client_server_protocol_impl {

// The list's text for a "Wrong args:" log, without the element at secretIndex
// (a password, a session id, a key or a token), which never reaches a log; a
// note at the end says which element was left out. When the list has no such
// element, the whole text. Any thread.
QString secretFreeArgsText(const ArgList &args, qsizetype secretIndex);

} // namespace client_server_protocol_impl
