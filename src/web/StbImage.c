// stb_image's implementation, for the page's picture decoder.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
