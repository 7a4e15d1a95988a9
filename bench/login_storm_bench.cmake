kestro_add_bench(login_storm_bench LIBS engine storage_impl client_server_protocol qtaux_core Qt6::Network OpenSSL::SSL PkgConfig::SQLITE3)
# The clients are the hostile-client tests' own; the server is the real program.
target_include_directories(login_storm_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/kestro_server_app)
add_dependencies(login_storm_bench kestro_server)
target_compile_definitions(login_storm_bench PRIVATE KESTRO_SERVER_EXECUTABLE="$<TARGET_FILE:kestro_server>")
