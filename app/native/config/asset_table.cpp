/*
 * Finds a stored file by binary search over the sorted entries and decompresses it afresh on each
 * call.
 */
#include "app/native/config/asset_table.h"

#include <brotli/decode.h>

#include <algorithm>
#include <string>

namespace lumvik {

const AssetEntry* AssetTable::find(std::string_view key) const {
  auto it = std::lower_bound(entries.begin(), entries.end(), key,
                             [](const AssetEntry& entry, std::string_view wanted) { return entry.key < wanted; });
  return it != entries.end() && it->key == key ? &*it : nullptr;
}

std::optional<Result<std::vector<std::uint8_t>>> AssetTable::get(std::string_view key) const {
  const AssetEntry* entry = find(key);
  if (!entry) return std::nullopt;
  // Checking the offset first and then subtracting avoids the overflow that offset + size could
  // have. With a blob of 100 bytes and an offset of 90, a size of 10 passes and 11 is refused.
  if (entry->offset > blob.size() || entry->size > blob.size() - entry->offset) {
    return fail("asset damaged: " + std::string(key));
  }
  std::vector<std::uint8_t> bytes(entry->raw_size);
  // Goes in as the buffer's capacity and comes back as the number of bytes written.
  std::size_t decoded = bytes.size();
  auto status = BrotliDecoderDecompress(entry->size, blob.data() + entry->offset, &decoded, bytes.data());
  if (status != BROTLI_DECODER_RESULT_SUCCESS || decoded != entry->raw_size) {
    return fail("asset damaged: " + std::string(key));
  }
  return bytes;
}

}  // namespace lumvik
