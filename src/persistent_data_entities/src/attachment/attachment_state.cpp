/*
 * Checks numbers against the attachment states and names each state. The two switches list the
 * same enumerators, so a state added to the enumeration but missing from either switch is treated
 * as unexpected there.
 */
#include "persistent_data_entities/src/attachment/attachment_state.h"

#include <QtCore/QDebug>

AttachmentState AttachmentState::fromInt(int value)
{
    // Each listed enumerator falls through to one return. The number is kept as given, only
    // narrowed to qint8 for the raw constructor.
    switch (value) {
    case Initial:
    case ChecksumCalculationOnClientSideInProgress:
    case ChecksumCalculationOnClientSideFailed:
    case UploadFromClientToServerInProgress:
    case UploadFromClientToServerFailed:
    case ChecksumVerificationOnServerSideInProgress:
    case ChecksumVerificationOnServerSideMismatch:
    case ChecksumVerificationOnServerSideFailed:
    case ReadyForDownloadFromServerToClient:
        return AttachmentState(static_cast<qint8>(value));
    default:
        break;
    }
    // A number matching no case logs "Unexpected intValue:" at critical level and falls back to
    // Initial. The caller cannot tell this from a real Initial.
    qCritical() << "Unexpected intValue:" << value;
    return Initial;
}

QString AttachmentState::name() const
{
    // Each enumerator is named by its own spelling.
    switch (m_value) {
    case Initial:
        return QStringLiteral("Initial");
    case ChecksumCalculationOnClientSideInProgress:
        return QStringLiteral("ChecksumCalculationOnClientSideInProgress");
    case ChecksumCalculationOnClientSideFailed:
        return QStringLiteral("ChecksumCalculationOnClientSideFailed");
    case UploadFromClientToServerInProgress:
        return QStringLiteral("UploadFromClientToServerInProgress");
    case UploadFromClientToServerFailed:
        return QStringLiteral("UploadFromClientToServerFailed");
    case ChecksumVerificationOnServerSideInProgress:
        return QStringLiteral("ChecksumVerificationOnServerSideInProgress");
    case ChecksumVerificationOnServerSideMismatch:
        return QStringLiteral("ChecksumVerificationOnServerSideMismatch");
    case ChecksumVerificationOnServerSideFailed:
        return QStringLiteral("ChecksumVerificationOnServerSideFailed");
    case ReadyForDownloadFromServerToClient:
        return QStringLiteral("ReadyForDownloadFromServerToClient");
    default:
        break;
    }
    // A raw value matching no case logs at critical level and is named by its decimal number, so
    // the result is never empty.
    qCritical() << "Unexpected m_value:" << int(m_value);
    return QString::number(int(m_value));
}
