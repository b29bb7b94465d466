// mission_runtime.cpp -- linked into every Windows mission DLL. The C++ runtime's nothrow
// operator new calls the throwing one inside a catch, which draws the whole exception and
// unwinding machinery (with its thread library and the symbol demangler) into a DLL whose own
// code never throws. This one gives the same answers without it: a block from malloc, or null
// when there is no memory (the DLLs install no new-handler, so there is nothing to retry).
#include <cstdlib>
#include <new>

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size != 0 ? size : 1);
}
