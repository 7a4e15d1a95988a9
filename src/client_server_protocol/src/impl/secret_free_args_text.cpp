/*
 * Copies the list, removes element secretIndex and appends a note naming it. When removeAt fails,
 * for example for index 4 of a four-element list, it returns the untouched full text.
 */
#include "client_server_protocol/src/impl/secret_free_args_text.h"

namespace client_server_protocol_impl {

QString secretFreeArgsText(const ArgList &args, qsizetype secretIndex)
{
    ArgList shown = args;
    if (!shown.removeAt(secretIndex))
        return args.toString();
    return shown.toString() + QStringLiteral(" (argument %1 hidden)").arg(secretIndex);
}

} // namespace client_server_protocol_impl
