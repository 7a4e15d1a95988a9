# The three snapshot readers of the text message cache, compiled on their own
# with the interfaces they call through: they need neither the SQLite storage
# nor the rest of the storage cache, so the target also builds where the
# storage itself does not (clang 14 lacks std::source_location).
add_library(text_message_cache_snapshot_readers STATIC
    ${PROJECT_SOURCE_DIR}/src/storage/storage_impl/src/storage.h
    ${PROJECT_SOURCE_DIR}/src/storage/storage_impl/src/storage.cpp
    ${PROJECT_SOURCE_DIR}/src/storage/storage_impl/src/dao/text_message_dao.cpp
    ${PROJECT_SOURCE_DIR}/src/storage/storage_impl/src/dao/user_to_room_relation_dao.cpp
    ${PROJECT_SOURCE_DIR}/src/storage/storage_cache/src/impl/discussion_chart_cache.cpp
    ${PROJECT_SOURCE_DIR}/src/storage/storage_cache/src/impl/storage_cache_util.cpp
    ${PROJECT_SOURCE_DIR}/src/storage/storage_cache/src/impl/unread_text_messages_summary_cache.cpp)
target_include_directories(text_message_cache_snapshot_readers PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(text_message_cache_snapshot_readers PUBLIC persistent_data_entities qtaux_core Qt6::Core)
kestro_add_fuzz(text_message_cache_snapshot_fuzz LIBS text_message_cache_snapshot_readers)
