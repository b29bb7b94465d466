// builtin.h -- the default sessions built into the runner, one per mission library.
#pragma once

#include <string>

namespace sim {

// The built-in session of a library, by its file name without folder and extension (QV_m1,
// QV_test, ...); null when there is none.
const char* BuiltinSession(const std::string& libraryName);

}  // namespace sim
