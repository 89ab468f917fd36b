#include "platform/web/web_services.h"

#include <emscripten.h>

#include <string>

EM_JS(void, molbane_js_speak, (const char* text, const char* language), {
  MolbaneWeb.speak(UTF8ToString(text), UTF8ToString(language));
});
EM_JS(void, molbane_js_open_url, (const char* url), { MolbaneWeb.openUrl(UTF8ToString(url)); });
EM_JS(int, molbane_js_copy, (const char* text), { return MolbaneWeb.copy(UTF8ToString(text)) ? 1 : 0; });
EM_JS(void, molbane_js_screenshot, (const char* name), { MolbaneWeb.screenshot(UTF8ToString(name)); });
EM_JS(void, molbane_js_share, (const char* subject, const char* link), {
  MolbaneWeb.share(UTF8ToString(subject), UTF8ToString(link));
});

namespace platform::web {
namespace {

// The browser speaks on its own output, not through the mixer, so no clip comes back.
class WebVoice : public engine::Voice {
 public:
  engine::AudioClip Synthesize(const std::string& text, const std::string& language) override {
    molbane_js_speak(text.c_str(), language.c_str());
    return {};
  }
};

class WebOs : public engine::OsServices {
 public:
  void OpenUrl(const std::string& url) override { molbane_js_open_url(url.c_str()); }
  void Share(const std::string& subject, const std::string& link) override {
    molbane_js_share(subject.c_str(), link.c_str());
  }
  // A page has no folders; a file the game writes is offered as a download instead.
  std::string DownloadFolder() override { return {}; }
  bool CopyToClipboard(const std::string& text) override { return molbane_js_copy(text.c_str()) != 0; }
};

}  // namespace

std::unique_ptr<engine::Voice> MakeWebVoice() { return std::make_unique<WebVoice>(); }
std::unique_ptr<engine::OsServices> MakeWebOs() { return std::make_unique<WebOs>(); }

bool DownloadFrame(const engine::DrawList& /*frame*/, const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  molbane_js_screenshot(name.c_str());
  return true;
}

}  // namespace platform::web
