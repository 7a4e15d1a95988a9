/*
 * Prints id lists in the bracketed form used by the remote-control messages.
 */
#include "client_server_protocol/impl/bracketed_id_list.h"

namespace client_server_protocol_impl {

QString BracketedIdList::text(const QList<qint64> &ids)
{
    QString text = QStringLiteral("[");
    for (qsizetype i = 0; i < ids.size(); ++i) {
        // A comma precedes every id after the first, so none trails.
        if (i > 0)
            text += QLatin1Char(',');
        text += QString::number(ids.at(i));
    }
    text += QLatin1Char(']');
    return text;
}

} // namespace client_server_protocol_impl
