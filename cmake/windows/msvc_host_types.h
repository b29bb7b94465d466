// msvc_host_types.h -- the host's types in built-in types only, for code compiled for the
// Microsoft ABI (clang's i686-pc-windows-msvc target): the declarations from which the host
// executable's export names are generated, and the host side of the calling-convention test.
// Layouts as in missions/shared/host.h; Handle and TeamNumber are plain int there.
#pragma once

struct Vector {
    float x;
    float y;
    float z;
};

struct Matrix {
    Vector right;
    float rightw;
    Vector up;
    float upw;
    Vector front;
    float frontw;
    Vector posit;
    float positw;
};

enum AiCommand : int {};
enum RandomizeType : int {};

static_assert(sizeof(Vector) == 12, "Vector is three floats");
static_assert(sizeof(Matrix) == 64, "Matrix is sixteen floats");
