/*
 * Holds the installed backend; installing another destroys it, so a pointer from Services() must
 * not be kept across Install.
 */
#include "services/play_services.h"

namespace play {

namespace {
std::unique_ptr<PlayServices>& Installed() {
  static std::unique_ptr<PlayServices> services;
  return services;
}
}  // namespace

void Install(std::unique_ptr<PlayServices> services) { Installed() = std::move(services); }
PlayServices* Services() { return Installed().get(); }

}  // namespace play
