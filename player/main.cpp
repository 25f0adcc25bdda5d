#include "Registration.h"

#include "platform/core/Engine.h"

#include <memory>

int main()
{
    loto::RegisterTypes();
    platform::Engine engine;
    engine.GetLog().AddSink(std::make_shared<platform::ConsoleSink>());
    loto::RegisterHooks(engine);
    engine.Launch("Empty", "", {});
    for (int frame = 0; frame < 5 && !engine.IsQuitRequested(); ++frame) engine.Step(1.0 / 90.0);
    return 0;
}
