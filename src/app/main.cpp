/*
 * Answers --help with a usage line and status 0; every other call fails with 1.
 */
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
        std::puts("usage: brimtone [FILE...]");
        return 0;
    }
    std::fputs("brimtone: the desktop application is not built yet\n", stderr);
    return 1;
}
