/*
 * Wraps the frame bytes of TransmitAudioFrameCommand as one ByteArray argument and reads them
 * back. The bytes are never decoded here, so any content passes fromArgs.
 */
#include "client_server_protocol/src/transmit_audio_frame_command.h"

#include "qtaux/qtaux_core/src/prime/debug_string_builder.h"

#include <QtCore/QDebug>

namespace client_server_protocol {

TransmitAudioFrameCommand::TransmitAudioFrameCommand()
    : NetworkMessage(NetworkMessageType::TransmitAudioFrameCommand, true)
{
}

// An empty frame given here still makes a command that is not null, because only the default
// constructor sets the null flag.
TransmitAudioFrameCommand::TransmitAudioFrameCommand(const QByteArray &serializedAudioFrame)
    : NetworkMessage(NetworkMessageType::TransmitAudioFrameCommand, false)
    , m_serializedAudioFrame(serializedAudioFrame)
{
}

TransmitAudioFrameCommand TransmitAudioFrameCommand::fromArgs(const ArgList &args)
{
    QByteArray serializedAudioFrame;
    // Only the argument's type is checked, and the bytes are kept as they arrive.
    if (!args.getByteArray(0, &serializedAudioFrame)) {
        qCritical() << "Wrong args:" << args.toString();
        return TransmitAudioFrameCommand();
    }
    return TransmitAudioFrameCommand(serializedAudioFrame);
}

ArgList TransmitAudioFrameCommand::toArgs() const
{
    ArgList args;
    args.appendByteArray(m_serializedAudioFrame);
    return args;
}

QString TransmitAudioFrameCommand::toString() const
{
    DebugStringBuilder builder(type().name());
    builder.addBool(QStringLiteral("m_isNull"), isNull());
    // Printing only the size keeps the audio payload out of debug text.
    builder.add(QStringLiteral("m_serializedAudioFrame.size()"), QString::number(m_serializedAudioFrame.size()));
    return builder.toString();
}

} // namespace client_server_protocol
