# The server is the real program, run as a child process.
kestro_add_bench(https_keep_alive_bench LIBS Qt6::Network)
add_dependencies(https_keep_alive_bench kestro_server)
target_compile_definitions(https_keep_alive_bench PRIVATE KESTRO_SERVER_EXECUTABLE="$<TARGET_FILE:kestro_server>")
