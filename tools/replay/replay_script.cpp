// replay pieces follow
