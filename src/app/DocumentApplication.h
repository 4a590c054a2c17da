#pragma once

namespace app {

// `brimtone` on its own: the desktop application with a new untitled project window. Documents open and close
// through the File menu; Quit and the last window's closing end it, after asking about unsaved changes.
class DocumentApplication {
public:
    DocumentApplication(int& argc, char** argv);

    int run();

private:
    int& _argc;
    char** _argv;
};

} // namespace app
