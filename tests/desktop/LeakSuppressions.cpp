// Allocations that the libraries below SDL keep for the life of the process (the session
// bus connection SDL opens, the X library's locale and input-method tables) and never give
// back: the leak checker of the sanitizer build is told to pass over them.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libX11.so\n"
         "leak:libSDL2-2.0.so\n";
}
