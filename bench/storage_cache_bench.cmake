kestro_add_bench(storage_cache_bench LIBS storage_cache Qt6::Core)
