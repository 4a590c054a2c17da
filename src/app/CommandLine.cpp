/*
 * Turns the process arguments into one action and an exit status. The first word picks the path:
 * nothing, a help flag, or a subcommand name that is matched in turn against the known ones, whose
 * command object or function gets the remaining words. Failures below this point travel as
 * exceptions and become one line on standard error here, so the commands need not print their own
 * errors.
 */
#include "app/CommandLine.h"

#include <cstdio>
#include <exception>

#include "app/CommandError.h"
#include "app/DemoCanvasesCommand.h"
#include "app/DemoWindowCommand.h"
#include "app/ProjectCommands.h"

namespace app {

namespace {

constexpr char const* usage = R"(usage: brimtone [--help]
       brimtone render PROJECT -o OUT [--result] [--type T] [--format F] [--raw]
       brimtone info PROJECT
       brimtone demo-window [--print-state | --render FILE [--scale N]]
       brimtone demo-canvases [--print-state]

With no arguments brimtone starts the desktop application.

Subcommands:
  render        the sound that Create makes of a project, written to an audio file (see brimtone render --help)
  info          a project as JSON (see brimtone info --help)
  demo-window   a window with a scroll view, drawn views, a slider, a text field and a button
                (see brimtone demo-window --help)
  demo-canvases two windows of one document with canvases and a toolbox, to drag blocks between
                (see brimtone demo-canvases --help)
)";

void reportError(std::string const& context, std::exception const& error)
{
    std::fprintf(stderr, "%s: %s\n", context.c_str(), error.what());
}

} // namespace

CommandLine::CommandLine(int& argc, char** argv)
    : _argc(argc)
    , _argv(argv)
{
}

int CommandLine::run()
{
    std::vector<std::string> arguments(_argv + 1, _argv + _argc);
    // A first word without a leading dash is taken as a subcommand, known or not, and becomes part
    // of the error prefix: for "brimtone info" it is "brimtone info", for "brimtone -x" just
    // "brimtone".
    bool isSubcommand = !arguments.empty() && !arguments[0].starts_with("-");
    std::string context = isSubcommand ? "brimtone " + arguments[0] : "brimtone";
    try {
        // Until the project window exists, the application opens the demo window.
        if (arguments.empty())
            return DemoWindowCommand(_argc, _argv, {}).run();
        if (arguments[0] == "--help" || arguments[0] == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (!isSubcommand)
            throw UsageError("unknown option " + arguments[0] + " (see brimtone --help)");
        return runSubcommand(arguments[0], {arguments.begin() + 1, arguments.end()});
    } catch (UsageError const& error) {
        reportError(context, error);
        return 2;
    } catch (std::exception const& error) {
        reportError(context, error);
        return 1;
    }
}

int CommandLine::runSubcommand(std::string const& name, std::vector<std::string> const& arguments)
{
    if (name == "demo-window")
        return DemoWindowCommand(_argc, _argv, arguments).run();
    if (name == "render")
        return ProjectCommands::render(_argc, _argv, arguments);
    if (name == "info")
        return ProjectCommands::info(_argc, _argv, arguments);
    if (name == "demo-canvases")
        return DemoCanvasesCommand(_argc, _argv, arguments).run();
    // Caught in run(), whose prefix already holds the word: "brimtone foo: unknown subcommand (see
    // brimtone --help)".
    throw UsageError("unknown subcommand (see brimtone --help)");
}

} // namespace app
