// Arbitrary bytes as text fields at every offset, and as GUID text that must survive its
// own writing.
#include <string_view>

#include "soundswitch/format/guid.h"
#include "soundswitch/format/text_field.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  for (std::size_t at = 0; at < size && at < 64; ++at) {
    const auto field = lumvik::read_text_field(bytes, at);
    if (!field) continue;
    std::vector<std::uint8_t> again;
    if (!lumvik::append_text_field(again, field->text) || lumvik::read_text_field(again, 0)->text != field->text)
      __builtin_trap();
  }
  const auto id = lumvik::parse_guid_text({reinterpret_cast<const char*>(data), size});
  if (id && lumvik::parse_guid_text(lumvik::fmt_guid(*id)) != id) __builtin_trap();
  return 0;
}
