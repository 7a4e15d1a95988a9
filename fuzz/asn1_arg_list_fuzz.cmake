kestro_add_fuzz(asn1_arg_list_fuzz LIBS asn1)
