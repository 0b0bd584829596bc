// The browser build has no stb library to link, so its implementations are compiled here
// once; the desktop links Debian's.
#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
