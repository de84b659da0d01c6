// The Ogg Vorbis decoder for the browser build, under the names of stb_vorbis_names.h.
#include <stb_vorbis.h>
