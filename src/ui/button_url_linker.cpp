/*
 * Resolves the address once in Awake, then opens it on each click of the Button found on the same
 * object.
 */
#include "ui/button_url_linker.h"

#include "engine/log.h"
#include "engine/os.h"
#include "engine/settings.h"

void Button_UrlLinker::Describe(engine::TypeInfo<Button_UrlLinker>& t) {
  t.Field("Link_Url", &Button_UrlLinker::Link_Url).Field("Link_Setting", &Button_UrlLinker::Link_Setting);
}

void Button_UrlLinker::Awake() {
  // A named setting wins; Link_Url is passed along as the fallback.
  if (!Link_Setting.empty()) Link_Url = engine::Settings::String(Link_Setting, Link_Url);
  // Logged, but the listener is still added: Open checks again at click time, so an address set
  // later works.
  if (Link_Url.empty()) engine::Log::Error(gameObject()->name + " : Button_UrlLinker have to url");
  Button_Linker = GetComponent<engine::Button>();
  if (!Button_Linker) {
    engine::Log::Errorf(gameObject()->Path(), ": Button_UrlLinker needs a Button on the same object");
    return;
  }
  Button_Linker->onClick.AddListener([this] { Open(); });
}

// An empty address is not handed to the system: there is nothing it could open.
void Button_UrlLinker::Open() const {
  if (Link_Url.empty()) {
    engine::Log::Warningf(gameObject()->name, " : Button_UrlLinker has no url to open");
    return;
  }
  engine::Os::OpenUrl(Link_Url);
}
