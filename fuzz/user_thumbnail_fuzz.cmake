kestro_add_fuzz(user_thumbnail_fuzz LIBS engine Qt6::Gui)
