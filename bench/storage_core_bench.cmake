kestro_add_bench(storage_core_bench LIBS storage_impl PkgConfig::SQLITE3 Qt6::Core)
