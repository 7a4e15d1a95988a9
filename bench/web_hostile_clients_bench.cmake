kestro_add_bench(web_hostile_clients_bench LIBS client_server_protocol qtaux_core Qt6::Network OpenSSL::SSL)
# The clients are the hostile-client tests' own; the server is the real program.
target_include_directories(web_hostile_clients_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/kestro_server_app)
add_dependencies(web_hostile_clients_bench kestro_server)
target_compile_definitions(web_hostile_clients_bench PRIVATE KESTRO_SERVER_EXECUTABLE="$<TARGET_FILE:kestro_server>")
