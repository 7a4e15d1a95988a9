#include "qtaux/qtaux_network/impl/resources.h"

#include "qtaux/qtaux_core/files/file_util.h"

#include <QtCore/QDebug>
#include <QtCore/QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace. Registering explicitly
// keeps the bundle available even where a static link drops the automatic
// registration.
static void registerNetworkResources()
{
    Q_INIT_RESOURCE(qtaux_network_ca_bundle);
}

namespace qtaux_network_impl {

const Resources &Resources::instance()
{
    static const Resources resources;
    return resources;
}

QString Resources::caCertificatesBundlePath()
{
    return QStringLiteral(":/qtaux_network_impl/ca_certificates_bundle.crt");
}

Resources::Resources()
{
    registerNetworkResources();
    const QString path = caCertificatesBundlePath();
    if (!FileUtil::readAll(path, &m_caCertificatesBundle)) {
        qCritical() << "Cannot read file:" << path << ", SSL connections may not work properly.";
        m_caCertificatesBundle.clear();
    }
}

} // namespace qtaux_network_impl
