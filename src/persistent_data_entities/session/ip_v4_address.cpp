/*
 * Formats an address by shifting each octet down from the most significant byte and masking it to
 * 0..255.
 */
#include "persistent_data_entities/session/ip_v4_address.h"

QString ipV4AddressToString(quint32 address)
{
    return QString::number((address >> 24) & 0xFF) + QLatin1Char('.') + QString::number((address >> 16) & 0xFF)
        + QLatin1Char('.') + QString::number((address >> 8) & 0xFF) + QLatin1Char('.')
        + QString::number(address & 0xFF);
}
