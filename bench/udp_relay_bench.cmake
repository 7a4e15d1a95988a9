kestro_add_bench(udp_relay_bench LIBS udp_datagram_processor Qt6::Network)
