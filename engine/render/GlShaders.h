#pragma once

namespace engine::gl {

/// GLSL bodies shared by desktop GL 3.3 core and GLSL ES 3.00: the renderer puts the version
/// line (and ES precision) in front, so the same text builds for both.
struct ShaderSources {
    static const char* kMeshVertex;
    static const char* kMeshFragment;
    /// Put in front of both mesh stages; PER_VERTEX (0 or 1) must be defined before it.
    static const char* kMeshLighting;
    static const char* kOutlineVertex;
    static const char* kOutlineFragment;
    static const char* kGrassVertex;
    static const char* kGrassFragment;
    static const char* kSpriteVertex;
    static const char* kSpriteFragment;
    static const char* kSkyVertex;
    static const char* kSkyFragment;
};

}  // namespace engine::gl
