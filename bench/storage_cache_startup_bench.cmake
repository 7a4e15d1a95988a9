kestro_add_bench(storage_cache_startup_bench LIBS storage_cache storage_impl PkgConfig::SQLITE3 Qt6::Core)
