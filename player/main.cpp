#include "Player.h"

#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const std::shared_ptr<platform::LogSink> console = std::make_shared<platform::ConsoleSink>();
    return loto::player::Player::Main(arguments, std::cout, std::cerr, std::span(&console, 1));
}
