// Links the desktop opens: web links unchanged, store links turned into the store's web pages,
// anything else refused.
#include <gtest/gtest.h>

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

}  // namespace
