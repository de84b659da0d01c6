// The picture decoder compiled from its header into the picture fuzz target. The engine links the
// system's libstb.so, which carries no sanitizer or coverage instrumentation, so a fuzzer linked to
// it only sees the engine's side of the call; these definitions take the library's place in this
// executable, so every branch of the decoding is instrumented and checked.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
