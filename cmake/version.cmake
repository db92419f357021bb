# The program's version, in one place: both builds (native and browser)
# take it from here, and it reaches the code through version.h.in.
set(TARNWICK_VERSION 1.0.0)
