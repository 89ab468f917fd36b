// Registers the game's component types with the component registry (call once, after the
// engine's), so that prefabs and the main scene can name them.
#pragma once
void RegisterGameComponents();
