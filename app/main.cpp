#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const swingshot::CommandLineResult parsed = swingshot::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << "swingshot: " << parsed.error << "\n\n" << swingshot::CommandLineUsage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << swingshot::CommandLineUsage();
        return 0;
    }
    if (const std::string error = swingshot::CheckWritablePaths(parsed.options); !error.empty()) {
        std::cerr << "swingshot: " << error << "\n";
        return 2;
    }
    // Past a file-size limit a write should fail (and the game say progress is not saved), not
    // end the process.
    std::signal(SIGXFSZ, SIG_IGN);
    return swingshot::RunApp(parsed.options);
}
