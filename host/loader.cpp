// loader.cpp -- opening a mission library, finding its export and closing it, per platform.
#include "runtime.h"

#if defined(_WIN32)
#  include <cctype>
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif

namespace standin::detail {

#if defined(_WIN32)

// Puts the platform's dynamic library calls behind three functions that pass a module around as a
// plain pointer. OpenModule returns null on failure and then fills in the error text, which it
// leaves untouched on success.
void* OpenModule(const std::string& path, std::string& error)
{
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr) {
        // Read at once, because later system calls may overwrite the code.
        const DWORD code = GetLastError();
        error = "LoadLibrary failed with error " + std::to_string(code);
        char text[256] = {};
        DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, code, 0, text, sizeof text, nullptr);
        while (length > 0 && std::isspace(static_cast<unsigned char>(text[length - 1]))) --length;
        // System messages usually end in a line break, trimmed above; without any text the number
        // alone remains.
        if (length > 0) error += ": " + std::string(text, length);
    }
    return reinterpret_cast<void*>(module);
}

void* FindExport(void* module, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void CloseModule(void* module)
{
    FreeLibrary(static_cast<HMODULE>(module));
}

#else

void* OpenModule(const std::string& path, std::string& error)
{
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call, and RTLD_LOCAL keeps
    // the library's symbols from others loaded afterwards.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "dlopen failed";
    }
    return module;
}

void* FindExport(void* module, const char* name)
{
    return dlsym(module, name);
}

void CloseModule(void* module)
{
    dlclose(module);
}

#endif

}  // namespace standin::detail
