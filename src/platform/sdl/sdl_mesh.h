// Draws the plain meshes of sdl_geometry.h through SDL_RenderGeometry. A mesh vertex is laid
// out as SDL's own vertex (checked below), so the vertices are handed over without a copy.
#pragma once
#include <SDL.h>

#include <cstddef>

#include "platform/sdl/sdl_geometry.h"

namespace platform::sdl {

static_assert(sizeof(MeshVertex) == sizeof(SDL_Vertex) && offsetof(MeshVertex, color) == offsetof(SDL_Vertex, color) &&
                  offsetof(MeshVertex, texCoord) == offsetof(SDL_Vertex, tex_coord) && sizeof(Rgba8) == sizeof(SDL_Color),
              "a mesh vertex must be laid out as SDL_Vertex");

inline Rgba8 ToRgba8(SDL_Color c) { return {c.r, c.g, c.b, c.a}; }

inline void DrawMesh(SDL_Renderer* renderer, const Mesh& mesh, SDL_Texture* texture = nullptr) {
  if (mesh.Empty()) return;
  SDL_RenderGeometry(renderer, texture, reinterpret_cast<const SDL_Vertex*>(mesh.vertices.data()),
                     static_cast<int>(mesh.vertices.size()), mesh.indices.data(), static_cast<int>(mesh.indices.size()));
}

}  // namespace platform::sdl
