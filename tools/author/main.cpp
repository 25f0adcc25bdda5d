/*
 * Passes the command line, less the program name, to the tool and turns an escaped exception into
 * one error line and exit status 1.
 */
#include "AuthorTool.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        return loto::AuthorTool::Run(arguments, std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "loto-author: stopped: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "loto-author: stopped by an unknown error\n";
    }
    return 1;
}
