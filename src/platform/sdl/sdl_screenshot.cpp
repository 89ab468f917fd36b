/*
 * Renders a draw list off screen and saves it as a PNG. WriteScreenshot asks RenderToPixels for
 * RGBA bytes; that enlarges the list, draws it with SdlRenderer into a memory surface and averages
 * the result down to the requested size. Failures are logged and returned as false.
 */
#include "platform/sdl/sdl_screenshot.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "engine/log.h"
#include "platform/sdl/sdl_renderer.h"

namespace platform::sdl {
namespace {

// SDL's software rasteriser snaps vertices to half pixels; drawing at twice the size and
// averaging 2 x 2 blocks gives edges as smooth as a GPU's.
constexpr int kSupersample = 2;

// Works on a copy and scales the pixel lengths; ratios and angles such as fillAmount and rotation
// stay. A new length in DrawCmd must be scaled here too, or it would come out at half size.
engine::DrawList Scaled(const engine::DrawList& list, float k) {
  engine::DrawList out = list;
  out.width = static_cast<int>(list.width * k);
  out.height = static_cast<int>(list.height * k);
  auto scale = [k](engine::Rect& r) { r = {r.x * k, r.y * k, r.w * k, r.h * k}; };
  for (auto& c : out.cmds) {
    scale(c.rect);
    scale(c.clip);
    c.cornerRadius *= k;
    c.strokeWidth *= k;
    c.fontSize *= k;
    c.width *= k;
    for (auto& p : c.points) p = p * k;
  }
  return out;
}

}  // namespace

bool RenderToPixels(const engine::DrawList& list, int width, int height, std::vector<uint8_t>& rgba) {
  // Doubling turns the 8192 limit into 16384 x 16384 x 4 bytes: 1 GiB for the surface and as much
  // again for the read-back buffer.
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    engine::Log::Errorf("screenshot size ", width, " x ", height, " is not usable");
    return false;
  }
  const int k = kSupersample, bigW = width * k, bigH = height * k;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, bigW, bigH, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    engine::Log::Errorf("screenshot surface could not be made: ", SDL_GetError());
    return false;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    engine::Log::Errorf("software renderer could not be made: ", SDL_GetError());
    SDL_FreeSurface(surface);
    return false;
  }
  bool ok;
  {
    // The enclosing block ends the painter before SDL_DestroyRenderer, while its textures can
    // still be released.
    SdlRenderer painter(renderer);
    painter.Draw(Scaled(list, static_cast<float>(k)));
    std::vector<uint8_t> big(static_cast<size_t>(bigW) * bigH * 4);
    // Reading back also runs SDL's queued draw commands, so no present is needed.
    ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, big.data(), bigW * 4) == 0;
    if (!ok) engine::Log::Errorf("screenshot pixels could not be read: ", SDL_GetError());
    // After a failed read the output still has its full size but is all zero.
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; ok && y < height; ++y)
      for (int x = 0; x < width; ++x)
        for (int ch = 0; ch < 4; ++ch) {
          int sum = 0;
          for (int dy = 0; dy < k; ++dy)
            for (int dx = 0; dx < k; ++dx) sum += big[((static_cast<size_t>(y) * k + dy) * bigW + x * k + dx) * 4 + ch];
          // Adding half the divisor rounds to nearest: 255, 255, 0, 0 gives (510 + 2) / 4 = 128.
          rgba[(static_cast<size_t>(y) * width + x) * 4 + ch] = static_cast<uint8_t>((sum + k * k / 2) / (k * k));
        }
  }
  // The renderer draws into the surface, so it is destroyed first.
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return ok;
}

// Written beside the target under a temporary name and then renamed: a write that fails part
// way (a full disk) leaves no broken picture behind, and a reader never sees half a file.
bool WriteScreenshot(const engine::DrawList& list, int width, int height, const std::string& path) {
  std::vector<uint8_t> rgba;
  if (!RenderToPixels(list, width, height, rgba)) return false;
  const std::string part = path + ".part";
  std::error_code ec;
  if (!stbi_write_png(part.c_str(), width, height, 4, rgba.data(), width * 4)) {
    std::filesystem::remove(part, ec);
    engine::Log::Errorf("screenshot could not be written to ", path);
    return false;
  }
  // Replaces an existing picture; the temporary file lies in the same directory as the target.
  std::filesystem::rename(part, path, ec);
  if (ec) {
    std::filesystem::remove(part, ec);
    engine::Log::Errorf("screenshot could not be written to ", path, ": ", ec.message());
    return false;
  }
  return true;
}

}  // namespace platform::sdl
