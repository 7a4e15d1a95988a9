#pragma once

#include "qtaux/qtaux_core/serialization/arg_list.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <initializer_list>

namespace client_server_protocol_impl {

// The list's text for a "Wrong args:" log without the elements at
// secretIndexes (passwords, verification codes, records holding passwords),
// which never reach a log, followed by a note naming the indexes left out.
// Indexes the list does not reach are skipped; when none is left out, the
// whole text. Any thread.
QString argsTextWithoutSecrets(const ArgList &args, std::initializer_list<qsizetype> secretIndexes);
QString argsTextWithoutSecrets(const ArgList &args, QList<qsizetype> secretIndexes);

} // namespace client_server_protocol_impl
