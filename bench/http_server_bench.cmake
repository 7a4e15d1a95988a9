kestro_add_bench(http_server_bench LIBS http_server_core Qt6::Network)
