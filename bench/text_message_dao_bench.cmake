kestro_add_bench(text_message_dao_bench LIBS storage_impl PkgConfig::SQLITE3 Qt6::Core)
