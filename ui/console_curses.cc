// The terminal backend on ncursesw (to be written).
