/*
 * Content counts only when the device exists, is open and non-empty.
 */
#include "web_server_kit/http_server_core/http_multipart_form_part.h"

bool HttpMultipartFormPart::hasContent() const
{
    return content && content->isOpen() && content->size() > 0;
}
