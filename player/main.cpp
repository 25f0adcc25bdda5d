/*
 * Passes the arguments after the program name to Player::Main and returns its status; an exception
 * that gets this far becomes one error line and status 1.
 */
#include "Player.h"

#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    try {
        const std::vector<std::string_view> arguments(argv + 1, argv + argc);
        return loto::player::Player::Main(arguments, std::cout, std::cerr, {});
    } catch (const std::exception& error) {
        std::cerr << "loto-player: stopped: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "loto-player: stopped by an unknown error\n";
    }
    return 1;
}
