/*
 * Renders a header as "name: value", or "null" when unset.
 */
#include "web_server_kit/http_server_core/http_header.h"

QString HttpHeader::toString() const
{
    if (m_isNull)
        return QStringLiteral("null");
    return m_name + QStringLiteral(": ") + m_value;
}
