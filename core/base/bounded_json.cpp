#include "core/base/bounded_json.h"

#include <istream>

#include <nlohmann/json.hpp>

#include "core/base/json_limits.h"

namespace lumvik {
namespace {

using Json = nlohmann::json;

// What each part of a value's structure costs once built, roughly as the library lays it
// out: a value slot with its share of the container's spare room; a container's own
// allocation; an object member's tree node with its key; a text's allocation. The bytes of
// the texts themselves are not counted: the text's length bounds them, one byte each, while
// the structure is what tiny values multiply.
constexpr std::uint64_t kValueCost = 32;
constexpr std::uint64_t kContainerCost = 64;
constexpr std::uint64_t kMemberCost = 80;
constexpr std::uint64_t kTextCost = 48;

enum class Stop { none, too_deep, too_many };

// Counts cost and depth as the parser reports each part, and hands every part on to
// `Builder` (the library's own value builder, or nothing); stops the parse at a bound.
template <typename Builder>
class CountingReader {
 public:
  CountingReader(Builder* builder, std::uint64_t max_bytes) : builder_(builder), max_bytes_(max_bytes) {}

  bool null() { return value(kValueCost) && (!builder_ || builder_->null()); }
  bool boolean(bool v) { return value(kValueCost) && (!builder_ || builder_->boolean(v)); }
  bool number_integer(Json::number_integer_t v) { return value(kValueCost) && (!builder_ || builder_->number_integer(v)); }
  bool number_unsigned(Json::number_unsigned_t v) {
    return value(kValueCost) && (!builder_ || builder_->number_unsigned(v));
  }
  bool number_float(Json::number_float_t v, const Json::string_t& s) {
    return value(kValueCost) && (!builder_ || builder_->number_float(v, s));
  }
  bool string(Json::string_t& v) {
    return value(kValueCost + kTextCost) && (!builder_ || builder_->string(v));
  }
  bool binary(Json::binary_t& v) { return value(kValueCost + kTextCost) && (!builder_ || builder_->binary(v)); }
  bool start_object(std::size_t n) { return open() && (!builder_ || builder_->start_object(n)); }
  bool end_object() { return close() && (!builder_ || builder_->end_object()); }
  bool start_array(std::size_t n) { return open() && (!builder_ || builder_->start_array(n)); }
  bool end_array() { return close() && (!builder_ || builder_->end_array()); }
  bool key(Json::string_t& v) { return value(kMemberCost - kValueCost) && (!builder_ || builder_->key(v)); }
  bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& error) {
    invalid_ = true;
    return !builder_ || builder_->parse_error(at, token, error);
  }

  std::uint64_t cost() const { return cost_; }
  Stop stop() const { return stop_; }
  bool invalid() const { return invalid_; }

 private:
  bool value(std::uint64_t cost) {
    cost_ += cost;
    if (cost_ <= max_bytes_) return true;
    stop_ = Stop::too_many;
    return false;
  }
  bool open() {
    if (++depth_ > kMaxJsonDepth) {
      stop_ = Stop::too_deep;
      return false;
    }
    return value(kValueCost + kContainerCost);
  }
  bool close() {
    --depth_;
    return true;
  }

  Builder* builder_;
  std::uint64_t max_bytes_;
  std::uint64_t cost_ = 0;
  std::size_t depth_ = 0;
  Stop stop_ = Stop::none;
  bool invalid_ = false;
};

// Stands in for a builder when only counting.
struct NoBuilder {
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(Json::number_integer_t) { return true; }
  bool number_unsigned(Json::number_unsigned_t) { return true; }
  bool number_float(Json::number_float_t, const Json::string_t&) { return true; }
  bool string(Json::string_t&) { return true; }
  bool binary(Json::binary_t&) { return true; }
  bool start_object(std::size_t) { return true; }
  bool end_object() { return true; }
  bool start_array(std::size_t) { return true; }
  bool end_array() { return true; }
  bool key(Json::string_t&) { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

}  // namespace

std::string too_many_values_text() { return "holds too many values"; }

std::uint64_t json_value_cost(std::string_view text, std::uint64_t stop_after) {
  CountingReader<NoBuilder> counter(nullptr, stop_after);
  Json::sax_parse(text.begin(), text.end(), &counter);
  return counter.cost();
}

namespace {

// `parse` runs the library's event parser over the input with the given reader.
template <typename Parse>
Result<nlohmann::json> parse_bounded(Parse parse, std::uint64_t max_bytes) {
  Json value;
  nlohmann::detail::json_sax_dom_parser<Json> builder(value, /*allow_exceptions=*/false);
  CountingReader reader(&builder, max_bytes);
  const bool read = parse(reader);
  if (reader.stop() == Stop::too_deep) return fail(too_deep_text());
  if (reader.stop() == Stop::too_many) return fail(too_many_values_text());
  if (!read || reader.invalid() || builder.is_errored()) return fail("not valid JSON");
  return value;
}

}  // namespace

Result<nlohmann::json> parse_bounded_json_text(std::string_view text, std::uint64_t max_bytes) {
  return parse_bounded([&](auto& reader) { return Json::sax_parse(text.begin(), text.end(), &reader); }, max_bytes);
}

Result<nlohmann::json> parse_bounded_json_stream(std::istream& in, std::uint64_t max_bytes) {
  return parse_bounded([&](auto& reader) { return Json::sax_parse(in, &reader); }, max_bytes);
}

}  // namespace lumvik
