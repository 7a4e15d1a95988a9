kestro_add_bench(v8_to_v9_conversion_bench LIBS kestro_server_app PkgConfig::SQLITE3 Qt6::Core Qt6::Sql)
target_compile_definitions(v8_to_v9_conversion_bench PRIVATE
    KESTRO_V8_FIXTURE_SQL="${PROJECT_SOURCE_DIR}/tests/kestro_server_app/fixtures/v8_database.sql")
