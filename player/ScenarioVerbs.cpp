#include "ScenarioVerbs.h"

#include "verbs/ClickVerb.h"
#include "verbs/EntityVerbs.h"
#include "verbs/FlowVerbs.h"
#include "verbs/SceneVerbs.h"
#include "verbs/TeleportVerbs.h"
#include "verbs/TouchVerb.h"

namespace loto::player {

// To add a verb: write its reader in a file of its own group under player/verbs/ (see FlowVerbs for the
// shape: read the fields, return the action), list the .cpp in player/CMakeLists.txt, include its header
// above and add one line to this table.
constexpr ScenarioVerb Verbs[] = {
    {"wait", &ReadWait},
    {"quit", &ReadQuit},
    {"invoke", &ReadInvoke},
    {"move", &ReadMove},
    {"touch", &ReadTouch},
    {"click", &ReadClick},
    {"aim", &ReadAim},
    {"perform", &ReadPerform},
    {"load", &ReadLoad},
};

std::span<const ScenarioVerb> ScenarioVerbs() { return Verbs; }

} // namespace loto::player
