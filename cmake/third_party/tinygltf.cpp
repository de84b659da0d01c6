// tinygltf's implementation for builds that cannot link Debian's compiled libtinygltf: the browser
// build, and the libc++ build (the packaged library speaks libstdc++'s std::string). Its images
// decode through stb, linked beside it.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE_WRITE
#include <stb_image.h>
#include <stb_image_write.h>
#include <tiny_gltf.h>
