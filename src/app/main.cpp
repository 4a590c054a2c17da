/*
 * Hands the program's arguments to CommandLine; what run() returns becomes the exit status.
 */
#include "app/CommandLine.h"

int main(int argc, char** argv)
{
    return app::CommandLine(argc, argv).run();
}
