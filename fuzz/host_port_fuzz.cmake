kestro_add_fuzz(host_port_fuzz LIBS qtaux_core)
