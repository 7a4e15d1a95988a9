/*
 * Defines only the constructor, which hands the parent to QObject.
 */
#include "http_request_processor/src/http_request_processor.h"

HttpRequestProcessor::HttpRequestProcessor(QObject *parent)
    : QObject(parent)
{
}
