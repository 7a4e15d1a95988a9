kestro_add_bench(protocol_latency_bench LIBS client_server_protocol engine storage_impl udp_datagram_processor qtaux_network qtaux_core
    PkgConfig::SQLITE3 Qt6::Network OpenSSL::SSL)
# The client kit is the hostile-client tests' own; the server is the real program.
target_include_directories(protocol_latency_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/kestro_server_app)
add_dependencies(protocol_latency_bench kestro_server)
target_compile_definitions(protocol_latency_bench PRIVATE KESTRO_SERVER_EXECUTABLE="$<TARGET_FILE:kestro_server>")
