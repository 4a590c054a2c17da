#pragma once

#include <string>
#include <vector>

namespace app {

// The program's command line: no arguments start the desktop application, a subcommand runs a job.
// Errors are one line on standard error; the exit status is 1 for a failed job and 2 for a usage error.
class CommandLine {
public:
    CommandLine(int& argc, char** argv);

    int run();

private:
    int runSubcommand(std::string const& name, std::vector<std::string> const& arguments);

    int& _argc;
    char** _argv;
};

} // namespace app
