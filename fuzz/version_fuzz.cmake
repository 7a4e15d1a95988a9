kestro_add_fuzz(version_fuzz LIBS qtaux_core)
