#pragma once

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>

class TcpConnection;

namespace network_message_processor_impl {

// Which connections' clients take compressed messages, as their latest
// handshake said (the mark 0x7F00 in the ascending list of types they read),
// the rule by which their connections compress what they send. Handlers that
// cut an answer to one frame measure it in that form.
//
// A connection is forgotten when it goes. Main thread only.
class CompressionOffers : public QObject
{
    Q_OBJECT

public:
    explicit CompressionOffers(QObject *parent);

    // Whether the ascending list holds the compression mark.
    static bool offersCompression(const QList<qint16> &networkMessageTypesSupportedByClient);

    // Notes the connection's latest handshake.
    void setOffered(TcpConnection *connection, bool offered);
    bool isOffered(TcpConnection *connection) const;

private slots:
    void forget(TcpConnection *connection);

private:
    QSet<TcpConnection *> m_offeringConnections;
};

} // namespace network_message_processor_impl
