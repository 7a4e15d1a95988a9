kestro_add_bench(application_logger_bench LIBS application_logger Qt6::Core)
