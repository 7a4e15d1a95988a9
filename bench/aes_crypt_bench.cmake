kestro_add_bench(aes_crypt_bench LIBS qtaux_network OpenSSL::Crypto)
