/*
 * Only the constructor lives here; handling connections is left to subclasses.
 */
#include "http_request_processor/http_request_processor.h"

HttpRequestProcessor::HttpRequestProcessor(QObject *parent)
    : QObject(parent)
{
}
