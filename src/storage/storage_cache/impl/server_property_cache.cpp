/*
 * Remembers each server property once it is read, keyed by the type's number, so a repeated find
 * costs one hash lookup. A write goes to the inner DAO and then empties the whole hash rather than
 * updating one entry. If the inner call throws, the clear is skipped and memory stays as it was.
 */
#include "storage/storage_cache/impl/server_property_cache.h"

#include "persistent_data_entities/server_property/server_property_type.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"
#include "qtaux/qtaux_core/text/string_util.h"

namespace storage_cache_impl {

ServerPropertyCache::ServerPropertyCache(ServerPropertyDao *serverPropertyDao)
    : m_serverPropertyDao(serverPropertyDao)
{
}

ServerPropertyCache::~ServerPropertyCache() = default;

void ServerPropertyCache::insertOrReplaceServerProperty(const ServerProperty &serverProperty)
{
    m_serverPropertyDao->insertOrReplaceServerProperty(serverProperty);
    m_hash.clear();
}

ServerProperty ServerPropertyCache::findServerPropertyByServerPropertyType(const ServerPropertyType &serverPropertyType)
{
    const auto it = m_hash.constFind(serverPropertyType.toInt());
    if (it != m_hash.cend())
        return it.value();
    const ServerProperty serverProperty = m_serverPropertyDao->findServerPropertyByServerPropertyType(serverPropertyType);
    // Stored even when the property is missing, so a missing type is not read again until a write
    // or clear.
    m_hash.insert(serverPropertyType.toInt(), serverProperty);
    return serverProperty;
}

void ServerPropertyCache::clear()
{
    m_hash.clear();
}

QString ServerPropertyCache::toString() const
{
    DebugStringBuilder builder(StringUtil::shortClassNameFromFullMethodName(
        QStringLiteral("storage_cache_impl::ServerPropertyCache::toString")));
    builder.add(QStringLiteral("m_hash.size()"), QString::number(m_hash.size()));
    return builder.toString();
}

} // namespace storage_cache_impl
