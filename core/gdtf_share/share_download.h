#pragma once
// Downloading one GDTF file from GDTF Share: fetched into memory and its fixture type
// description (description.xml) read out of the archive there.

#include <cstdint>
#include <expected>
#include <string>

#include "core/gdtf_share/share_error.h"
#include "core/gdtf_share/share_service.h"

namespace lumvik {

inline constexpr std::uint64_t kShareDownloadLimit = 128u * 1024 * 1024;

// The text of description.xml. A body that is no zip fails `server` ("not a GDTF file"); an
// archive the GDTF reader refuses fails `notGdtf` with the reader's own text.
std::expected<std::string, ShareError> gdtf_share_download(const ShareService& service, std::uint64_t rid);

}  // namespace lumvik
