#pragma once

#include "platform/content/FieldCodec.h"
#include "platform/core/LifecycleComponent.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneEntity.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

/// Carries authored tree and grass placement data for a scene; nothing reads it and it does nothing at run time.
class TreeInstanceComponent : public platform::LifecycleComponent {
public:
    template <typename T>
    static void Reflect(platform::TypeBuilder<T>& type)
    {
        type.Field("position", &TreeInstanceComponent::position)
            .Field("widthScale", &TreeInstanceComponent::widthScale)
            .Field("heightScale", &TreeInstanceComponent::heightScale)
            .Field("rotation", &TreeInstanceComponent::rotation)
            .Field("TreePrefabs", &TreeInstanceComponent::TreePrefabs)
            .Field("HeightMapTexture", &TreeInstanceComponent::HeightMapTexture)
            .Field("TerrainHeight", &TreeInstanceComponent::TerrainHeight)
            .Field("GrassTextures", &TreeInstanceComponent::GrassTextures)
            .Field("GrassPrefabs", &TreeInstanceComponent::GrassPrefabs);
    }

    /// One point per tree.
    std::vector<glm::vec3> position;
    /// Width scale per tree.
    std::vector<float> widthScale;
    /// Height scale per tree.
    std::vector<float> heightScale;
    /// Rotation per tree.
    std::vector<float> rotation;
    /// The tree entities placed.
    std::vector<platform::Ref<platform::SceneEntity>> TreePrefabs;
    /// The height map's name.
    std::string HeightMapTexture;
    /// The terrain's height.
    float TerrainHeight = 0.0f;
    /// The grass textures' names.
    std::vector<std::string> GrassTextures;
    /// The grass entities placed.
    std::vector<platform::Ref<platform::SceneEntity>> GrassPrefabs;
};
