/*
 * Defines AttachmentDownloadTaskDao's virtual destructor out of line, defaulted.
 */
#include "storage/storage_impl/dao/attachment_download_task_dao.h"

AttachmentDownloadTaskDao::~AttachmentDownloadTaskDao() = default;
