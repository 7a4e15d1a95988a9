kestro_add_bench(storage_cache_bench LIBS storage_cache storage_impl Qt6::Core)
