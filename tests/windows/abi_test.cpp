// abi_test.cpp -- the program around abi_host.cpp, built as kestrane.exe: it exports the host
// functions compiled for the Microsoft ABI under their decorated names, loads the DLL named on
// its command line, hands it the host's record of functions through GetMisnAPI, has it call
// them and check what comes back, checks the arguments the host side kept, then calls the
// DLL's entry points from the host side. Exit status 0 when every
// value was right.
// usage: kestrane.exe DLL
#include <windows.h>

#include <cstdio>
#include <cstring>

extern "C" const char* AbiLastText();
extern "C" int AbiLastFlag();
extern "C" unsigned int AbiLastColour();
extern "C" float AbiLastSeconds();
extern "C" int AbiCalls();
extern "C" const void* AbiHostServices();
extern "C" int AbiDriveEntries(const void* record);

namespace {

constexpr int kRounds = 200;
int g_wrong;

void PrintLine(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

void Expect(bool right, const char* what)
{
    if (right) return;
    std::printf("wrong: %s\n", what);
    ++g_wrong;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::printf("usage: kestrane.exe DLL\n");
        return 2;
    }
    HMODULE dll = LoadLibraryA(argv[1]);
    if (dll == nullptr) {
        std::printf("%s: cannot load it (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    using RunHostCalls = int (*)(void (*)(const char*), int);
    using GetMisnAPI = void* (*)(const void*);
    auto run = reinterpret_cast<RunHostCalls>(
        reinterpret_cast<void*>(GetProcAddress(dll, "RunHostCalls")));
    auto bind = reinterpret_cast<GetMisnAPI>(
        reinterpret_cast<void*>(GetProcAddress(dll, "GetMisnAPI")));
    if (run == nullptr || bind == nullptr) {
        std::printf("%s: exports no RunHostCalls or GetMisnAPI\n", argv[1]);
        return 1;
    }

    const void* record = bind(AbiHostServices());
    std::printf("the DLL calls the host functions, %d rounds\n", kRounds);
    std::fflush(stdout);
    g_wrong = run(PrintLine, kRounds);
    // The last round's arguments, as the host side received them.
    Expect(std::strcmp(AbiLastText(), "GameOver") == 0, "AddToMessagesBox2's text as received");
    Expect(AbiLastColour() == 0xFFF21FD7u, "AddToMessagesBox2's colour as received");
    Expect(AbiLastFlag() == ((kRounds - 1) % 2 == 0 ? 1 : 0),
           "IFace_ConsoleCmd's flag as received");
    Expect(AbiLastSeconds() == 30.0f + (kRounds - 1), "DoGameover's seconds as received");
    Expect(AbiCalls() == kRounds * 36, "the number of host calls received");

    std::printf("the host calls the DLL's entry points\n");
    std::fflush(stdout);
    const int wrongEntries = AbiDriveEntries(record);
    if (wrongEntries != 0) std::printf("entry points: %d wrong answers\n", wrongEntries);
    g_wrong += wrongEntries;

    std::printf("%s\n", g_wrong == 0 ? "every value right" : "wrong values");
    return g_wrong == 0 ? 0 : 1;
}
