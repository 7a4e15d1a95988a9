#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QLatin1String>
#include <QtCore/QString>

#include "client_server_protocol/core/network_message.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"

namespace client_server_protocol {

// The whole of an event that announces a changed basic permission layer
// (GlobalPermissions or RoomPermissions), the whole new layer. A class derives
// from it with its own name, type, layer and label:
//
//   class BasicGlobalPermissionsChangedEvent
//       : public PermissionLayerEvent<BasicGlobalPermissionsChangedEvent,
//                                     NetworkMessageType::BasicGlobalPermissionsChangedEvent, GlobalPermissions>
//   {
//   public:
//       static constexpr char kLayerLabel[] = "m_basicGlobalPermissions.toString()";
//       using PermissionLayerEvent::PermissionLayerEvent;
//   };
//
// Argument: ByteArray the layer's byte form.
template<typename Derived, NetworkMessageType::Value kType, typename Layer>
class PermissionLayerEvent : public NetworkMessage
{
public:
    // The null event: every state Inherited.
    PermissionLayerEvent() : NetworkMessage(kType, true) {}
    explicit PermissionLayerEvent(const Layer &layer)
        : NetworkMessage(kType, false)
        , m_layer(layer)
    {
    }

    // By index; states missing from the layer read as Inherited. A missing or
    // mistyped element, or layer bytes that the layer's reader refuses (after
    // its own log), log "Wrong args:" at critical level and give the null
    // event. Further arguments are ignored.
    static Derived fromArgs(const ArgList &args)
    {
        QByteArray layerBytes;
        Layer layer;
        if (!args.getByteArray(0, &layerBytes) || !Layer::fromByteArray(layerBytes, &layer)) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(layer);
    }

    // The layer with every key.
    ArgList toArgs() const override
    {
        ArgList args;
        args.appendByteArray(m_layer.toByteArray());
        return args;
    }

    // The layer alone, null or not.
    QString toString() const override
    {
        DebugStringBuilder builder(type().name());
        builder.add(QLatin1String(Derived::kLayerLabel), m_layer.toString());
        return builder.toString();
    }

protected:
    const Layer &layer() const { return m_layer; }

private:
    Layer m_layer;
};

} // namespace client_server_protocol
