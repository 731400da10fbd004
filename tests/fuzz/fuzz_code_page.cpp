// UTF-8 names and texts from outside (file names on disk, dialog answers) into the program's
// code page: any bytes are taken without a crash, and code-page text survives the round trip.
#include "platform/code_page.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string octets(reinterpret_cast<const char*>(data), size);
  const std::string page = valdore::depuis_utf8(octets);
  if (page.size() > octets.size()) std::abort();  // never longer than its UTF-8 source
  if (valdore::depuis_utf8(valdore::vers_utf8(octets)) != octets) std::abort();
  (void)valdore::egal_sans_casse(page, octets);
  return 0;
}
