// Registers the engine's own component types with the component registry (call once).
#pragma once
namespace engine {
void RegisterEngineComponents();
}
