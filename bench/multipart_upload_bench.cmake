kestro_add_bench(multipart_upload_bench LIBS http_server_core Qt6::Network)
