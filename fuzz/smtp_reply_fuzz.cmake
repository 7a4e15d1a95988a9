kestro_add_fuzz(smtp_reply_fuzz LIBS email_kit)
