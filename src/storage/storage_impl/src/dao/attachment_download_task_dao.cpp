/*
 * Gives AttachmentDownloadTaskDao its virtual destructor, defined here and defaulted.
 */
#include "storage/storage_impl/src/dao/attachment_download_task_dao.h"

AttachmentDownloadTaskDao::~AttachmentDownloadTaskDao() = default;
