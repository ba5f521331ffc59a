# The Windows installer and the portable zip (cpack in a Windows build folder).
