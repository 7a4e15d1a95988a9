/*
 * Maps one ServerHealthResponse to a flat JSON object. The object holds the health sample's
 * uptime, sampling time, disk, RAM and CPU figures, plus the server version and the server's
 * minimum and maximum protocol versions.
 */
#include "http_request_processor/impl/handlers/get_server_health_json_request_handler.h"

#include "client_server_protocol/administration_and_options/server_health_request.h"
#include "client_server_protocol/administration_and_options/server_health_response.h"
#include "persistent_data_entities/health/kestro_server_health.h"

namespace http_request_processor_impl {

client_server_protocol::Request *GetServerHealthJsonRequestHandler::createRequest()
{
    return new client_server_protocol::ServerHealthRequest(0);
}

QJsonObject GetServerHealthJsonRequestHandler::responseToJson(const client_server_protocol::Response &response)
{
    const auto *healthResponse = dynamic_cast<const client_server_protocol::ServerHealthResponse *>(&response);
    // A response of another type gives an empty object.
    if (!healthResponse) {
        return {};
    }
    const KestroServerHealth &health = healthResponse->kestroServerHealth();
    QJsonObject json;
    // As the getters' names state, times are in milliseconds, sizes in bytes and CPU usage in
    // percent, and the values go out unconverted.
    json.insert(QStringLiteral("uptime"), health.serverUptimeInMillis());
    json.insert(QStringLiteral("timestamp"), health.samplingTimestampInMillis());
    json.insert(QStringLiteral("totalDiskSpace"), health.totalDiskSpaceInBytes());
    json.insert(QStringLiteral("diskSpaceUsedByDatabase"), health.diskSpaceUsedByDatabaseInBytes());
    json.insert(QStringLiteral("diskSpaceUsedByAttachments"), health.diskSpaceUsedByAttachmentsInBytes());
    json.insert(QStringLiteral("totalRam"), health.totalRamInBytes());
    json.insert(QStringLiteral("freeRam"), health.freeRamInBytes());
    json.insert(QStringLiteral("ramUsedByCurrentProcess"), health.ramUsedByCurrentProcessInBytes());
    json.insert(QStringLiteral("totalCpuUsage"), health.totalCpuUsageInPercents());
    json.insert(QStringLiteral("cpuUsageByCurrentProcess"), health.cpuUsageByCurrentProcessInPercents());
    json.insert(QStringLiteral("cpuUsageByMainThread"), health.cpuUsageByMainThreadInPercents());
    // The three version members come from the response itself, not from the health sample.
    json.insert(QStringLiteral("serverVersion"), healthResponse->kestroServerVersion());
    json.insert(QStringLiteral("minProtocolVersion"), healthResponse->kestroServerMinProtocolVersion());
    json.insert(QStringLiteral("maxProtocolVersion"), healthResponse->kestroServerMaxProtocolVersion());
    return json;
}

} // namespace http_request_processor_impl
