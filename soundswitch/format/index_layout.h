#pragma once
// What the index-file reader reports of each field that is not as the layout fixes it; the
// header's magic and version are the container's (container_layout.h).

#include <string_view>

namespace lumvik::index_desc {
inline constexpr std::string_view kContainerOffsets = "an offset in an index file's container";
inline constexpr std::string_view kBankCount = "the count of banks";
inline constexpr std::string_view kBeforeBankName = "the u32 before a bank's name";
inline constexpr std::string_view kBankName = "a bank's name";
inline constexpr std::string_view kRecordCount = "the count of records";
inline constexpr std::string_view kRecordVersion = "a record's version";
inline constexpr std::string_view kRecordIndex = "a record's index";
inline constexpr std::string_view kBeforeName = "the u32 before an autoloop's name";
inline constexpr std::string_view kAutoloopName = "an autoloop's name";
inline constexpr std::string_view kRecordBank = "a record's bank";
inline constexpr std::string_view kListCount = "the count of a bank's list";
inline constexpr std::string_view kListEntry = "an autoloop in a bank's list";
inline constexpr std::string_view kAfterList = "the byte after a bank's list";
inline constexpr std::string_view kRecordMissing = "a record missing from its bank's list";
}  // namespace lumvik::index_desc
