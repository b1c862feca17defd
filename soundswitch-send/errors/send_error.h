#pragma once
// The one error of the send pipeline, the sends, undo and the slot listings: 26 kinds, each
// with the values its fixed message needs and a lower-case code the pages read as `kind`.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <expected>
#include <string>
#include <string_view>

#include "core/base/error.h"
#include "soundswitch-send/errors/venue_section_error.h"
#include "soundswitch/format/format_error.h"
#include "soundswitch/format/guid.h"
#include "soundswitch/project/project_description.h"
#include "soundswitch/project/venue_read_error.h"

namespace lumvik {

struct SendError {
  enum class Kind {
    invalid,
    soundswitch_running,
    cant_tell_if_running,
    unknown_version,
    venue_read,
    venue_section,
    unknown_cell,
    unknown_cell_node,
    position_cell_gone,
    slot_taken,
    unknown_node,
    position_gone,
    autoloop_taken,
    empty_slot_not_known,
    length_differs,
    autoloop_format,
    changed_while_sending,
    write_did_not_stick,
    write_failed_restored,
    write_failed_not_restored,
    check,
    nothing_to_undo,
    not_last_send,
    changed_since_send,
    backup_missing,
    io,
  };

  Kind kind = Kind::io;
  std::string text;                              // invalid, check: the short text; io: the system's text
  std::filesystem::path path;                    // io
  std::uint32_t number = 0;                      // a cell, slot or autoloop slot
  std::uint32_t second = 0;                      // a node, or bars
  Guid id;                                       // position_gone
  std::optional<SoundSwitchVersion> version;     // unknown_version
  VenueReadError read;                           // venue_read
  VenueSectionError section;                     // venue_section
  std::string file_name;                         // autoloop_format
  FormatError format;                            // autoloop_format
  std::shared_ptr<const SendError> inner;        // write_failed_restored / _not_restored

  static SendError of(Kind kind) { SendError e; e.kind = kind; return e; }
  static SendError invalid(std::string text) { auto e = of(Kind::invalid); e.text = std::move(text); return e; }
  static SendError check(std::string text) { auto e = of(Kind::check); e.text = std::move(text); return e; }
  static SendError io(std::filesystem::path path, std::string error) {
    auto e = of(Kind::io); e.path = std::move(path); e.text = std::move(error); return e;
  }
  static SendError unknown_version(std::optional<SoundSwitchVersion> v) {
    auto e = of(Kind::unknown_version); e.version = v; return e;
  }
  static SendError venue_read(VenueReadError r) { auto e = of(Kind::venue_read); e.read = std::move(r); return e; }
  static SendError venue_section(VenueSectionError s) { auto e = of(Kind::venue_section); e.section = s; return e; }
  static SendError numbered(Kind kind, std::uint32_t n, std::uint32_t second = 0) {
    auto e = of(kind); e.number = n; e.second = second; return e;
  }
  static SendError position_gone(const Guid& id) { auto e = of(Kind::position_gone); e.id = id; return e; }
  static SendError autoloop_format(std::string file, FormatError f) {
    auto e = of(Kind::autoloop_format); e.file_name = std::move(file); e.format = f; return e;
  }
  static SendError wrapping(Kind kind, SendError inner) {
    auto e = of(kind); e.inner = std::make_shared<const SendError>(std::move(inner)); return e;
  }

  std::string message() const;  // nested errors give their whole message
  std::string_view code() const;
};

template <typename T>
using SendResult = std::expected<T, SendError>;

inline std::unexpected<SendError> send_fail(SendError e) { return std::unexpected<SendError>(std::move(e)); }

}  // namespace lumvik
