#pragma once

#include "EngineFixture.h"
#include "app/Mission/AuthoredFields.h"

#include "Registration.h"

#include "platform/core/SceneEntity.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace loto::test {

/// Log lines as a test expects them.
using Texts = std::vector<std::string>;

/// A loaded scene with the application's types, and helpers to build entities whose components read their
/// authored fields before their creation calls run.
class PropsFixture : public EngineFixture {
protected:
    PropsFixture()
    {
        loto::RegisterTypes();
        LoadedScene("Props");
    }

    /// A root entity that is switched off, so that components added to it wait for SetActive(true).
    platform::SceneEntity& InactiveEntity(std::string name, glm::vec3 position = glm::vec3(0.0f))
    {
        platform::SceneEntity& entity = engine.CreateEntity(std::move(name));
        entity.SetWorldPosition(position);
        entity.SetActive(false);
        return entity;
    }

    /// Steps one frame that ends at game time `time` (at least the current one).
    void StepTo(double time) { Step(1, time - engine.GameTime()); }

    /// Ends one case of a table: destroys the entities, steps one frame so that they are gone, and empties the log.
    void EndCase(std::initializer_list<platform::SceneEntity*> entities)
    {
        for (platform::SceneEntity* entity : entities) platform::Destroy(*entity);
        Step();
        log->Clear();
    }
};

/// The angle in degrees that turns `from` into `to` about the unit `axis` (to = from × rotation).
inline float AngleAbout(glm::quat from, glm::quat to, glm::vec3 axis)
{
    const glm::quat turn = glm::inverse(from) * to;
    return glm::degrees(2.0f * std::atan2(glm::dot(glm::vec3(turn.x, turn.y, turn.z), axis), turn.w));
}

} // namespace loto::test
