// Links the desktop opens: web links unchanged, store links turned into the store's web pages,
// spaces written as %20; anything else refused: other schemes, links without a host, links
// holding control characters.
#include <gtest/gtest.h>

#include <string>

#include "platform/os/desktop_os.h"

namespace {

TEST(DesktopLinks, StoreLinksBecomeTheStoresWebPagesAndOtherSchemesAreRefused) {
  struct Case {
    const char* given;
    const char* opened;  // "" = refused
  };
  const Case cases[] = {
      {"market://details?id=com.qor.molbane", "https://play.google.com/store/apps/details?id=com.qor.molbane"},
      {"market://search?q=pub:QOR", "https://play.google.com/store/search?q=pub:QOR"},
      {"https://example.org/a?b=1", "https://example.org/a?b=1"},
      {"http://example.org", "http://example.org"},
      {"file:///etc/passwd", ""},
      {"-x https://example.org", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::DesktopLinkFor(c.given), c.opened) << c.given;
}

TEST(DesktopLinks, LinksWithoutAHostOrWithControlCharactersAreRefused) {
  struct Case {
    const char* given;
    const char* opened;  // "" = refused
  };
  const Case cases[] = {
      {"https:///path", ""},
      {"https://", ""},
      {"http://?q=1", ""},
      {"https://:443/x", ""},
      {"https://#top", ""},
      {"https://example.org\n-x", ""},
      {"https://example.org/\r\nHost: other", ""},
      {"https://example.org/\tx", ""},
      {"https://example.org/\x7F", ""},
      {"market://search?q=a\nb", ""},
      {"https://exa mple.org/", ""},                            // a space in the host
      {"https://play.google.com@evil.example/", ""},           // a disguised host
      {"https://example.org:443/a", "https://example.org:443/a"},
      {"https://example.org#top", "https://example.org#top"},
      {"https://example.org/a b", "https://example.org/a%20b"},
      {"market://search?q=Google TTS", "https://play.google.com/store/search?q=Google%20TTS"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::DesktopLinkFor(c.given), c.opened) << testing::PrintToString(std::string(c.given));
}

}  // namespace
