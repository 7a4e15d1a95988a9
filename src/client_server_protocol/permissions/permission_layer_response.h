#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QLatin1String>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include "client_server_protocol/core/response.h"

namespace client_server_protocol {

// The whole of a response that returns one basic permission layer
// (GlobalPermissions or RoomPermissions). No error travels: a read message
// holds NoError. A class derives from it with its own name, type, layer and
// label:
//
//   class BasicGlobalPermissionsResponse
//       : public PermissionLayerResponse<BasicGlobalPermissionsResponse,
//                                        NetworkMessageType::BasicGlobalPermissionsResponse, GlobalPermissions>
//   {
//   public:
//       static constexpr char kLayerLabel[] = "m_basicGlobalPermissions.toString()";
//       using PermissionLayerResponse::PermissionLayerResponse;
//   };
//
// Arguments: Int32 request id, ByteArray the layer's byte form.
template<typename Derived, NetworkMessageType::Value kType, typename Layer>
class PermissionLayerResponse : public Response
{
public:
    // The null response: every state Inherited.
    PermissionLayerResponse() : Response(kType) {}
    PermissionLayerResponse(qint32 requestId, const Layer &layer)
        : Response(kType, requestId, ResponseError())
        , m_layer(layer)
    {
    }

    // By index; states missing from the layer read as Inherited. A missing or
    // mistyped argument, or layer bytes that the layer's reader refuses (after
    // its own log), log "Wrong args:" at critical level and give the null
    // response. Further arguments are ignored.
    static Derived fromArgs(const ArgList &args)
    {
        qint32 requestId = 0;
        QByteArray layerBytes;
        Layer layer;
        if (!args.getInt32(0, &requestId) || !args.getByteArray(1, &layerBytes)
            || !Layer::fromByteArray(layerBytes, &layer)) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(requestId, layer);
    }

    // The layer with every key.
    ArgList toArgs() const override
    {
        ArgList args;
        args.appendInt32(requestId());
        args.appendByteArray(m_layer.toByteArray());
        return args;
    }

    QString toString() const override
    {
        DebugStringBuilder builder = debugStringBuilder();
        builder.add(QLatin1String(Derived::kLayerLabel), m_layer.toString());
        return builder.toString();
    }

protected:
    const Layer &layer() const { return m_layer; }

private:
    Layer m_layer;
};

} // namespace client_server_protocol
