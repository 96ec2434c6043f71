// Natively the stb library supplies this; the web build compiles it in.
#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>
