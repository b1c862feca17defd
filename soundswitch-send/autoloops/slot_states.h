#pragma once
// What each of a project's 128 autoloop slots holds, as the send panel picks from them:
// empty and fillable, empty in a way not filled, a factory autoloop, this system's own, or
// anything else; with its bank, the bank's name, its place in the bank and its record.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "soundswitch-send/log/send_log.h"
#include "soundswitch/autoloops/factory_table.h"

namespace lumvik {

enum class SlotState { empty, empty_not_filled, factory, own, other };
enum class NotFilledReason { first_file, still_listed, list_order };

struct AutoloopSlot {
  std::uint32_t number = 0;
  std::uint32_t bank = 0;
  std::optional<std::string> bank_name;
  std::optional<std::uint32_t> place;
  std::optional<std::string> name;
  std::optional<std::uint32_t> bars;
  SlotState state = SlotState::other;
  NotFilledReason reason = NotFilledReason::first_file;  // empty_not_filled
  std::uint32_t shipped = 0;                              // factory
  std::optional<std::string> fingerprint;                 // own
};

// The fill check's answer (not 255) as the reason a slot stays empty.
NotFilledReason not_filled_reason(std::uint8_t classified);

// The newest not-undone logged autoloop that still matches the slot as it is, or nothing.
const AutoloopEntry* own_autoloop_entry(const SendLog& log, std::uint32_t slot, std::string_view content,
                                        std::string_view name, std::uint32_t bars);

// `shipped`: the factory autoloops recognised (tests give their own).
SendResult<std::vector<AutoloopSlot>> list_autoloop_slots(const std::filesystem::path& backups_root, std::string_view path,
                                                          const FactoryTable& shipped = shipped_factory_table());

std::string_view slot_state_text(SlotState state);
std::string_view not_filled_reason_text(NotFilledReason reason);

}  // namespace lumvik
