// Software drawing of a play frame at 540 x 960: the SDL backend on a software renderer, as a
// window without a GPU (and the --measure figure) draws it. Targets: under 4 ms per frame once
// the shape, icon and text caches are warm; a fade (the same frame at 60 alpha steps) keeps one
// shape mask per shape and size, so the shape cache stays at its steady size (counter
// "shape_cache_kb", under 1 MB here); the first frame of a new painter (fonts opened, every
// shape and label made) under 15 ms.
#ifdef MOLBANE_HAVE_SDL
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_shapes.h"

namespace {

using namespace engine;

constexpr int kWidth = 540, kHeight = 960;

DrawCmd& Shape(DrawList& l, DrawKind kind, Rect r, Color c, float radius = 0, float stroke = 0) {
  DrawCmd& cmd = l.Add(kind);
  cmd.rect = r;
  cmd.color = c;
  cmd.cornerRadius = radius;
  cmd.strokeWidth = stroke;
  return cmd;
}

void Icon(DrawList& l, Rect r, IconKind icon, Color c) { Shape(l, DrawKind::Icon, r, c).icon = icon; }

void Text(DrawList& l, Rect r, const std::string& text, Color c, float size) {
  DrawCmd& cmd = l.Add(DrawKind::Text);
  cmd.rect = r;
  cmd.spans = {{text, c}};
  cmd.fontSize = size;
}

// A play frame like the game's: a board of word tiles (shadow, body, rim, face, gloss, star,
// word) at fractional positions, the HUD's pills and round buttons, a drag line and the banner.
DrawList PlayFrame() {
  DrawList l;
  l.width = kWidth;
  l.height = kHeight;
  const Color shadow = Color::Rgb255(5, 7, 15, 153), body = Color::Rgb255(40, 48, 78), rim = Color::Rgb255(120, 136, 196, 160);
  const Color gloss = Color::Rgb255(255, 255, 255, 18), white{1, 1, 1, 1}, gold = Color::Rgb255(242, 193, 78);
  const char* words[] = {"music", "음악", "animal", "동물", "night", "저녁", "beautiful", "아름다운", "shop", "쇼핑하다"};
  int n = 0;
  for (int row = 0; row < 13; ++row)
    for (int col = 0; col < 4; ++col, ++n) {
      if ((row * 7 + col * 3) % 5 == 0) continue;  // gaps, as on a board being played
      const float x = 12.3f + col * 130.4f, y = 140.6f + row * 57.7f;
      Shape(l, DrawKind::Rect, {x + 2, y + 4, 118, 52}, shadow, 11.7f);
      Shape(l, DrawKind::Rect, {x, y, 118, 52}, body, 11.7f);
      Shape(l, DrawKind::Rect, {x + 3, y + 3, 112, 46}, rim, 9.95f, 1.5f);
      Shape(l, DrawKind::Rect, {x + 5, y + 5, 108, 41}, body, 8.2f);
      Shape(l, DrawKind::Rect, {x + 8, y + 7, 102, 15}, gloss, 7);
      Icon(l, {x + 7, y + 6, 8, 8}, IconKind::Star, white.WithAlpha(0.25f));
      Text(l, {x + 4, y + 3, 110, 47}, words[n % 10], white, 20);
    }
  DrawCmd& line = l.Add(DrawKind::Line);  // the finger's drag through three tiles
  line.points = {{70, 400}, {200, 458}, {330, 458}, {330, 516}};
  line.width = 10;
  line.color = gold.WithAlpha(0.7f);

  const Color hud = Color::Rgb255(14, 18, 36, 240), pill = Color::Rgb255(31, 39, 66), pillTop = Color::Rgb255(54, 65, 107);
  const Color text = Color::Rgb255(244, 241, 232), red = Color::Rgb255(242, 92, 84), green = Color::Rgb255(61, 220, 151);
  Shape(l, DrawKind::Rect, {0, 0, 540, 133}, hud);
  Shape(l, DrawKind::Rect, {0, 131, 540, 2}, gold.WithAlpha(0.33f));
  Shape(l, DrawKind::Circle, {14, 4, 60, 60}, pill);
  Shape(l, DrawKind::Circle, {14, 4, 60, 60}, pillTop, 0, 2);
  Icon(l, {30, 20, 28, 28}, IconKind::Pause, text);
  for (float x : {72.0f, 218.0f}) {
    Shape(l, DrawKind::Rect, {x, 4, 135, 60}, pill, 30);
    Shape(l, DrawKind::Rect, {x, 4, 135, 60}, pillTop, 30, 2);
  }
  Icon(l, {84, 15, 36, 36}, IconKind::Star, gold);
  Text(l, {120, 4, 80, 60}, "120", text, 28);
  Text(l, {218, 4, 135, 60}, "03:06", gold, 31);
  Shape(l, DrawKind::Rect, {376, 4, 150, 60}, pill, 30);
  Icon(l, {387, 16, 35, 35}, IconKind::Apple, red);
  Text(l, {419, 4, 60, 60}, "100", text, 26);
  Shape(l, DrawKind::Circle, {477, 13, 42, 42}, green);
  Text(l, {477, 13, 42, 42}, "+", pill, 32);
  Shape(l, DrawKind::Rect, {14, 68, 360, 60}, pill, 30);
  Shape(l, DrawKind::Rect, {21, 75, 75, 46}, hud, 23);
  Text(l, {21, 75, 75, 46}, "200", text, 22);
  Text(l, {106, 72, 258, 30}, "shop", text, 23);
  Text(l, {106, 99, 258, 25}, "가게, 상점, 쇼핑하다", text, 18);
  Shape(l, DrawKind::Rect, {384, 68, 60, 60}, pillTop, 17);
  Icon(l, {398, 82, 33, 33}, IconKind::Book, text);
  Shape(l, DrawKind::Rect, {452, 68, 74, 60}, gold, 17);
  Icon(l, {474, 72, 31, 31}, IconKind::LightBulb, hud);
  Icon(l, {468, 105, 19, 19}, IconKind::Apple, red);
  Text(l, {489, 104, 30, 21}, "25", hud, 17);

  Shape(l, DrawKind::Rect, {0, 885, 540, 75}, Color::Rgb255(27, 33, 54, 242));
  Shape(l, DrawKind::Rect, {0, 885, 540, 2}, gold);
  Shape(l, DrawKind::Circle, {19, 896, 52, 52}, red);
  Icon(l, {28, 905, 33, 33}, IconKind::Apple, white);
  Text(l, {95, 885, 360, 75}, "몰베인으로 매일 영어 단어 10개!", text, 20);
  Shape(l, DrawKind::Rect, {465, 910, 60, 26}, gold, 13);
  Text(l, {465, 910, 60, 26}, "AD", hud, 15);
  return l;
}

// A software renderer on a surface in an X11 window surface's format, like the measure run's.
struct SoftwareTarget {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  ~SoftwareTarget() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

// Steady state: the same frame again and again, every cache warm.
void BM_SdlSoftwarePlayFrame(benchmark::State& state) {
  SoftwareTarget target;
  if (!target.renderer) return state.SkipWithError("no software renderer");
  const DrawList list = PlayFrame();
  platform::sdl::SdlRenderer painter(target.renderer);
  painter.Draw(list);
  for (auto _ : state) {
    painter.Draw(list);
    SDL_RenderFlush(target.renderer);
  }
  state.counters["commands"] = static_cast<double>(list.cmds.size());
}
BENCHMARK(BM_SdlSoftwarePlayFrame)->Unit(benchmark::kMillisecond);

// The first frame of a screen: every shape, icon and label rasterised into a new texture.
void BM_SdlSoftwarePlayFrameCold(benchmark::State& state) {
  SoftwareTarget target;
  if (!target.renderer) return state.SkipWithError("no software renderer");
  const DrawList list = PlayFrame();
  platform::sdl::SdlRenderer painter(target.renderer);
  for (auto _ : state) {
    painter.ForgetTextures();
    painter.Draw(list);
    SDL_RenderFlush(target.renderer);
  }
}
BENCHMARK(BM_SdlSoftwarePlayFrameCold)->Unit(benchmark::kMillisecond);

// A fade of the whole play frame: every colour's alpha steps down and up again.
void BM_SdlSoftwarePlayFrameFading(benchmark::State& state) {
  SoftwareTarget target;
  if (!target.renderer) return state.SkipWithError("no software renderer");
  const DrawList list = PlayFrame();
  std::vector<DrawList> steps;
  for (int i = 0; i < 60; ++i) {
    DrawList l = list;
    const float k = 1 - std::abs(i - 30) / 30.0f;
    for (DrawCmd& c : l.cmds) c.color = c.color.WithAlpha(c.color.a * k);
    steps.push_back(std::move(l));
  }
  platform::sdl::SdlRenderer painter(target.renderer);
  size_t i = 0;
  for (auto _ : state) {
    painter.Draw(steps[i++ % steps.size()]);
    SDL_RenderFlush(target.renderer);
  }
  state.counters["shape_cache_kb"] = static_cast<double>(painter.ShapeCacheBytes()) / 1024;
  state.counters["text_cache_kb"] = static_cast<double>(painter.TextCacheBytes()) / 1024;
}
BENCHMARK(BM_SdlSoftwarePlayFrameFading)->Unit(benchmark::kMillisecond);

// The very first frame: a new painter opens its fonts, then makes every shape and label.
void BM_SdlSoftwareFirstFrame(benchmark::State& state) {
  SoftwareTarget target;
  if (!target.renderer) return state.SkipWithError("no software renderer");
  const DrawList list = PlayFrame();
  for (auto _ : state) {
    platform::sdl::SdlRenderer painter(target.renderer);
    painter.Draw(list);
    SDL_RenderFlush(target.renderer);
  }
}
BENCHMARK(BM_SdlSoftwareFirstFrame)->Unit(benchmark::kMillisecond);

// Rasterising the masks of the lobby's first frame: its two glows, the word card, the play
// button and the six menu buttons (fills and outlines). Target: under 2 ms.
void BM_ShapeMasksOfTheLobby(benchmark::State& state) {
  using platform::sdl::ShapeKind;
  const platform::sdl::ShapeSpec shapes[] = {
      {ShapeKind::Ellipse, 750, 550, 0, 0},        {ShapeKind::Ellipse, 450, 450, 0, 0},
      {ShapeKind::RoundedRect, 480, 280, 28, 0},   {ShapeKind::RoundedRect, 480, 280, 28, 2},
      {ShapeKind::RoundedRect, 390, 95, 47.5f, 0}, {ShapeKind::RoundedRect, 153, 78, 18, 0},
      {ShapeKind::RoundedRect, 153, 78, 18, 2},    {ShapeKind::RoundedRect, 160, 60, 30, 0},
      {ShapeKind::Ellipse, 60, 60, 0, 0},          {ShapeKind::Ellipse, 52, 52, 0, 0},
  };
  for (auto _ : state)
    for (const auto& s : shapes) benchmark::DoNotOptimize(platform::sdl::ShapeCoverage(s));
}
BENCHMARK(BM_ShapeMasksOfTheLobby)->Unit(benchmark::kMillisecond);

// Finding and opening the primary font, as the first frame does. Target: under 2 ms (the files
// Debian installs are opened directly; fontconfig is not started).
void BM_FontLibraryStart(benchmark::State& state) {
  for (auto _ : state) {
    platform::sdl::FontLibrary fonts;
    benchmark::DoNotOptimize(fonts.Get(platform::sdl::FontLibrary::kPrimary, false, 20));
  }
}
BENCHMARK(BM_FontLibraryStart)->Unit(benchmark::kMicrosecond);

}  // namespace
#endif  // MOLBANE_HAVE_SDL
