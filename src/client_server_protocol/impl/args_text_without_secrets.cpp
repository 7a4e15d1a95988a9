/*
 * Builds the log text of an argument list with chosen elements removed and a note naming them.
 */
#include "client_server_protocol/impl/args_text_without_secrets.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

#include <algorithm>
#include <functional>

namespace client_server_protocol_impl {

QString argsTextWithoutSecrets(const ArgList &args, std::initializer_list<qsizetype> secretIndexes)
{
    return argsTextWithoutSecrets(args, QList<qsizetype>(secretIndexes));
}

QString argsTextWithoutSecrets(const ArgList &args, QList<qsizetype> indexes)
{
    // Removing from the highest index down keeps the lower indexes valid; repeats are dropped so
    // one index cannot remove its neighbour on a second pass.
    std::sort(indexes.begin(), indexes.end(), std::greater<qsizetype>());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    ArgList shown = args;
    QStringList hidden;
    for (qsizetype index : indexes) {
        if (shown.removeAt(index))
            hidden.prepend(QString::number(index));
    }
    if (hidden.isEmpty())
        return args.toString();
    return shown.toString()
        + (hidden.size() == 1 ? QStringLiteral(" (argument %1 hidden)") : QStringLiteral(" (arguments %1 hidden)"))
              .arg(hidden.join(QStringLiteral(", ")));
}

} // namespace client_server_protocol_impl
