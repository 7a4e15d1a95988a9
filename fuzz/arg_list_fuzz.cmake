kestro_add_fuzz(arg_list_fuzz LIBS qtaux_core)
