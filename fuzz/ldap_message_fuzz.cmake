kestro_add_fuzz(ldap_message_fuzz LIBS ldap)
